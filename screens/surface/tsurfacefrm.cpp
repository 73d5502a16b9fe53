// Surface entry: prescription fields, correction selection, Enter navigation and the finish.
#include "screens/surface/tsurfacefrm.h"

#include "platform/Dialogs.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "platform/ui/widgets.h"
#include "lens/lensform.h"
#include "lens/speccheck.h"
#include "surface/movecount.h"
#include "screens/store.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Draws the superscript 2s of the formula at three quarters of the label's default point size.
QLabel* small(const QString& text)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.75);
    label->setFont(f);
    return label;
}

// The sag formula: c·Y² over 1 + √(1 − (1+K)c²Y²), drawn with labels.
QWidget* formulaDisplay()
{
    auto* holder = new QWidget;
    // Column 0 spans rows 0–2 with the Z label. Column 1 stacks the numerator, the fraction bar
    // and the denominator. The stretch on column 2 keeps the formula to the left.
    auto* g = new QGridLayout(holder);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(0);
    g->setVerticalSpacing(0);
    g->addWidget(new QLabel(QStringLiteral("垂下量（Sag）Z＝")), 0, 0, 3, 1, Qt::AlignVCenter);
    auto* numerator = new QHBoxLayout;
    numerator->addStretch(1);
    numerator->addWidget(new QLabel(QStringLiteral("CY")));
    numerator->addWidget(small(QStringLiteral("2")), 0, Qt::AlignTop);
    numerator->addStretch(1);
    g->addLayout(numerator, 0, 1);
    auto* bar = new QFrame;
    bar->setFrameShape(QFrame::HLine);
    g->addWidget(bar, 1, 1);
    auto* denominator = new QHBoxLayout;
    denominator->setSpacing(1);
    denominator->addWidget(new QLabel(QStringLiteral("１＋")));
    denominator->addWidget(new QLabel(QStringLiteral("√")));
    denominator->addWidget(new QLabel(QStringLiteral("1-（1+K)")));
    denominator->addWidget(new QLabel(QStringLiteral("C")));
    denominator->addWidget(small(QStringLiteral("2")), 0, Qt::AlignTop);
    denominator->addWidget(new QLabel(QStringLiteral("Y")));
    denominator->addWidget(small(QStringLiteral("2")), 0, Qt::AlignTop);
    g->addLayout(denominator, 2, 1);
    g->setColumnStretch(2, 1);
    return holder;
}

} // namespace

TSurfaceFrm::TSurfaceFrm(Side s, const QString& name, const QString& title)
    : Screen(name, title), side(s)
{
    // This must come first: the handlers below capture the field pointers that buildLayout
    // creates.
    buildLayout();

    RgHosei->onClick = [this] { HoseiClick(); };
    onClicked(ClearButton, this, [this] { ClearClick(); });
    onClicked(EndButton, this, [this] { Finish(); });
    for (EntryField* f : {EdRadius, EdK})
        f->onKeyPress = [this, f](char& key) { enterKey(f, key); };
    // Only indices 1–20 are created and wired; slot 0 of EdA and EdE stays null.
    for (int i = 1; i <= 20; ++i)
        for (EntryField* f : {EdA[static_cast<size_t>(i)], EdE[static_cast<size_t>(i)]})
            f->onKeyPress = [this, f](char& key) { enterKey(f, key); };
}

QString TSurfaceFrm::sideName() const
{
    return side == Side::Left ? QStringLiteral("Left") : QStringLiteral("Right");
}

