// Widgets and placement of the main screen.
#include "screens/lens/tmainfrm.h"

#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A plain caption with no object name, unlike namedLabel, so reactions never address it.
QLabel* text(const QString& caption)
{
    return new QLabel(caption);
}

// A confirmation value: framed so that an empty or blanked value still shows its place.
QLabel* value(const QString& name, const QString& caption, int minWidth = 60)
{
    // namedLabel receives the object name and starting caption. The caption is a layout sample
    // that the reactions or FormShow overwrite.
    QLabel* label = namedLabel(name, caption);
    label->setMinimumWidth(minWidth);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // Right-aligned so that numbers in a column line up by their last digit.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

// A fixed width keeps the grids from stretching the entry boxes; main fields default to 90 and
// side fields use 60.
EntryField* field(const QString& name, const QString& caption, int width = 90)
{
    auto* edit = new EntryField(name, caption);
    edit->setFixedWidth(width);
    return edit;
}

// A numeric field of the specification with its layout text.
EntryField* specEntry(SpecField f, int width = 90)
{
    // The enum value indexes both SpecFieldNames and SpecLayoutTexts, so those tables must share
    // SpecField's order. The object name is "Ed_" followed by the table entry.
    const size_t i = static_cast<size_t>(f);
    return field(QStringLiteral("Ed_") + QLatin1String(SpecFieldNames[i]), QString::fromUtf8(SpecLayoutTexts[i]),
                 width);
}

QLabel* heading(const QString& caption)
{
    // A text label whose font is taken, made bold and set back, so it keeps the default face and
    // size.
    QLabel* label = text(caption);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Several labels in one row, as one grid cell.
QWidget* row(std::initializer_list<QWidget*> widgets)
{
    // The holder has zero margins, 2-pixel spacing and a trailing stretch, so its widgets pack to
    // the left of their grid cell.
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    return holder;
}

// A side's panel: its form and kind, the spherical accuracy fields and the PV field.
QGroupBox* sidePanel(const QString& title, QLabel*& shape, QLabel*& kind, const QString& shapeName,
                     const QString& kindName, const QString& kindCaption, const std::array<EntryField*, 4>& fields)
{
    // shape and kind are references to the caller's member pointers, assigned here. The fields
    // come in the order アス, クセ, ニュートン, PV: rows 3–5 hold the first three with the unit 本, and row
    // 7 holds PV in μm.
    auto* box = new QGroupBox(title);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);
    // The shape starts as 凸面 until RG_LensFormClick writes the chosen form's side text.
    shape = namedLabel(shapeName, QStringLiteral("凸面"));
    kind = namedLabel(kindName, kindCaption);
    g->addWidget(text(QStringLiteral("形状＝")), 0, 0);
    g->addWidget(shape, 0, 1, 1, 2);
    g->addWidget(text(QStringLiteral("分類＝")), 1, 0);
    g->addWidget(kind, 1, 1, 1, 2);
    g->addWidget(heading(QStringLiteral("球面精度")), 2, 0, 1, 3);
    const char* captions[] = {"アス＝", "クセ＝", "ニュートン＝"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(text(QString::fromUtf8(captions[i])), 3 + i, 0);
        g->addWidget(fields[static_cast<size_t>(i)], 3 + i, 1);
        g->addWidget(text(QStringLiteral("本")), 3 + i, 2);
    }
    g->addWidget(heading(QStringLiteral("非球面精度")), 6, 0, 1, 3);
    g->addWidget(text(QStringLiteral("PV値±")), 7, 0);
    g->addWidget(fields[3], 7, 1);
    g->addWidget(text(QStringLiteral("μm")), 7, 2);
    // Column 2 takes the spare width, keeping captions and fields at their natural size.
    g->setColumnStretch(2, 1);
    return box;
}

// A side's prescription as the finish published it: R, K and each term's mantissa and exponent.
QGroupBox* prescriptionTable(const QString& title, const QString& side, QLabel*& radius, QLabel*& k,
                             std::array<QLabel*, 21>& a, std::array<QLabel*, 21>& e)
{
    // Row 0 holds R and row 1 holds K; term i sits on row i + 1, so A1–A20 fill rows 2–21. Each
    // term shows its mantissa in column 2 and its exponent after "E-" in column 4.
    auto* box = new QGroupBox(title);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(4);
    // Wide enough for a typed mantissa such as -0.1585502565845.
    const int numberWidth = QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("-0.15855025658450")) + 12;
    // side produces names such as Lb_LeftRadius or Lb_RightA7. The sample captions only size the
    // layout until FormShow writes "0".
    radius = value(QStringLiteral("Lb_%1Radius").arg(side), QStringLiteral("56.235686"), numberWidth);
    k = value(QStringLiteral("Lb_%1K").arg(side), QStringLiteral("-0.56896"), numberWidth);
    g->addWidget(text(QStringLiteral("半径Ｒ（Ｒａｄｉｕｓ）＝")), 0, 0, 1, 2);
    g->addWidget(radius, 0, 2, 1, 3);
    g->addWidget(text(QStringLiteral("円錐定数（Ｋ）　　＝")), 1, 0, 1, 2);
    g->addWidget(k, 1, 2, 1, 3);
    for (int i = 1; i <= 20; ++i) {
        a[i] = value(QStringLiteral("Lb_%1A%2").arg(side).arg(i), QStringLiteral("-0.2356890587"), numberWidth);
        // Exponents are short, so their value labels get a fixed 36 minimum width instead of
        // numberWidth.
        e[i] = value(QStringLiteral("Lb_%1E%2").arg(side).arg(i), QStringLiteral("12"), 36);
        g->addWidget(text(QStringLiteral("A%1=").arg(i)), i + 1, 1);
        g->addWidget(a[i], i + 1, 2);
        g->addWidget(text(QStringLiteral("E-")), i + 1, 3);
        g->addWidget(e[i], i + 1, 4);
    }
    g->setColumnStretch(2, 1);
    return box;
}

} // namespace

