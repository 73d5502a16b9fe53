// The glass maker selection screen.
#include "screens/glass/tmitsumori_frm.h"

#include "platform/Dialogs.h"
#include "glass/glassrecord.h"
#include "screens/glass/glassscreens.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMitsumori_Frm* Mitsumori_Frm = nullptr;

namespace {
// All four value labels start with this text until setGlassRecord replaces it.
const QString Placeholder = QString::fromUtf8(GlassPlaceholder);
} // namespace

TMitsumori_Frm::TMitsumori_Frm()
    : Screen(QStringLiteral("Mitsumori_Frm"), QStringLiteral("見積りFrm"))
{
    Label1 = namedLabel(QStringLiteral("Label1"), QStringLiteral("生地のメーカーの選択"));
    QFont heading = Label1->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    heading.setBold(true);
    Label1->setFont(heading);
    RG_Kiji = new RadioGroup(QStringLiteral("RG_Kiji"), QStringLiteral("生地のメーカー"),
                             {QStringLiteral("オハラ"), QStringLiteral("SCHOTT"), QStringLiteral("HOYA"),
                              QStringLiteral("CORNING"), QStringLiteral("その他")},
                             1);
    QFont bold = font();
    bold.setBold(true);
    auto caption = [&](const char* name, const QString& text) {
        QLabel* label = namedLabel(QString::fromLatin1(name), text);
        label->setFont(bold);
        return label;
    };
    Label3 = caption("Label3", QStringLiteral("メーカー名＝"));
    Label2 = caption("Label2", QStringLiteral("生地名＝"));
    Label4 = caption("Label4", QStringLiteral("屈折率＝"));
    Label5 = caption("Label5", QStringLiteral("アッベ数＝"));
    Label6 = namedLabel(QStringLiteral("Label6"), Placeholder);
    Label7 = namedLabel(QStringLiteral("Label7"), Placeholder);
    Label8 = namedLabel(QStringLiteral("Label8"), Placeholder);
    Label9 = namedLabel(QStringLiteral("Label9"), Placeholder);
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("閉じる"));

    auto* record = new QGridLayout;
    record->setColumnMinimumWidth(1, 160);
    int row = 0;
    // Captions and value labels are paired row by row. The value labels run maker, name, nd, vd,
    // the order of the record array.
    for (auto [name, value] : {std::pair{Label3, Label6}, {Label2, Label7}, {Label4, Label8}, {Label5, Label9}}) {
        record->addWidget(name, row, 0, Qt::AlignRight);
        record->addWidget(value, row, 1);
        ++row;
    }
    auto* side = new QVBoxLayout;
    side->addLayout(record);
    side->addStretch(1);
    side->addWidget(Button1);
    auto* body = new QHBoxLayout;
    body->addWidget(RG_Kiji);
    body->addSpacing(16);
    body->addLayout(side, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(body);
    resize(440, 260);

    RG_Kiji->onClick = [this] { RG_KijiClick(); };
    onClicked(Button1, this, [this] { Button1Click(); });
}

void TMitsumori_Frm::RG_KijiClick()
{
    // The radio index is used directly as an index into GlassScreens(), so the item order must
    // match that list. The -1 that Open sets, or an item past the list's end, does nothing.
    const int index = RG_Kiji->itemIndex();
    if (index < 0 || index >= static_cast<int>(GlassScreens().size()))
        return;  // "その他" has no entry screen
    TGlassFrm* screen = GlassScreens()[static_cast<size_t>(index)];
    // The maker's screen is shown, then focus goes to its name field.
    screen->showScreen();
    focusTo(screen->EdKiji);
}

void TMitsumori_Frm::Open()
{
    // The screen is shown before the question. On a no answer the group keeps its colour and its
    // selection.
    showScreen();
    // "ケーカー" as the title has always read.
    if (!appDialogs().ask(QStringLiteral("生地のメーカーを選択して下さい　　"), QStringLiteral("生地のケーカー")))
        return;
    // Lime marks the group as waiting for a choice, and setGlassRecord clears it once a record
    // arrives. Index -1 leaves no maker selected.
    RG_Kiji->setBackgroundColor(Lime);
    RG_Kiji->setItemIndex(-1);
}

void TMitsumori_Frm::Button1Click()
{
    // onClose may be unset and runs before the screen closes.
    if (onClose)
        onClose();
    closeScreen();
}

void TMitsumori_Frm::setGlassRecord(const std::array<QString, 4>& record)
{
    RG_Kiji->resetBackgroundColor();
    // Record entry i goes to the i-th of Label6 to Label9, the same order glassRecord reads back.
    for (size_t i = 0; i < record.size(); ++i)
        std::array<QLabel*, 4>{Label6, Label7, Label8, Label9}[i]->setText(record[i]);
}

std::array<QString, 4> TMitsumori_Frm::glassRecord() const
{
    return {Label6->text(), Label7->text(), Label8->text(), Label9->text()};
}
