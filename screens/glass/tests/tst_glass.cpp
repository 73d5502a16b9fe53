// Glass maker selection and the four glass entry screens, driven through focus changes and keys.
#include "screens/glass/glassscreens.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/glass/tcorning_frm.h"
#include "screens/glass/thoya_frm.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/glass/tohara_frm.h"
#include "screens/glass/tschott_frm.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "glass/catalogue.h"
#include "screentest.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPushButton>

namespace {

// The background an entry field shows while it has the focus.
const QColor Aqua(0, 255, 255);
// The selection group's background after その他 is chosen or an entry screen is closed with its close
// box.
const QColor Lime(0, 255, 0);
// What each of the record's four slots reads before any glass has been written: two spaces between
// double quotes.
const QString Placeholder = QStringLiteral("\"  \"");

// The maker index matches the selection item, and only 0 to 3 have a screen; その他 (4) would index
// past the array.
TGlassFrm* screenOf(int maker)
{
    return GlassScreens()[static_cast<size_t>(maker)];
}

// Label7 shows its red hint through the Window role of its palette, so this reads that colour.
QColor labelBackground(QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

// Keeps the first four entries of the glass record, in the order maker, glass name, nd, vd, as the
// comparisons below expect them.
QStringList record()
{
    const auto r = Mitsumori_Frm->glassRecord();
    return {r[0], r[1], r[2], r[3]};
}

} // namespace

// init gives each test fresh started screens, and cleanup destroys them with checks, so no test
// sees another's state.
class TestGlass : public QObject {
    Q_OBJECT
    TestScreens screens;

    // The selection screen as the drawing screen's button leaves it after a Yes.
    void openSelection()
    {
        // The Yes is queued before the click because the drawing screen's button asks a question
        // first.
        screens.dialogs.yes();
        QTest::mouseClick(Zumen_Frm->Mitsumori_Btn, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Mitsumori_Frm));
        // The dialog log is emptied so that each test's question and error checks see only dialogs
        // raised after this point.
        screens.dialogs.clear();
    }

