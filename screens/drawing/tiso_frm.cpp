// The ISO codes screen.
#include "screens/drawing/tiso_frm.h"

#include "judge/isoreport.h"
#include "platform/Dialogs.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/widgets.h"
#include "screens/store.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Null until the screens are built.
TIso_Frm* Iso_Frm = nullptr;

namespace {


// Marks a refused field until the next accepted edit or setCodes resets it.
const QColor Refused(255, 200, 200);

} // namespace

TIso_Frm::TIso_Frm()
    : Screen(QStringLiteral("Iso_Frm"), QStringLiteral("ISO 10110 の指示"))
{
    // Every field is checked both when it loses focus and on Enter (key 13).
    auto field = [this](const QString& name) {
        auto* f = new EntryField(name);
        f->setMinimumWidth(210);
        f->onFocusLost = [this, f] { checkField(f); };
        f->onKeyPress = [this, f](char& key) {
            if (key == 13)
                checkField(f);
        };
        return f;
    };
    Ed_IsoZuban = field(QStringLiteral("Ed_IsoZuban"));
    Ed_IsoStress = field(QStringLiteral("Ed_IsoStress"));
    Ed_IsoBubbles = field(QStringLiteral("Ed_IsoBubbles"));
    Ed_IsoInhomogeneity = field(QStringLiteral("Ed_IsoInhomogeneity"));
    // Each side field's object name is the side prefix followed by the member's name from
    // IsoSideMembers, so left and right fields of one row share the suffix.
    for (size_t i = 0; i < 6; ++i) {
        Ed_IsoLeft[i] = field(QStringLiteral("Ed_IsoLeft%1").arg(QLatin1String(IsoSideMembers[i].name)));
        Ed_IsoRight[i] = field(QStringLiteral("Ed_IsoRight%1").arg(QLatin1String(IsoSideMembers[i].name)));
    }

    // Three columns: the title, the field, and either a grey example or, for side rows, the
    // right-hand field, with the example folded into the title instead.
    auto* grid = new QGridLayout;
    int row = 0;
    auto label = [](const std::string& text) { return new QLabel(QString::fromStdString(text)); };
    auto example = [](IsoCode code) {
        auto* l = new QLabel(QStringLiteral("例：%1").arg(QString::fromStdString(IsoCodeExample(code))));
        l->setStyleSheet(QStringLiteral("color: #606060"));
        return l;
    };
    grid->addWidget(label(IsoCodeTitle(IsoCode::DrawingNumber)), row, 0);
    grid->addWidget(Ed_IsoZuban, row, 1);
    grid->addWidget(example(IsoCode::DrawingNumber), row++, 2);
    auto* material = label("材料");
    QFont bold = material->font();
    bold.setBold(true);
    material->setFont(bold);
    // The material heading spans all three columns.
    grid->addWidget(material, row++, 0, 1, 3);
    for (const auto& [code, f] : {std::pair{IsoCode::Stress, Ed_IsoStress}, std::pair{IsoCode::Bubbles, Ed_IsoBubbles},
                                  std::pair{IsoCode::Inhomogeneity, Ed_IsoInhomogeneity}}) {
        grid->addWidget(label(IsoCodeTitle(code)), row, 0);
        grid->addWidget(f, row, 1);
        grid->addWidget(example(code), row++, 2);
    }
    auto* leftHead = label("左面（面 1）");
    auto* rightHead = label("右面（面 2）");
    leftHead->setFont(bold);
    rightHead->setFont(bold);
    grid->addWidget(leftHead, row, 1);
    grid->addWidget(rightHead, row++, 2);
    for (size_t i = 0; i < 6; ++i) {
        grid->addWidget(label(IsoCodeTitle(IsoSideMembers[i].code) + "（例：" + IsoCodeExample(IsoSideMembers[i].code) + "）"), row, 0);
        grid->addWidget(Ed_IsoLeft[i], row, 1);
        grid->addWidget(Ed_IsoRight[i], row++, 2);
    }
    Lb_IsoDefaults = namedLabel(QStringLiteral("Lb_IsoDefaults"), QString());
    Lb_IsoDefaults->setWordWrap(true);
    Btn_IsoClose = namedButton(QStringLiteral("Btn_IsoClose"), QStringLiteral("閉じる"));
    Btn_IsoClose->setMinimumWidth(110);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(Lb_IsoDefaults);
    v->addWidget(Btn_IsoClose, 0, Qt::AlignRight);
    onClicked(Btn_IsoClose, this, [this] { closeScreen(); });
}

// Maps a field pointer back to its code by identity; the Coating fallback is reached only for a
// pointer that none of this screen's fields matches.
IsoCode TIso_Frm::codeOf(const EntryField* field) const
{
    if (field == Ed_IsoZuban)
        return IsoCode::DrawingNumber;
    if (field == Ed_IsoStress)
        return IsoCode::Stress;
    if (field == Ed_IsoBubbles)
        return IsoCode::Bubbles;
    if (field == Ed_IsoInhomogeneity)
        return IsoCode::Inhomogeneity;
    for (size_t i = 0; i < 6; ++i)
        if (field == Ed_IsoLeft[i] || field == Ed_IsoRight[i])
            return IsoSideMembers[i].code;
    return IsoCode::Coating;
}