void TSurfaceFrm::buildLayout()
{
    const QString s = sideName();
    EdRadius = new EntryField(QStringLiteral("Ed_%1Radius").arg(s), QStringLiteral("55.235668"));
    EdK = new EntryField(QStringLiteral("Ed_%1K").arg(s), QStringLiteral("-0.15855025"));
    for (QLineEdit* f : {static_cast<QLineEdit*>(EdRadius), static_cast<QLineEdit*>(EdK)})
        f->setFixedWidth(160);
    LbZ = namedLabel(QStringLiteral("Lb_%1Z").arg(s), QStringLiteral("3.25678"));
    LbZ->setMinimumWidth(120);
    LbZ->setFrameShape(QFrame::StyledPanel);
    LbZ->setFrameShadow(QFrame::Sunken);
    RgHosei = new RadioGroup(QStringLiteral("Rg_%1Hosei").arg(s), QStringLiteral("補正項選択"),
                             {QStringLiteral("なし"), QStringLiteral("偶数のみ"), QStringLiteral("奇数のみ"),
                              QStringLiteral("その他")},
                             4);
    ClearButton = namedButton(QStringLiteral("%1ClearButton").arg(s), QStringLiteral("入力値消去"), RedText | BoldText);
    // The end button's object name differs by side, so it matches the alias each twin screen
    // declares.
    EndButton = namedButton(side == Side::Left ? QStringLiteral("LeftLensEnd_Btn") : QStringLiteral("Button1"),
                            QStringLiteral("入力完了"), RedText | BoldText);

    auto termPanel = [&](const QString& name, const QString& heading, int first) {
        auto* panel = new QGroupBox(heading);
        panel->setObjectName(name);
        auto* g = new QGridLayout(panel);
        g->setVerticalSpacing(3);
        // With first = 1 the panel holds orders 1, 3, … 19, and with first = 2 it holds orders 2,
        // 4, … 20, ten rows each. For example, order 5 sits on row 2.
        for (int i = first, row = 0; i <= 20; i += 2, ++row) {
            auto* a = new EntryField(QStringLiteral("Ed_%1A%2").arg(s).arg(i), QStringLiteral("-0.1585502565845"));
            auto* e = new EntryField(QStringLiteral("Ed_%1E%2").arg(s).arg(i), QStringLiteral("2"));
            a->setFixedWidth(150);
            e->setFixedWidth(50);
            EdA[static_cast<size_t>(i)] = a;
            EdE[static_cast<size_t>(i)] = e;
            g->addWidget(new QLabel(QStringLiteral("A%1=").arg(i)), row, 0, Qt::AlignRight);
            g->addWidget(a, row, 1);
            g->addWidget(new QLabel(QStringLiteral("E-")), row, 2);
            g->addWidget(e, row, 3);
        }
        return panel;
    };
    Hosei_Kisuu = termPanel(QStringLiteral("Hosei_Kisuu"), QStringLiteral("奇数項"), 1);
    Hosei_Guusu = termPanel(QStringLiteral("Hosei_Guusu"), QStringLiteral("偶数項"), 2);

    AspPanel = new QGroupBox;
    AspPanel->setObjectName(QStringLiteral("AspPanel"));
    auto* asp = new QVBoxLayout(AspPanel);
    auto* kRow = new QHBoxLayout;
    kRow->addWidget(new QLabel(QStringLiteral("円錐定数（K)＝")));
    kRow->addWidget(EdK);
    kRow->addStretch(1);
    asp->addLayout(kRow);
    asp->addWidget(formulaDisplay());
    auto* zRow = new QHBoxLayout;
    zRow->addWidget(new QLabel(QStringLiteral("垂下量（Sag）Z＝")));
    zRow->addWidget(LbZ);
    zRow->addStretch(1);
    asp->addLayout(zRow);
    auto* selection = new QHBoxLayout;
    selection->addWidget(RgHosei, 1);
    selection->addWidget(ClearButton, 0, Qt::AlignBottom);
    asp->addLayout(selection);
    auto* terms = new QHBoxLayout;
    terms->addWidget(Hosei_Kisuu);
    terms->addWidget(Hosei_Guusu);
    asp->addLayout(terms);

    auto* top = new QVBoxLayout(this);
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(new QLabel(QStringLiteral("半径R（Radius)＝")));
    radiusRow->addWidget(EdRadius);
    radiusRow->addStretch(1);
    top->addLayout(radiusRow);
    top->addWidget(AspPanel);
    top->addWidget(EndButton, 0, Qt::AlignRight);
}

int TSurfaceFrm::surfaceMode() const
{
    return side == Side::Left ? spec().LeftMode : spec().RightMode;
}