// specPanel creates the six main fields; the eight side fields are created here because sidePanel
// places them. The left column holds the spec, both side panels, the customer panel and the
// buttons, with a stretch before the buttons to keep them at the bottom.
void TMainFrm::buildLayout()
{
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(specPanel());
    auto* sides = new QHBoxLayout;
    Ed_LeftAsu = specEntry(SpecField::LeftAsu, 60);
    Ed_LeftKuse = specEntry(SpecField::LeftKuse, 60);
    Ed_LeftNt = specEntry(SpecField::LeftNt, 60);
    Ed_LeftPV = specEntry(SpecField::LeftPV, 60);
    Ed_RightAsu = specEntry(SpecField::RightAsu, 60);
    Ed_RightKuse = specEntry(SpecField::RightKuse, 60);
    Ed_RightNt = specEntry(SpecField::RightNt, 60);
    Ed_RightPV = specEntry(SpecField::RightPV, 60);
    sides->addWidget(sidePanel(QStringLiteral("レンズの左側"), Lbleft, LbLeftAS, QStringLiteral("Lbleft"),
                               QStringLiteral("LbLeftAS"), QStringLiteral("非球面"),
                               {Ed_LeftAsu, Ed_LeftKuse, Ed_LeftNt, Ed_LeftPV}));
    sides->addWidget(sidePanel(QStringLiteral("レンズの右側"), Lbright, LbrightAS, QStringLiteral("Lbright"),
                               QStringLiteral("LbrightAS"), QStringLiteral("球面"),
                               {Ed_RightAsu, Ed_RightKuse, Ed_RightNt, Ed_RightPV}));
    leftColumn->addLayout(sides);
    leftColumn->addWidget(customerPanel());
    leftColumn->addStretch(1);
    leftColumn->addLayout(buttonRow());

    // Constructing the layout with this installs it on the screen. The left column gets stretch 0
    // and the confirmation panel stretch 1, so extra width goes to the confirmation panel.
    auto* top = new QHBoxLayout(this);
    top->addLayout(leftColumn, 0);
    top->addWidget(confirmationPanel(), 1);

    // This order is what specField and specTexts index by, and connectReactions iterates it. It
    // must match SpecField: main fields first, then left Asu, Kuse, Nt, PV, then the same four for
    // the right.
    m_specFields = {Ed_LensSize, Ed_Yukoukei, Ed_LensSeido, Ed_Thickness, Ed_ThicknessSeido, Ed_Koujiku,
                    Ed_LeftAsu, Ed_LeftKuse, Ed_LeftNt, Ed_LeftPV, Ed_RightAsu, Ed_RightKuse, Ed_RightNt,
                    Ed_RightPV};
}