// On acceptance the text is rewritten into its normal form, the refusal colour is cleared, the
// codes are stored and the listener is told. On refusal the field turns pale red, the error is
// reported and focus returns to the field.
bool TIso_Frm::checkField(EntryField* field)
{
    const std::optional<std::string> error = IsoCodeError(codeOf(field), field->text().toStdString());
    if (!error) {
        // 5/3x0.16 is kept as ISO 10110 writes it.
        const QString normal = QString::fromStdString(NormalIsoCode(codeOf(field), field->text().toStdString()));
        // The field is rewritten only when the normal form differs from what was typed.
        if (normal != field->text())
            field->setText(normal);
        field->resetBackgroundColor();
        SaveIsoStore();
        if (onCodesChanged)
            onCodesChanged();
        return true;
    }
    field->setBackgroundColor(Refused);
    appDialogs().reportError(QString::fromStdString(*error));
    focusTo(field);
    return false;
}

// A text its code refuses yields an empty string, the same as an empty field, so it never goes out
// as a code.
IsoCodes TIso_Frm::codes() const
{
    auto valid = [this](const EntryField* f) {
        const std::string text = f->text().toStdString();
        return IsoCodeError(codeOf(f), text) ? std::string() : NormalIsoCode(codeOf(f), text);
    };
    IsoCodes c;
    c.drawingNumber = valid(Ed_IsoZuban);
    c.stress = valid(Ed_IsoStress);
    c.bubbles = valid(Ed_IsoBubbles);
    c.inhomogeneity = valid(Ed_IsoInhomogeneity);
    for (size_t i = 0; i < 6; ++i) {
        // IsoSideMembers[i].side is a pointer to member, picking which of the side's six codes row
        // i fills.
        c.left.*IsoSideMembers[i].side = valid(Ed_IsoLeft[i]);
        c.right.*IsoSideMembers[i].side = valid(Ed_IsoRight[i]);
    }
    return c;
}

// Fills the fields without checking, storing or notifying, and clears any refusal colour; the grey
// defaults are then rebuilt for the lens held now.
void TIso_Frm::setCodes(const IsoCodes& c)
{
    auto set = [](EntryField* f, const std::string& text) {
        f->setText(QString::fromStdString(text));
        f->resetBackgroundColor();
    };
    set(Ed_IsoZuban, c.drawingNumber);
    set(Ed_IsoStress, c.stress);
    set(Ed_IsoBubbles, c.bubbles);
    set(Ed_IsoInhomogeneity, c.inhomogeneity);
    for (size_t i = 0; i < 6; ++i) {
        set(Ed_IsoLeft[i], c.left.*IsoSideMembers[i].side);
        set(Ed_IsoRight[i], c.right.*IsoSideMembers[i].side);
    }
    refreshDefaults();
}

void TIso_Frm::refreshDefaults()
{
    // Without a lensNow provider, the defaults come from a default-built LensFile.
    const IsoDefaults d = LensIsoDefaults(lensNow ? lensNow() : LensFile{});
    for (size_t i = 0; i < 6; ++i) {
        Ed_IsoLeft[i]->setPlaceholderText(QString::fromStdString(d.codes.left.*IsoSideMembers[i].side));
        Ed_IsoRight[i]->setPlaceholderText(QString::fromStdString(d.codes.right.*IsoSideMembers[i].side));
    }
    QStringList lines{QStringLiteral("空欄は指示なしです。灰色の値は、レンズの値から作った既定値で、空欄のあいだ使います。")};
    // A line is added only for a default that names its source; the centring line shows the left
    // side's code for both sides.
    if (!d.centringSource.empty())
        lines << QStringLiteral("4/ 偏心の既定値 %1：%2（両面）")
                     .arg(QString::fromStdString(d.codes.left.centring), QString::fromStdString(d.centringSource));
    if (!d.leftFormSource.empty())
        lines << QStringLiteral("左面 3/ 面形状の既定値 %1：%2")
                     .arg(QString::fromStdString(d.codes.left.form), QString::fromStdString(d.leftFormSource));
    if (!d.rightFormSource.empty())
        lines << QStringLiteral("右面 3/ 面形状の既定値 %1：%2")
                     .arg(QString::fromStdString(d.codes.right.form), QString::fromStdString(d.rightFormSource));
    Lb_IsoDefaults->setText(lines.join(QLatin1Char('\n')));
}

// Defaults are rebuilt on every showing, since the lens may have changed while the screen was
// hidden.
void TIso_Frm::FormShow()
{
    refreshDefaults();
}