void TSurfaceFrm::FormShow()
{
    const int mode = surfaceMode();
    if (side == Side::Left) {
        // Mode 4 on the left enables the aspheric panel and clears the selection, so the user must
        // choose one. Mode 5 disables the panel and selects なし.
        if (mode == 4) {
            AspPanel->setEnabled(true);
            RgHosei->setItemIndex(-1);
        } else if (mode == 5) {
            AspPanel->setEnabled(false);
            RgHosei->setItemIndex(0);
        }
    } else {
        // A plano-convex lens stops the right screen here with an error, before anything is
        // loaded.
        if (FormOf(spec().LensForm) == LensForm::PlanoConvex) {
            ShowError(QStringLiteral("　平凸を選択しています。"));
            return;
        }
        if (mode == 6) {
            AspPanel->setEnabled(true);
            RgHosei->setItemIndex(-1);
        } else if (mode == 7) {
            RgHosei->setItemIndex(0);
        }
    }
    // Stored texts are loaded before the emptiness test and the check below read the fields.
    LoadAll();
    // In a first run a surface not yet typed opens quietly; its finish still checks it.
    const bool untyped = FirstStartRun() && EdRadius->text().isEmpty() && EdK->text().isEmpty();
    if (!untyped)
        LoadPrescription();
    // Both term panels are enabled whatever the selection; only HoseiClick disables them again.
    Hosei_Kisuu->setEnabled(true);
    Hosei_Guusu->setEnabled(true);
    if (untyped)
        LbZ->setText(QStringLiteral("0"));
    else
        ComputeEdgeSag(spec().LensSize);
}

void TSurfaceFrm::FormClose()
{
    SaveAll();
}

void TSurfaceFrm::HoseiClick()
{
    const int index = RgHosei->itemIndex();
    prescription.Hosei = index;
    // Index 1 enables only the even terms, 2 only the odd, and 3 both. Index 0 or −1 enables
    // neither, so both sets are zeroed.
    const bool odd = index == 2 || index == 3;
    const bool even = index == 1 || index == 3;
    Hosei_Kisuu->setEnabled(odd);
    if (!odd)
        ClearOddTerms();
    Hosei_Guusu->setEnabled(even);
    if (!even)
        ClearEvenTerms();
}

void TSurfaceFrm::clearTerms(size_t first)
{
    // first = 1 clears orders 1, 3, … 19 and first = 2 clears orders 2, 4, … 20, setting both
    // mantissa and exponent.
    for (size_t i = first; i <= 20; i += 2) {
        EdA[i]->setText(QStringLiteral("0"));
        EdE[i]->setText(QStringLiteral("0"));
    }
}

void TSurfaceFrm::ClearOddTerms()
{
    clearTerms(1);
}

void TSurfaceFrm::ClearEvenTerms()
{
    clearTerms(2);
}

void TSurfaceFrm::ClearClick()
{
    ClearOddTerms();
    ClearEvenTerms();
    // The fields are set to "0" rather than emptied, so they still pass CheckPrescription's
    // emptiness tests after a clear.
    EdRadius->setText(QStringLiteral("0"));
    EdK->setText(QStringLiteral("0"));
}

bool TSurfaceFrm::CheckPrescription()
{
    // The conic field shares the radius message.
    const QString radiusMissing = QStringLiteral("　半径R（Radius)が入力されてません。");
    bool passed = true;
    // Every test runs even after a failure, so up to three errors can show. With both fields
    // empty, the focus ends on EdK.
    if (EdRadius->text().isEmpty()) {
        focusTo(EdRadius);
        ShowError(radiusMissing);
        passed = false;
    }
    if (EdK->text().isEmpty()) {
        focusTo(EdK);
        ShowError(radiusMissing);
        passed = false;
    }
    if (RgHosei->itemIndex() < 0) {
        ShowError(QStringLiteral("　補正項選択が選択されてません。"));
        passed = false;
    }
    // Empty mantissas are filled with "0" even when the check fails; the exponent fields are not
    // touched.
    for (size_t i = 1; i <= 20; ++i)
        if (EdA[i]->text().isEmpty())
            EdA[i]->setText(QStringLiteral("0"));
    return passed;
}