// The specification: sizes, form, kinds of the sides, thickness and optical axis.
QWidget* TMainFrm::specPanel()
{
    Ed_LensSize = specEntry(SpecField::LensSize);
    Ed_Yukoukei = specEntry(SpecField::Yukoukei);
    Ed_LensSeido = specEntry(SpecField::LensSeido);
    Ed_Thickness = specEntry(SpecField::Thickness);
    Ed_ThicknessSeido = specEntry(SpecField::ThicknessSeido);
    Ed_Koujiku = specEntry(SpecField::Koujiku);
    // The item orders here are the indices the reactions test: form rows in RG_LensForm; 0
    // aspheric and 1 spherical in both side groups; and 2 for the plane, which exists only on
    // Rg_LensRight.
    RG_LensForm = new RadioGroup(QStringLiteral("RG_LensForm"), QStringLiteral("レンズの形状"),
                                 {QStringLiteral("両凸"), QStringLiteral("平凸"), QStringLiteral("メニスカス"),
                                  QStringLiteral("両凹")},
                                 4);
    Rg_LensLeft = new RadioGroup(QStringLiteral("Rg_LensLeft"), QStringLiteral("レンズの左側"),
                                 {QStringLiteral("非球面"), QStringLiteral("球面")}, 2);
    Rg_LensRight = new RadioGroup(QStringLiteral("Rg_LensRight"), QStringLiteral("レンズの右側"),
                                  {QStringLiteral("非球面"), QStringLiteral("球面"), QStringLiteral("平面")}, 3);

    auto* specBox = new QGroupBox;
    auto* spec = new QGridLayout(specBox);
    spec->setVerticalSpacing(6);
    int r = 0;
    // Captures r by reference and advances it, so rows added by addFieldRow and by the explicit
    // r++ calls share one running count. Each row is a caption cell, the field and a unit cell.
    auto addFieldRow = [&](std::initializer_list<QWidget*> lead, EntryField* edit,
                           std::initializer_list<QWidget*> unit) {
        spec->addWidget(row(lead), r, 0);
        spec->addWidget(edit, r, 1);
        spec->addWidget(row(unit), r, 2);
        ++r;
    };
    addFieldRow({text(QStringLiteral("レンズの大きさ")), text(QStringLiteral("＝"))}, Ed_LensSize,
                {text(QStringLiteral("ｍｍ"))});
    addFieldRow({text(QStringLiteral("有効径＝"))}, Ed_Yukoukei, {text(QStringLiteral("ｍｍ"))});
    addFieldRow({text(QStringLiteral("レンズの大きさの精度")), text(QStringLiteral("＝")), text(QStringLiteral("±"))},
                Ed_LensSeido, {text(QStringLiteral("ｍｍ"))});
    spec->addWidget(row({text(QStringLiteral("レンズの形状")), text(QStringLiteral("＝"))}), r, 0);
    // The radio group spans the field and unit columns; r++ runs after the row is placed.
    spec->addWidget(RG_LensForm, r++, 1, 1, 2);
    spec->addWidget(heading(QStringLiteral("形状の分類")), r++, 0);
    spec->addWidget(row({text(QStringLiteral("レンズの左側")), text(QStringLiteral("＝"))}), r, 0);
    spec->addWidget(Rg_LensLeft, r++, 1, 1, 2);
    spec->addWidget(row({text(QStringLiteral("レンズの右側")), text(QStringLiteral("＝"))}), r, 0);
    spec->addWidget(Rg_LensRight, r++, 1, 1, 2);
    addFieldRow({text(QStringLiteral("レンズの中心厚")), text(QStringLiteral("＝"))}, Ed_Thickness,
                {text(QStringLiteral("ｍｍ"))});
    addFieldRow({text(QStringLiteral("レンズの中心厚の精度")), text(QStringLiteral("＝±"))}, Ed_ThicknessSeido,
                {text(QStringLiteral("ｍｍ"))});
    addFieldRow({text(QStringLiteral("光軸")), text(QStringLiteral("＝"))}, Ed_Koujiku,
                {text(QStringLiteral("″")), text(QStringLiteral("（秒単位）"))});
    spec->setColumnStretch(2, 1);

    return specBox;
}

