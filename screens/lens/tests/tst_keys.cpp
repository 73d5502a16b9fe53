// Keys as the layouts assume them: Enter on a focused button, Escape on the error screen,
// the arrow keys in a radio group; and the colour a disabled red button shows.
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screentest.h"

#include <QPushButton>

namespace {

// Sends keys to the screens as a user would and checks the effect. Return or keypad Enter on a
// focused button clicks it, and Enter in a spec field runs that field's reaction once. Escape
// closes the error screen, arrow keys in the lens-form group select the item they move to, and a
// disabled red button falls back to the ordinary disabled text colour. activate makes a screen the
// active window and waits for it; each key test calls it on the screen it types into before
// setting focus.
void activate(QWidget* screen)
{
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void enterOnAFocusedButtonClicksIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }

    // Four buttons in turn. The error screen's close hides it, and the main close asks once, with
    // the no keeping the program running. The left finish reports the emptied radius on the error
    // screen, and a disabled button ignores the key.
    void enterOnAFocusedButtonClicksIt()
    {
        QFETCH(int, key);
        // The error screen's 閉じる.
        ShowError(QStringLiteral("　テスト"));
        activate(ErrorFrm);
        ErrorFrm->Button1->setFocus();
        QTest::keyClick(ErrorFrm->Button1, Qt::Key(key));
        QVERIFY(!ErrorFrm->isVisible());

        // The main screen's 閉じる asks its question once.
        activate(MainFrm);
        MainFrm->Close_Btn->setFocus();
        screens.dialogs.no();
        QTest::keyClick(MainFrm->Close_Btn, Qt::Key(key));
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("「シラヴォクス」を終了しますか?")});

        // The surface finish: an untyped radius is reported.
        fillPassingLens();
        screens.dialogs.clear();
        // Three no answers, one for the question each radio choice below asks.
        screens.dialogs.no(3);
        MainFrm->RG_LensForm->setItemIndex(0);
        MainFrm->Rg_LensLeft->setItemIndex(0);
        MainFrm->Rg_LensRight->setItemIndex(1);
        // The check must pass before the left screen opens; emptying its radius afterwards is what
        // the finish then reports.
        QVERIFY(MainFrm->CheckSpec());
        Left_Frm->showScreen();
        Left_Frm->Ed_LeftRadius->setText(QString());
        // Closed first so that the visible error screen below comes from the key.
        ErrorFrm->closeScreen();
        activate(Left_Frm);
        Left_Frm->LeftLensEnd_Btn->setFocus();
        QTest::keyClick(Left_Frm->LeftLensEnd_Btn, Qt::Key(key));
        QVERIFY(ErrorFrm->isVisible());

        // A disabled button does nothing.
        activate(MainFrm);
        MainFrm->Button_LeftHyouji->setEnabled(false);
        ErrorFrm->closeScreen();
        QTest::keyClick(MainFrm->Button_LeftHyouji, Qt::Key(key));
        QVERIFY(!ErrorFrm->isVisible());
    }

    // Exactly one logged question shows that the reaction ran once for the Return.
    void enterInAFieldRunsItsChainOnce()
    {
        activate(MainFrm);
        focusTo(MainFrm->Ed_LensSize);
        screens.dialogs.yes();  // the chain moves the focus on; the key must not reach a button
        QTest::keyClick(MainFrm->Ed_LensSize, Qt::Key_Return);
        QCOMPARE(screens.dialogs.questions().size(), 1);
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Yukoukei);
    }

    void escapeClosesTheErrorScreen()
    {
        ShowError(QStringLiteral("　テスト"));
        activate(ErrorFrm);
        QTest::keyClick(ErrorFrm, Qt::Key_Escape);
        QVERIFY(!ErrorFrm->isVisible());
    }

    // Indexes into the four-item form group. Right and down move forward, left and up move back,
    // and the ends hold: right on the last item and left on the first stay put.
    void arrowsChooseTheItemTheyMoveTo_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("left") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("up") << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("past the last") << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("before the first") << 0 << int(Qt::Key_Left) << 0;
    }

    void arrowsChooseTheItemTheyMoveTo()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        activate(MainFrm);
        // One no for the reaction the preset runs; the log is then cleared so that only the
        // arrow's reaction is counted.
        screens.dialogs.no();
        MainFrm->RG_LensForm->setItemIndex(from);
        screens.dialogs.clear();
        MainFrm->RG_LensForm->item(from)->setFocus();
        // Two answers cover the most a form choice asks, which is the thickness and left questions
        // for item 2.
        screens.dialogs.no(2);
        QTest::keyClick(MainFrm->RG_LensForm->item(from), Qt::Key(key));
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), to);
        QCOMPARE(focusedIn(MainFrm), MainFrm->RG_LensForm->item(to));
        // The reaction ran once when the choice changed, not at all when it stayed.
        QCOMPARE(screens.dialogs.questions().count(QStringLiteral("レンズの左側を選択して下さい")), from == to ? 0 : 1);
        // Drops any scripted answer the row left unused.
        screens.dialogs.clear();
    }

    // Enabled, the left button's text is pure red. Disabled, it shows the same disabled text
    // colour as Kentou_Btn, whose caption is not red.
    void disabledRedButtonsAreGrey()
    {
        QPushButton* red = MainFrm->Button_LeftHyouji;
        red->setEnabled(true);
        QCOMPARE(red->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
        red->setEnabled(false);
        QVERIFY(red->palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(255, 0, 0));
        QCOMPARE(red->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 MainFrm->Kentou_Btn->palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
