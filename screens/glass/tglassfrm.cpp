// The glass entry screens: reset and question at the show, tidy numbers, the record on close.
#include "screens/glass/tglassfrm.h"

#include "glass/catalogue.h"
#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/numericfilter.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

const QString TwoSpaces = QStringLiteral("  ");

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* boldLabel(const QString& name, const QString& text, qreal scale = 1.0)
{
    QLabel* label = namedLabel(name, text);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    return label;
}

void setLabelBackground(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

// A typed character through the numeric filter, with the field's own text.
void filtered(EntryField* field, char& key)
{
    if (!IsNumericKeyAllowed(static_cast<unsigned char>(key), field->text().toStdString()))
        key = 0;
}

} // namespace

TGlassFrm::TGlassFrm(const GlassMember& m)
    : Screen(QString::fromLatin1(m.screenName), utf8(m.title)), member(m)
{
    // buildLayout has to run first, because the wiring below uses EdKiji, EdND, EdVD and Button1,
    // which it creates.
    buildLayout();
    EdKiji->onKeyPress = [this](char& key) { KijiKeyPress(key); };
    EdND->onKeyPress = [this](char& key) { NDKeyPress(key); };
    EdVD->onKeyPress = [this](char& key) { VDKeyPress(key); };
    // Each of the three fields gets the Aqua highlight on focus, and the reset plus number tidying
    // on leaving. f is captured by value, so each lambda keeps its own field.
    for (EntryField* f : {EdKiji, EdND, EdVD}) {
        f->onFocusGained = [this, f] { FieldEnter(f); };
        f->onFocusLost = [this, f] { FieldExit(f); };
    }
    onClicked(Button1, this, [this] { Button1Click(); });
    // This runs last because it attaches the completer to EdKiji.
    offerCatalogueNames();
}

void TGlassFrm::offerCatalogueNames()
{
    // Searching with an empty text checks whether the catalogue has any glass of this maker. On
    // the early return m_completer and m_names stay null, and KijiKeyPress tests m_completer for
    // that case.
    if (SearchGlass("", member.makerText).empty())
        return;  // CORNING: no catalogue, no list
    m_names = new QStringListModel(this);
    m_completer = new QCompleter(m_names, this);
    // UnfilteredPopupCompletion shows the model as given, so the list keeps the order the search
    // returned instead of being filtered again by the completer.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(EdKiji);
    // textEdited fires only on user edits, not on setText, so putting a chosen name into EdKiji
    // does not rebuild the list.
    connect(EdKiji, &QLineEdit::textEdited, this, [this](const QString& text) { runGuarded([&] { offerNamesFor(text); }); });
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        runGuarded([&] {
            EdKiji->setText(name);
            FillFromCatalogue(name);
        });
    });
}

// The list is the catalogue's own search: spaces around the text and full-width letters
// aside, names that begin with it before names that contain it.
void TGlassFrm::offerNamesFor(const QString& text)
{
    QStringList names;
    // When GlassSearchForm gives an empty result for the text, no search runs and the list is
    // emptied, which hides the popup below.
    if (!QString::fromStdString(GlassSearchForm(text.toStdString())).isEmpty())
        for (const GlassEntry* g : SearchGlass(text.toStdString(), member.makerText))
            names << QString::fromUtf8(g->name.data(), static_cast<qsizetype>(g->name.size()));
    m_names->setStringList(names);
    if (names.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void TGlassFrm::FillFromCatalogue(const QString& name)
{
    // FindGlass gives null for a name this maker's catalogue lacks, and then both numbers stay as
    // they are.
    const GlassEntry* glass = FindGlass(member.makerText, name.toStdString());
    if (!glass)
        return;
    // A number the user typed is never overwritten; one the catalogue filled follows the name.
    auto fill = [](EntryField* field, QString& filled, const std::string& text) {
        const QString now = field->text();
        // For example, after the show nd holds two spaces, so the catalogue's figure is written
        // and kept in m_filledND. Choosing another name replaces it, because the text still equals
        // m_filledND. If the user has typed 1.52, neither test holds and the typed figure stays.
        if (now.isEmpty() || now == TwoSpaces || (!filled.isEmpty() && now == filled)) {
            filled = QString::fromStdString(text);
            field->setText(filled);
        }
    };
    fill(EdND, m_filledND, NdText(*glass));
    fill(EdVD, m_filledVD, VdText(*glass));
}

void TGlassFrm::buildLayout()
{
    const QString stem = QString::fromLatin1(member.fieldStem);
    Label1 = boldLabel(QStringLiteral("Label1"), utf8(member.heading), 1.8);
    EdKiji = new EntryField(QStringLiteral("Ed_%1Kiji").arg(stem));
    EdND = new EntryField(QStringLiteral("Ed_%1ND").arg(stem));
    EdVD = new EntryField(QStringLiteral("Ed_%1VD").arg(stem));
    for (EntryField* f : {EdKiji, EdND, EdVD})
        f->setFixedWidth(150);
    Label7 = boldLabel(QStringLiteral("Label7"), QStringLiteral("入力完了の場合は下の「閉じる」ボタンを押してください"));
    Label7->setAutoFillBackground(true);
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("閉じる"));

    auto* grid = new QGridLayout;
    const QString captions[] = {QStringLiteral("生地名 ＝"), QStringLiteral("屈折率（ＮＤ）＝"),
                                QStringLiteral("アッベ数（ＶＤ） ＝")};
    // captions, examples and fields are read by the same row index, so the three arrays must stay
    // in the same order.
    const QString examples[] = {utf8(member.nameExample), QStringLiteral("（例）1.516"), utf8(member.vdExample)};
    EntryField* fields[] = {EdKiji, EdND, EdVD};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(captions[row]), row, 0, Qt::AlignRight);
        grid->addWidget(fields[row], row, 1);
        QLabel* example = boldLabel(QStringLiteral("Label_Example%1").arg(row + 1), examples[row], 0.85);
        grid->addWidget(example, row, 2);
    }
    // Column 3 holds nothing; stretching it keeps columns 0 to 2 at their natural widths and sends
    // spare width to the right.
    grid->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addSpacing(8);
    v->addLayout(grid);
    v->addSpacing(8);
    v->addWidget(Label7);
    v->addWidget(Button1, 0, Qt::AlignHCenter);
    Button1->setMinimumWidth(120);

    if (member.closeButtonFirst) {
        setTabOrder(Button1, EdKiji);
        setTabOrder(EdKiji, EdVD);
        setTabOrder(EdVD, EdND);
    } else {
        setTabOrder(EdKiji, EdND);
        setTabOrder(EdND, EdVD);
        setTabOrder(EdVD, Button1);
    }
}