QWidget* TMainFrm::customerPanel()
{
    // The customer captions come from CustomerLayoutTexts entries 0–2, in the Enter-key order
    // Syamei, Tantou, Tel.
    Ed_Syamei = field(QStringLiteral("Ed_Syamei"), QString::fromUtf8(CustomerLayoutTexts[0]), 240);
    Ed_Tantou = field(QStringLiteral("Ed_Tantou"), QString::fromUtf8(CustomerLayoutTexts[1]), 240);
    Ed_Tel = field(QStringLiteral("Ed_Tel"), QString::fromUtf8(CustomerLayoutTexts[2]), 240);
    auto* customerBox = new QGroupBox;
    auto* customer = new QGridLayout(customerBox);
    customer->addWidget(text(QStringLiteral("貴社名")), 0, 0);
    customer->addWidget(Ed_Syamei, 0, 1);
    customer->addWidget(text(QStringLiteral("担当者様名")), 1, 0);
    customer->addWidget(Ed_Tantou, 1, 1);
    customer->addWidget(text(QStringLiteral("電話番号")), 2, 0);
    customer->addWidget(Ed_Tel, 2, 1);
    customer->setColumnStretch(2, 1);

    return customerBox;
}

QLayout* TMainFrm::buttonRow()
{
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("図面表示"));
    Kentou_Btn = namedButton(QStringLiteral("Kentou_Btn"), QStringLiteral("Ｘ軸移動回数表示"));
    // The button starts disabled, and nothing in these files enables it.
    Kentou_Btn->setEnabled(false);
    ClearButton = namedButton(QStringLiteral("ClearButton"), QStringLiteral("入力値消去"), RedText);
    Close_Btn = namedButton(QStringLiteral("Close_Btn"), QStringLiteral("閉じる"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Kentou_Btn, ClearButton, Close_Btn})
        buttons->addWidget(b);

    return buttons;
}

// The confirmation panel: the specification as checked, each side's accuracy, both prescriptions
// and the surface buttons.
QWidget* TMainFrm::confirmationPanel()
{
    // The summary sits on top, the two prescription tables below it side by side, and the surface
    // buttons last; FormShow disables those buttons at each show.
    auto* confirmBox = new QGroupBox(QStringLiteral("入力項目の確認"));
    auto* confirm = new QVBoxLayout(confirmBox);
    confirm->addLayout(summaryGrid());
    auto* tables = new QHBoxLayout;
    tables->addWidget(prescriptionTable(QStringLiteral("左側レンズ入力値"), QStringLiteral("Left"), Lb_LeftRadius,
                                        Lb_LeftK, Lb_LeftA, Lb_LeftE));
    tables->addWidget(prescriptionTable(QStringLiteral("右側レンズ入力値"), QStringLiteral("Right"), Lb_RightRadius,
                                        Lb_RightK, Lb_RightA, Lb_RightE));
    confirm->addLayout(tables);
    Button_LeftHyouji = namedButton(QStringLiteral("Button_LeftHyouji"), QStringLiteral("レンズ左側入力ボタン"), RedText);
    Button_RightHyouji = namedButton(QStringLiteral("Button_RightHyouji"), QStringLiteral("レンズ右側入力ボタン"), RedText);
    auto* surfaceButtons = new QHBoxLayout;
    surfaceButtons->addWidget(Button_LeftHyouji);
    surfaceButtons->addWidget(Button_RightHyouji);
    confirm->addLayout(surfaceButtons);
    return confirmBox;
}