void TSurfaceFrm::ReadPrescription()
{
    PrescriptionTexts texts;
    texts.radius = EdRadius->text().toStdString();
    texts.k = EdK->text().toStdString();
    // The selection comes from the radio group itself, not from prescription.Hosei.
    texts.hosei = RgHosei->itemIndex();
    for (size_t i = 1; i <= 20; ++i) {
        texts.a[i] = EdA[i]->text().toStdString();
        texts.e[i] = EdE[i]->text().toStdString();
    }
    ::ReadPrescription(texts, prescription);
}

bool TSurfaceFrm::LoadPrescription()
{
    // On a failed check, prescription keeps its earlier values.
    if (!CheckPrescription())
        return false;
    ReadPrescription();
    return true;
}

double TSurfaceFrm::ComputeEdgeSag(double lensSize)
{
    const double z = ::ComputeEdgeSag(prescription, lensSize);
    // The label shows prescription.EdgeSag, while the caller receives the sag returned by the free
    // function.
    LbZ->setText(generalText(prescription.EdgeSag));
    return z;
}

bool TSurfaceFrm::Finish()
{
    // A size that failed the check is still in LensSpec when this screen was open before.
    if (!LensSizeWalkable(spec().LensSize)) {
        ShowError(QString::fromUtf8(RangeRules[0].message));
        return false;
    }
    if (!LoadPrescription())
        return false;
    // An unset callback is skipped. Any failure up to the rim-sag test returns false with the
    // screen left open and nothing saved.
    if (onPrescriptionRead)
        onPrescriptionRead(side, prescription);
    const double z = ComputeEdgeSag(spec().LensSize);
    if (!RimSagAcceptable(z)) {
        ShowError(QStringLiteral("　     Sag量は０以上になるようにして下さい"));
        return false;
    }
    if (onFinished)
        onFinished(side, prescription);
    SaveAll();
    closeScreen();
    return true;
}

const LensSpec& TSurfaceFrm::spec() const
{
    static const LensSpec none;
    // Without a lens callback, a default-constructed static spec stands in. The reference stays
    // valid because the spec is static.
    return lens ? lens() : none;
}

void TSurfaceFrm::focusMantissa(int n)
{
    focusTo(EdA[static_cast<size_t>(n)]);
}

void TSurfaceFrm::enterKey(EntryField* field, char& key)
{
    // 13 is the carriage return, so only Enter moves the focus.
    if (key != 13)
        return;
    const int hosei = prescription.Hosei;
    if (field == EdRadius) {
        // In spherical modes (5 on the left, 7 on the right), Enter on the radius sets K to "0"
        // and selects なし. The right side then moves to K, while the left side keeps the focus on
        // the radius.
        const bool spherical = surfaceMode() == (side == Side::Left ? 5 : 7);
        if (!spherical) {
            focusTo(EdK);
            return;
        }
        EdK->setText(QStringLiteral("0"));
        RgHosei->setItemIndex(0);
        if (side == Side::Right)
            focusTo(EdK);
        return;
    }
    if (field == EdK) {
        // With no selection (−1), the focus stays on K.
        if (hosei == 0)
            focusTo(EdRadius);
        else if (hosei == 1)
            focusMantissa(2);
        else if (hosei == 2 || hosei == 3)
            focusMantissa(1);
        return;
    }
    // A mantissa always leads to its exponent. From an exponent, the focus follows the selected
    // parity. For example, with index 1 (even), E4 goes to A6; with index 3 (both), E4 goes to A5.
    // E20 returns to the radius, and so does E19 with odd only.
    for (int n = 1; n <= 20; ++n) {
        if (field == EdA[static_cast<size_t>(n)]) {
            focusTo(EdE[static_cast<size_t>(n)]);
            return;
        }
        if (field != EdE[static_cast<size_t>(n)])
            continue;
        const bool odd = n % 2 == 1;
        if (n == 20) {
            focusTo(EdRadius);
        } else if (n == 19) {
            if (hosei == 2)
                focusTo(EdRadius);
            else if (hosei == 3)
                focusMantissa(20);
        } else if (hosei == 3) {
            focusMantissa(n + 1);
        } else if (hosei == (odd ? 2 : 1)) {
            // A parity that does not match the selection leaves the focus where it is.
            focusMantissa(n + 2);
        }
        return;
    }
}