void TGlassFrm::FormShow()
{
    // Each field is reset to TwoSpaces and both catalogue memories are cleared, so on a fresh show
    // every field counts as untouched for FillFromCatalogue. Focus moves to the name only when the
    // question is answered yes.
    for (EntryField* f : {EdKiji, EdND, EdVD})
        f->setText(TwoSpaces);
    m_filledND.clear();
    m_filledVD.clear();
    if (appDialogs().ask(utf8(member.question), QStringLiteral("生地名")))
        focusTo(EdKiji);
}

void TGlassFrm::FieldEnter(EntryField* field)
{
    field->setBackgroundColor(Aqua);
}

void TGlassFrm::FieldExit(EntryField* field)
{
    field->resetBackgroundColor();
    // Leaving the name field, or a field left empty, tidies nothing. Otherwise nd is rewritten
    // with 3 decimals and vd with 1, so 1.5 typed into nd becomes 1.500.
    if (field == EdKiji || field->text().isEmpty())
        return;
    const double value = StrToFloat(field->text().toStdString());
    field->setText(QString::fromStdString(FormatFixed(value, field == EdND ? 3 : 1)));
}

void TGlassFrm::KijiKeyPress(char& key)
{
    // 13 is the carriage return that Enter gives; any other key is left as typed.
    if (key != 13)
        return;
    // Enter on a name chosen in the popup takes that name.
    if (m_completer && m_completer->popup()->isVisible()) {
        const QModelIndex current = m_completer->popup()->currentIndex();
        if (current.isValid())
            EdKiji->setText(current.data().toString());
        m_completer->popup()->hide();
    }
    // Focus moves to nd even for an unknown name, which simply fills nothing.
    FillFromCatalogue(EdKiji->text());
    focusTo(EdND);
}

void TGlassFrm::NDKeyPress(char& key)
{
    // A key the numeric filter refuses becomes 0 before the Enter check, so it can never move
    // focus.
    filtered(EdND, key);
    if (key == 13)
        focusTo(EdVD);
}

void TGlassFrm::VDKeyPress(char& key)
{
    filtered(EdVD, key);
    if (key != 13)
        return;
    // Enter in vd turns the hint red and sends focus back to the name, making a cycle.
    // Button1Click restores the palette's Window colour.
    setLabelBackground(Label7, MarkRed);
    focusTo(EdKiji);
}

void TGlassFrm::Button1Click()
{
    // onRecord may be unset. The order is maker, name, nd, vd, the same order setGlassRecord
    // writes into Label6 to Label9.
    if (onRecord)
        onRecord({utf8(member.makerText), EdKiji->text(), EdND->text(), EdVD->text()});
    // The hint is uncoloured before closing, so the next show does not start red.
    setLabelBackground(Label7, QApplication::palette().color(QPalette::Window));
    closeScreen();
}