QGridLayout* TMainFrm::summaryGrid()
{
    // Four columns hold the left value pairs in 0–1 and the right in 2–3. Every sample caption
    // below is a placeholder that FormShow or the reactions replace.
    auto* summary = new QGridLayout;
    summary->setVerticalSpacing(3);
    Lb_LensSize = value(QStringLiteral("Lb_LensSize"), QStringLiteral("45.50"));
    Lb_Yukoukei = value(QStringLiteral("Lb_Yukoukei"), QStringLiteral("45.50"));
    Lb_LensSizeSeido = value(QStringLiteral("Lb_LensSizeSeido"), QStringLiteral("0.05"));
    Lb_Keijou = value(QStringLiteral("Lb_Keijou"), QStringLiteral("両凸"), 80);
    Lb_Thickness = value(QStringLiteral("Lb_Thickness"), QStringLiteral("6.55"));
    Lb_ThicknessSeido = value(QStringLiteral("Lb_ThicknessSeido"), QStringLiteral("0.05"));
    Lb_Koujiku = value(QStringLiteral("Lb_Koujiku"), QStringLiteral("270"));
    Lb_LeftLens = value(QStringLiteral("Lb_LeftLens"), QStringLiteral("非球面"), 80);
    Lb_LensRight = value(QStringLiteral("Lb_LensRight"), QStringLiteral("非球面"), 80);
    Lb_KakudoLeft = value(QStringLiteral("Lb_KakudoLeft"), QStringLiteral("64.5"));
    Lb_KakudoRight = value(QStringLiteral("Lb_KakudoRight"), QStringLiteral("64.5"));
    summary->addWidget(text(QStringLiteral("レンズの大きさ＝")), 0, 0);
    summary->addWidget(row({Lb_LensSize, text(QStringLiteral("mm"))}), 0, 1);
    summary->addWidget(text(QStringLiteral("有効径＝")), 0, 2);
    summary->addWidget(row({Lb_Yukoukei, text(QStringLiteral("mm"))}), 0, 3);
    summary->addWidget(text(QStringLiteral("精度＝")), 1, 0);
    summary->addWidget(row({text(QStringLiteral("±")), Lb_LensSizeSeido, text(QStringLiteral("mm"))}), 1, 1);
    summary->addWidget(text(QStringLiteral("レンズの形状＝")), 1, 2);
    summary->addWidget(row({Lb_Keijou}), 1, 3);
    summary->addWidget(text(QStringLiteral("レンズの中心厚＝")), 2, 0);
    summary->addWidget(row({Lb_Thickness, text(QStringLiteral("mm"))}), 2, 1);
    summary->addWidget(text(QStringLiteral("精度＝")), 2, 2);
    summary->addWidget(row({text(QStringLiteral("±")), Lb_ThicknessSeido, text(QStringLiteral("mm"))}), 2, 3);
    summary->addWidget(text(QStringLiteral("光軸＝")), 3, 0);
    summary->addWidget(row({Lb_Koujiku, text(QStringLiteral("秒"))}), 3, 1);
    summary->addWidget(heading(QStringLiteral("レンズの分類")), 4, 0, 1, 4);
    summary->addWidget(text(QStringLiteral("レンズの左側＝")), 5, 0);
    summary->addWidget(row({Lb_LeftLens}), 5, 1);
    summary->addWidget(text(QStringLiteral("レンズの左側＝")), 5, 2);
    summary->addWidget(row({Lb_LensRight}), 5, 3);
    summary->addWidget(text(QStringLiteral("角度＝")), 6, 0);
    summary->addWidget(row({Lb_KakudoLeft, text(QStringLiteral("度"))}), 6, 1);
    summary->addWidget(text(QStringLiteral("角度＝")), 6, 2);
    summary->addWidget(row({Lb_KakudoRight, text(QStringLiteral("度"))}), 6, 3);
    // Accuracy rows: caption, value and unit labels, all three rewritten by the reactions.
    for (int side = 0; side < 2; ++side) {
        // For side 0, base is 0 and col is 0; for side 1, base is 3 and col is 2. So the right アス
        // row places Lb_Asu4 (caption) at row 7, column 2, and Lb_Asu5 (value) with Lb_Asu6 (unit)
        // in column 3. These are indices 4–6, the ones Rg_LensRightClick blanks.
        const int base = side * 3;
        const int col = side * 2;
        auto accuracyRow = [&](std::array<QLabel*, 7>& family, const QString& stem, const QString& caption,
                               int rowIndex) {
            // Caption, value and unit are all named and stored in the family, so a reaction can
            // blank each one separately.
            family[base + 1] = namedLabel(QStringLiteral("Lb_%1%2").arg(stem).arg(base + 1), caption);
            family[base + 2] = value(QStringLiteral("Lb_%1%2").arg(stem).arg(base + 2), QStringLiteral("1"), 40);
            family[base + 3] = namedLabel(QStringLiteral("Lb_%1%2").arg(stem).arg(base + 3), QStringLiteral("本"));
            summary->addWidget(family[base + 1], rowIndex, col);
            summary->addWidget(row({family[base + 2], family[base + 3]}), rowIndex, col + 1);
        };
        accuracyRow(Lb_Asu, QStringLiteral("Asu"), QStringLiteral("アス＝"), 7);
        accuracyRow(Lb_Kuse, QStringLiteral("Kuse"), QStringLiteral("クセ＝"), 8);
        accuracyRow(Lb_Nyuton, QStringLiteral("Nyuton"), QStringLiteral("ニュートン＝"), 9);
    }
    // The left PV row uses Lb_AsuPV, Lb_AsuPV2 and Lb_Tani, and the right uses Lb_AsuPV4,
    // Lb_AsuPV5 and Lb_Tani2. Each side's spherical branch blanks its own trio.
    Lb_AsuPV = namedLabel(QStringLiteral("Lb_AsuPV"), QStringLiteral("PV値±"));
    Lb_AsuPV2 = value(QStringLiteral("Lb_AsuPV2"), QStringLiteral("1"), 40);
    Lb_Tani = namedLabel(QStringLiteral("Lb_Tani"), QStringLiteral("μｍ"));
    Lb_AsuPV4 = namedLabel(QStringLiteral("Lb_AsuPV4"), QStringLiteral("PV値±"));
    Lb_AsuPV5 = value(QStringLiteral("Lb_AsuPV5"), QStringLiteral("1"), 40);
    Lb_Tani2 = namedLabel(QStringLiteral("Lb_Tani2"), QStringLiteral("μｍ"));
    summary->addWidget(row({Lb_AsuPV, text(QStringLiteral("＝"))}), 10, 0);
    summary->addWidget(row({Lb_AsuPV2, Lb_Tani}), 10, 1);
    summary->addWidget(row({Lb_AsuPV4, text(QStringLiteral("＝"))}), 10, 2);
    summary->addWidget(row({Lb_AsuPV5, Lb_Tani2}), 10, 3);
    // Only the value columns stretch, so captions stay at their natural width.
    summary->setColumnStretch(1, 1);
    summary->setColumnStretch(3, 1);
    return summary;
}