    // Chooses a maker as the user would; the entry screen's question is answered Yes.
    TGlassFrm* choose(int maker)
    {
        // This Yes answers the entry screen's own question, asked when a maker is chosen.
        screens.dialogs.yes();
        clickItem(Mitsumori_Frm->RG_Kiji->item(maker));
        TGlassFrm* screen = screenOf(maker);
        // Activation is forced because the test cannot rely on the chosen screen becoming active
        // by itself; failure only warns, and the focus checks that follow decide the test.
        QApplication::setActiveWindow(screen);
        if (!QTest::qWaitForWindowActive(screen))
            qWarning("entry screen not active");
        return screen;
    }

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void selectionScreenAsCreated()
    {
        QCOMPARE(Mitsumori_Frm->windowTitle(), QStringLiteral("見積りFrm"));
        QCOMPARE(Mitsumori_Frm->Label1->text(), QStringLiteral("生地のメーカーの選択"));
        QCOMPARE(Mitsumori_Frm->RG_Kiji->title(), QStringLiteral("生地のメーカー"));
        // Five items: the four makers in GlassScreens order, then その他.
        QCOMPARE(Mitsumori_Frm->RG_Kiji->count(), 5);
        QCOMPARE(Mitsumori_Frm->RG_Kiji->item(3)->text(), QStringLiteral("CORNING"));
        QCOMPARE(Mitsumori_Frm->RG_Kiji->item(4)->text(), QStringLiteral("その他"));
        // The itemIndex of -1 means that no maker is chosen yet.
        QCOMPARE(Mitsumori_Frm->RG_Kiji->property("itemIndex").toInt(), -1);
        const QStringList captions{QStringLiteral("メーカー名＝"), QStringLiteral("生地名＝"),
                                   QStringLiteral("屈折率＝"), QStringLiteral("アッベ数＝")};
        // The labels are not numbered in caption order, so Label3 carries the maker caption and
        // Label2 the glass name.
        const QList<QLabel*> labels{Mitsumori_Frm->Label3, Mitsumori_Frm->Label2, Mitsumori_Frm->Label4,
                                    Mitsumori_Frm->Label5};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(labels[i]->text(), captions[i]);
            QVERIFY(labels[i]->font().bold());
        }
        QCOMPARE(record(), QStringList(4, Placeholder));
        QCOMPARE(Mitsumori_Frm->Button1->text(), QStringLiteral("閉じる"));
    }

    void fourMakers_data()
    {
        QTest::addColumn<int>("maker");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("makerText");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("tabOrder");
        // Only the オハラ screen's tab chain starts at Button1 and visits vd before nd; the other
        // three run name, nd, vd, then Button1.
        QTest::newRow("オハラ") << 0 << "Ohara_Frm" << "オハラ" << "株式会社オハラ" << "Ohara" << "オハラ"
                             << "「はい」をクリックの後、オハラ社製の生地名を入力して下さい　　"
                             << QStringList{"Button1", "Ed_OharaKiji", "Ed_OharaVD", "Ed_OharaND"};
        QTest::newRow("SCHOTT") << 1 << "Schott_Frm" << "SCHOTTフォーム" << "SCHOTT" << "Schott" << "SCHOTT"
                                << "「はい」をクリックの後、SCHOTT社製の生地名を入力して下さい　　"
                                << QStringList{"Ed_SchottKiji", "Ed_SchottND", "Ed_SchottVD", "Button1"};
        // HOYA's record text is full-width (ＨＯＹＡ) while its title is not.
        QTest::newRow("HOYA") << 2 << "Hoya_Frm" << "HOYAフォーム" << "HOYA" << "Hoya" << "ＨＯＹＡ"
                              << "「はい」をクリックの後、ＨＯＹＡ社製の生地名を入力して下さい　　"
                              << QStringList{"Ed_HoyaKiji", "Ed_HoyaND", "Ed_HoyaVD", "Button1"};
        QTest::newRow("CORNING") << 3 << "Corning_Frm" << "ＣＯＲＮＩＮＧフォーム" << "CORNING" << "Corning"
                                 << "CORNING" << "「はい」をクリックの後、コーニング社製の生地名を入力して下さい　　"
                                 << QStringList{"Ed_CorningKiji", "Ed_CorningND", "Ed_CorningVD", "Button1"};
    }

    void fourMakers()
    {
        QFETCH(int, maker);
        QFETCH(QString, screenName);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, stem);
        QFETCH(QString, makerText);
        QFETCH(QString, question);
        QFETCH(QStringList, tabOrder);
        TGlassFrm* screen = screenOf(maker);
        QCOMPARE(screen->objectName(), screenName);
        QCOMPARE(screen->windowTitle(), title);
        QCOMPARE(screen->Label1->text(), heading);
        QCOMPARE(screen->EdKiji->objectName(), QStringLiteral("Ed_%1Kiji").arg(stem));
        QCOMPARE(screen->EdND->objectName(), QStringLiteral("Ed_%1ND").arg(stem));
        QCOMPARE(screen->EdVD->objectName(), QStringLiteral("Ed_%1VD").arg(stem));
        QCOMPARE(screen->Label7->text(), QStringLiteral("入力完了の場合は下の「閉じる」ボタンを押してください"));
        QVERIFY(screen->Label7->font().bold());
        // Tab order from the first control of the chain.
        QWidget* w = screen->findChild<QWidget*>(tabOrder[0]);
        // Each step walks the focus chain past widgets with no focus policy, such as labels, so
        // only controls the user can tab to are compared.
        for (int i = 1; i < tabOrder.size(); ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), tabOrder[i]);
        }

        openSelection();
        TGlassFrm* shown = choose(maker);
        QCOMPARE(shown, screen);
        QVERIFY(screen->isVisible());
        QCOMPARE(screens.dialogs.questions(), QStringList{question});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("生地名")});
        // A newly shown screen puts the focus in the glass-name field, which therefore shows Aqua.
        QCOMPARE(screen->focusWidget(), screen->EdKiji);
        QCOMPARE(screen->EdKiji->backgroundColor(), Aqua);
        QTest::keyClicks(screen->EdKiji, QStringLiteral("GL-1"));
        // Enter moves the focus from name to nd and from nd to vd; the click on Button1 then
        // closes the screen and writes the record.
        pressEnter(screen->EdKiji);
        QTest::keyClicks(screen->EdND, QStringLiteral("1.5168"));
        pressEnter(screen->EdND);
        QTest::keyClicks(screen->EdVD, QStringLiteral("64.14"));
        QTest::mouseClick(screen->Button1, Qt::LeftButton);
        QVERIFY(!screen->isVisible());
        // The numbers come back tidied: nd to three decimals (1.5168 gives 1.517) and vd to one
        // (64.14 gives 64.1).
        QCOMPARE(record(), (QStringList{makerText, QStringLiteral("GL-1"), QStringLiteral("1.517"),
                                        QStringLiteral("64.1")}));
        // Writing a glass leaves the group out of its Lime state.
        QVERIFY(Mitsumori_Frm->RG_Kiji->backgroundColor() != Lime);
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }

    void numbersTidiedOnFocusLoss_data()
    {
        QTest::addColumn<bool>("nd");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // nd is shown with three decimals and vd with one; a leading point gains a zero (.5 gives
        // 0.500), 64.15 gives 64.2, and an emptied field stays empty with no error.
        QTest::newRow("nd 1.51680") << true << "1.51680" << "1.517";
        QTest::newRow("nd 1.5") << true << "1.5" << "1.500";
        QTest::newRow("nd .5") << true << ".5" << "0.500";
        QTest::newRow("vd 64.14") << false << "64.14" << "64.1";
        QTest::newRow("vd 64") << false << "64" << "64.0";
        QTest::newRow("vd 64.15") << false << "64.15" << "64.2";
        QTest::newRow("nd emptied") << true << "" << "";
    }

    void numbersTidiedOnFocusLoss()
    {
        QFETCH(bool, nd);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openSelection();
        TGlassFrm* screen = choose(1);
        EntryField* field = nd ? screen->EdND : screen->EdVD;
        // The click gives the field the focus, and the later click on the name field takes it
        // away, which is when the tidying happens.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(field->backgroundColor(), Aqua);
        // Selecting everything and pressing Backspace empties the field, so the field holds only
        // the typed text.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::mouseClick(screen->EdKiji, Qt::LeftButton);
        QCOMPARE(field->text(), shown);
        QVERIFY(field->backgroundColor() != Aqua);
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }

    // Enter in nd of a freshly shown screen: to vd, and the two spaces are no number.
    void enterInAFreshNdReportsItsSpaces()
    {
        openSelection();
        TGlassFrm* screen = choose(2);
        QTest::mouseClick(screen->EdND, Qt::LeftButton);
        screens.dialogs.clear();
        // A fresh screen leaves nd as two spaces, and Enter still moves on to vd while reporting
        // that text as no number and leaving it unchanged.
        pressEnter(screen->EdND);
        QCOMPARE(screen->focusWidget(), screen->EdVD);
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「  」は有効な数値ではありません。")});
        QCOMPARE(screen->EdND->text(), QStringLiteral("  "));
        QVERIFY(screen->EdND->backgroundColor() != Aqua);
        QCOMPARE(screen->EdVD->backgroundColor(), Aqua);
        // Enter in vd: the hint turns red and the focus goes back to the glass name.
        screen->EdVD->setText(QStringLiteral("40"));
        // Enter in vd does not move on to Button1; it turns the hint red, returns the focus to the
        // name field and tidies 40 to 40.0.
        pressEnter(screen->EdVD);
        QCOMPARE(labelBackground(screen->Label7), QColor(255, 0, 0));
        QCOMPARE(screen->focusWidget(), screen->EdKiji);
        QCOMPARE(screen->EdVD->text(), QStringLiteral("40.0"));
        // The close button sets the hint back and writes whatever the fields hold.
        QTest::mouseClick(screen->Button1, Qt::LeftButton);
        QVERIFY(labelBackground(screen->Label7) != QColor(255, 0, 0));
        // The close button writes the fields as they stand, the untouched spaces included, with
        // HOYA's full-width maker text.
        QCOMPARE(record(), (QStringList{QStringLiteral("ＨＯＹＡ"), QStringLiteral("  "), QStringLiteral("  "),
                                        QStringLiteral("40.0")}));
    }

    void pastedLettersKeepTheirText()
    {
        openSelection();
        TGlassFrm* screen = choose(0);
        QTest::mouseClick(screen->EdND, Qt::LeftButton);
        // setText bypasses the key filter, as a paste would, so letters reach the field and are
        // only reported on focus loss, with the text kept.
        screen->EdND->setText(QStringLiteral("abc"));  // as a paste leaves it
        QTest::mouseClick(screen->EdKiji, Qt::LeftButton);
        QCOMPARE(screen->EdND->text(), QStringLiteral("abc"));
        QVERIFY(screen->EdND->backgroundColor() != Aqua);
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「abc」は有効な数値ではありません。")});
    }

    void numericFilterOnNdAndVd()
    {
        openSelection();
        TGlassFrm* screen = choose(1);
        QTest::mouseClick(screen->EdVD, Qt::LeftButton);
        screen->EdVD->clear();
        // The filter keeps digits and one point and drops letters and minus signs: in 6e4.-1.a4 it
        // keeps 6, 4, the first point, 1 and 4, giving 64.14.
        QTest::keyClicks(screen->EdVD, QStringLiteral("6e4.-1.a4"));
        QCOMPARE(screen->EdVD->text(), QStringLiteral("64.14"));
        // The name field takes everything.
        QTest::mouseClick(screen->EdKiji, Qt::LeftButton);
        screen->EdKiji->clear();
        QTest::keyClicks(screen->EdKiji, QStringLiteral("N-BK7 .e"));
        QCOMPARE(screen->EdKiji->text(), QStringLiteral("N-BK7 .e"));
    }

    void aVisibleScreenIsNotResetNorAsked()
    {
        openSelection();
        TGlassFrm* screen = choose(3);
        screen->EdKiji->setText(QStringLiteral("7980"));
        // その他 opens no screen and asks no question, so the count stays at the single question from
        // choose.
        clickItem(Mitsumori_Frm->RG_Kiji->item(4));  // その他: nothing
        QCOMPARE(screens.dialogs.questions().size(), 1);
        // Choosing the visible screen's maker again neither asks nor resets, so the typed 7980
        // survives.
        clickItem(Mitsumori_Frm->RG_Kiji->item(3));
        QCOMPARE(screens.dialogs.questions().size(), 1);
        QCOMPARE(screen->EdKiji->text(), QStringLiteral("7980"));
        // Choosing the item already selected runs nothing at all.
        clickItem(Mitsumori_Frm->RG_Kiji->item(3));
        QCOMPARE(screens.dialogs.questions().size(), 1);
    }

    void otherMakerOpensNothing()
    {
        openSelection();
        // With その他 no entry screen appears, the group turns Lime and the record keeps its
        // placeholders.
        clickItem(Mitsumori_Frm->RG_Kiji->item(4));
        for (TGlassFrm* s : GlassScreens())
            QVERIFY(!s->isVisible());
        QCOMPARE(Mitsumori_Frm->RG_Kiji->backgroundColor(), Lime);
        QCOMPARE(record(), QStringList(4, Placeholder));
    }

    void theCloseBoxWritesNothing()
    {
        openSelection();
        TGlassFrm* screen = choose(1);
        screen->EdVD->setText(QStringLiteral("30"));
        pressEnter(screen->EdVD);
        // The close box writes nothing and also leaves Label7 red from the Enter in vd.
        screen->close();
        QVERIFY(!screen->isVisible());
        QCOMPARE(record(), QStringList(4, Placeholder));
        QCOMPARE(Mitsumori_Frm->RG_Kiji->backgroundColor(), Lime);
        QCOMPARE(labelBackground(screen->Label7), QColor(255, 0, 0));
    }

    void noToTheDrawingQuestionKeepsTheChoice()
    {
        openSelection();
        // Button1Click closes the SCHOTT screen with the selection still on item 1.
        choose(1)->Button1Click();
        QCOMPARE(Mitsumori_Frm->RG_Kiji->itemIndex(), 1);
        // A No to the drawing screen's question keeps the earlier choice, and the group is not
        // painted Lime.
        screens.dialogs.no();
        QTest::mouseClick(Zumen_Frm->Mitsumori_Btn, Qt::LeftButton);
        QCOMPARE(Mitsumori_Frm->RG_Kiji->itemIndex(), 1);
        QVERIFY(Mitsumori_Frm->RG_Kiji->backgroundColor() != Lime);
    }

    void closingTheSelectionRepaintsTheTitleBlock()
    {
        // The scale is set through the drawing screen's field and button before the title block is
        // checked.
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("3"));
        Zumen_Frm->Button1Click();
        openSelection();
        TGlassFrm* screen = choose(1);
        screen->EdKiji->setText(QStringLiteral("N-BK7"));
        screen->EdND->setText(QStringLiteral("1.517"));
        screen->EdVD->setText(QStringLiteral("64.2"));
        screen->Button1Click();
        QTest::mouseClick(Mitsumori_Frm->Button1, Qt::LeftButton);
        QVERIFY(!Mitsumori_Frm->isVisible());
        // Returns the text of the last text operation at exactly (x, y), so a later repaint wins;
        // it returns an empty string when nothing was drawn there.
        auto textAt = [](int x, int y) {
            std::string found;
            for (const SheetOp& op : Zumen_Frm->sheetOps())
                if (op.kind == SheetOp::Kind::Text && op.x1 == x && op.y1 == y)
                    found = op.text;
            return QString::fromStdString(found);
        };
        // The title block puts maker and name side by side on one row, with nd and vd on the next
        // two rows.
        QCOMPARE(textAt(430, 404), QStringLiteral("SCHOTT"));
        QCOMPARE(textAt(497, 404), QStringLiteral("N-BK7"));
        QCOMPARE(textAt(430, 424), QStringLiteral("1.517"));
        QCOMPARE(textAt(430, 444), QStringLiteral("64.2"));
    }

    // Completion offers this maker's catalogue names; choosing one fills nd and vd.
    void completionFillsTheNumbers()
    {
        openSelection();
        TGlassFrm* screen = choose(1);
        QCompleter* completer = screen->completer();
        QVERIFY(completer);
        screen->EdKiji->clear();
        // Lowercase bk7h matches without regard to case, and the match can lie inside a name: both
        // N-BK7HT and N-BK7HTi are offered.
        QTest::keyClicks(screen->EdKiji, QStringLiteral("bk7h"));
        QTRY_VERIFY(completer->popup()->isVisible());
        QStringList offered;
        for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
            offered << completer->completionModel()->index(i, 0).data().toString();
        QCOMPARE(offered, (QStringList{QStringLiteral("N-BK7HT"), QStringLiteral("N-BK7HTi")}));
        // Down highlights the first offer and Return accepts it, which fills nd and vd from the
        // catalogue.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(screen->EdKiji->text(), QStringLiteral("N-BK7HT"));
        QCOMPARE(screen->EdND->text(), QStringLiteral("1.517"));
        QCOMPARE(screen->EdVD->text(), QStringLiteral("64.2"));
        // Enter went on to nd as ever; the popup was no focus change of the name field.
        QCOMPARE(screen->focusWidget(), screen->EdND);
        QCOMPARE(screens.dialogs.errors(), QStringList());
        QTest::mouseClick(screen->Button1, Qt::LeftButton);
        QCOMPARE(record(), (QStringList{QStringLiteral("SCHOTT"), QStringLiteral("N-BK7HT"), QStringLiteral("1.517"),
                                        QStringLiteral("64.2")}));
    }

    void enterOnAnExactNameKeepsATypedNumber()
    {
        openSelection();
        TGlassFrm* screen = choose(2);
        // A figure typed before the name is looked up survives; only the empty vd takes the
        // catalogue's 64.2.
        screen->EdND->setText(QStringLiteral("1.600"));  // typed earlier
        screen->EdKiji->setText(QStringLiteral("BSC7"));
        pressEnter(screen->EdKiji);
        QCOMPARE(screen->EdND->text(), QStringLiteral("1.600"));
        QCOMPARE(screen->EdVD->text(), QStringLiteral("64.2"));
        QCOMPARE(screen->focusWidget(), screen->EdND);
        // A name of another maker, or none at all, changes nothing.
        screen->EdVD->setText(QStringLiteral("  "));
        // N-BK7 is not in HOYA's catalogue, so Enter changes no figure.
        screen->EdKiji->setText(QStringLiteral("N-BK7"));
        pressEnter(screen->EdKiji);
        QCOMPARE(screen->EdVD->text(), QStringLiteral("  "));
        // The CORNING screen has no completer at all.
        QVERIFY(!Corning_Frm->completer());
    }

    // The name field as the show leaves it ("  "), a click after the spaces, full-width
    // letters: the popup still offers the names, those that begin with the text first.
    void completionAfterTheShowsSpaces_data()
    {
        QTest::addColumn<int>("maker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        // Each row gives the maker, what is typed, and the name the popup must offer first.
        QTest::newRow("after the two spaces") << 2 << QStringLiteral("fcd1") << QStringLiteral("FCD1");
        QTest::newRow("full-width") << 1 << QStringLiteral("ＢＫ７") << QStringLiteral("BK7G18");
        QTest::newRow("contained after beginning") << 0 << QStringLiteral("bsl") << QStringLiteral("BSL1");
    }

    void completionAfterTheShowsSpaces()
    {
        QFETCH(int, maker);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        openSelection();
        TGlassFrm* screen = choose(maker);
        QCOMPARE(screen->EdKiji->text(), QStringLiteral("  "));
        // end(false) puts the cursor after the two spaces the show leaves, so the typed text
        // follows them.
        screen->EdKiji->end(false);
        for (const QChar c : typed)  // typed characters, full-width ones included
            QTest::sendKeyEvent(QTest::Click, screen->EdKiji, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTRY_VERIFY(screen->completer()->popup()->isVisible());
        const QAbstractItemModel* offered = screen->completer()->completionModel();
        QVERIFY(offered->rowCount() > 0);
        QCOMPARE(offered->index(0, 0).data().toString(), first);
        // Every name that begins with the text stands before every one that only contains it.
        bool containsSeen = false;
        // Names are compared with the typed text in its GlassSearchForm form, which is the form
        // the ordering is checked against.
        const QString plain = QString::fromStdString(GlassSearchForm(typed.toStdString()));
        for (int i = 0; i < offered->rowCount(); ++i) {
            const bool begins = offered->index(i, 0).data().toString().startsWith(plain, Qt::CaseInsensitive);
            // Once a name that only contains the text has been seen, any later name that begins
            // with it fails the order.
            QVERIFY(!(begins && containsSeen));
            containsSeen = containsSeen || !begins;
        }
        screen->completer()->popup()->hide();
        // Enter on the exact name, spaces and all, fills the numbers.
        screen->EdKiji->setText(QStringLiteral("  ") + first + QStringLiteral(" "));
        pressEnter(screen->EdKiji);
        QVERIFY(screen->EdND->text() != QStringLiteral("  "));
    }

    // Figures the catalogue filled follow the name; figures the user typed stay.
    void anotherNameReplacesOnlyCatalogueFigures_data()
    {
        QTest::addColumn<QString>("typedND");  // empty: left as the catalogue filled it
        QTest::addColumn<QString>("nd");
        QTest::addColumn<QString>("vd");
        // With nothing typed, both figures follow the new name; a typed nd of 1.600 stays while vd
        // still follows the catalogue's 40.8.
        QTest::newRow("nothing typed") << QString() << QStringLiteral("1.883") << QStringLiteral("40.8");
        QTest::newRow("nd typed") << QStringLiteral("1.600") << QStringLiteral("1.600") << QStringLiteral("40.8");
    }

    void anotherNameReplacesOnlyCatalogueFigures()
    {
        QFETCH(QString, typedND);
        QFETCH(QString, nd);
        QFETCH(QString, vd);
        openSelection();
        TGlassFrm* screen = choose(0);
        // S-BSL7 first fills nd and vd from the catalogue, so those figures count as catalogue
        // figures rather than typed ones.
        screen->EdKiji->setText(QStringLiteral("S-BSL7"));
        pressEnter(screen->EdKiji);
        QCOMPARE(screen->EdND->text(), QStringLiteral("1.516"));
        QCOMPARE(screen->EdVD->text(), QStringLiteral("64.1"));
        if (!typedND.isEmpty())
            screen->EdND->setText(typedND);
        screen->EdKiji->setText(QStringLiteral("S-LAH58"));
        pressEnter(screen->EdKiji);
        QCOMPARE(screen->EdND->text(), nd);
        QCOMPARE(screen->EdVD->text(), vd);
    }

    void closingWithoutAGlassStillRepaints()
    {
        // Bairitu starts at 0, so the 4 seen afterwards can only come from closing the selection,
        // which reads the field even with no glass written.
        Zumen_Frm->Bairitu = 0;
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("4"));
        openSelection();
        Mitsumori_Frm->Button1Click();
        QCOMPARE(Zumen_Frm->Bairitu, 4.0);
        QVERIFY(!Mitsumori_Frm->isVisible());
    }
};

// QTEST_MAIN runs every private slot as a test, and the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestGlass)
#include "tst_glass.moc"
