// The platform layer: screen show and close, radio groups, entry fields and the guard.
#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"

#include "platform/numericfilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts every run of the three Screen handlers so a test can tell which of showScreen,
// closeScreen and close reach them. With throwOnShow set, FormShow fails after counting, through
// the ConversionError that StrToFloat raises for "abc".
class ProbeScreen : public Screen {
public:
    ProbeScreen() : Screen(QStringLiteral("Probe"), QStringLiteral("試験")) {}
    int shows = 0;
    int closes = 0;
    int afterCloses = 0;
    bool throwOnShow = false;

protected:
    void FormShow() override
    {
        ++shows;
        if (throwOnShow)
            StrToFloat("abc");
    }
    void FormClose() override { ++closes; }
    void afterClose() override { ++afterCloses; }
};

} // namespace

// Each test runs against the scripted dialogs. They are installed as the application's dialogs in
// init and removed in cleanup, so whatever a guarded reaction reports lands in dialogs.errors()
// and is compared there instead of being shown.
class TestPlatform : public QObject {
    Q_OBJECT
    ScriptedDialogs dialogs;

private slots:
    void init()
    {
        dialogs.clear();
        setAppDialogs(&dialogs);
    }
    void cleanup() { setAppDialogs(nullptr); }

    // A second showScreen on a visible screen leaves shows at 1, so FormShow runs only on the step
    // from hidden to shown. closeScreen and the window's own close each run FormClose and
    // afterClose once, so the counts go to 1 and then 2.
    void showRunsTheHandlerOnlyFromHidden()
    {
        ProbeScreen screen;
        screen.showScreen();
        screen.showScreen();
        QCOMPARE(screen.shows, 1);
        screen.closeScreen();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.closes, 1);
        QCOMPARE(screen.afterCloses, 1);
        screen.showScreen();
        QCOMPARE(screen.shows, 2);
        // The window's own close box runs the same handlers.
        screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.closes, 2);
        QCOMPARE(screen.afterCloses, 2);
    }

    // showScreen does not catch a ConversionError from FormShow: it reaches the caller, and the
    // screen is visible afterwards even though its handler failed.
    void showHandlerErrorsReachTheCaller()
    {
        ProbeScreen screen;
        screen.throwOnShow = true;
        QVERIFY_THROWS_EXCEPTION(ConversionError, screen.showScreen());
        QVERIFY(screen.isVisible());
    }

    // Setting the index from code runs onClick only when it moves to a real item. -1 clears with
    // no reaction, an index past the last item is clamped to it, and anything below -1 means no
    // item.
    void radioGroupSelections()
    {
        RadioGroup group(QStringLiteral("RG_Test"), QStringLiteral("試験"),
                         {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}, 3);
        QList<int> seen;
        group.onClick = [&] { seen << group.itemIndex(); };
        QCOMPARE(group.itemIndex(), -1);

        group.setItemIndex(1);  // from code: runs the reaction
        group.setItemIndex(1);  // same item: nothing
        group.setItemIndex(-1); // clearing: nothing
        QCOMPARE(group.item(1)->isChecked(), false);
        group.setItemIndex(7);  // beyond the last item: the last item
        group.setItemIndex(-5); // below −1: none
        // There were only two reactions: to 1 itself, then to 7 clamped to index 2 of three items.
        // The repeat, the clear and -5 added nothing, and -5 left no item selected.
        QCOMPARE(seen, (QList<int>{1, 2}));
        QCOMPARE(group.itemIndex(), -1);

        group.show();
        QTest::mouseClick(group.item(0), Qt::LeftButton);  // the user's choice
        QTest::mouseClick(group.item(0), Qt::LeftButton);  // again: no change, no reaction
        QCOMPARE(seen, (QList<int>{1, 2, 0}));
        // itemIndex is also a Qt property. Reading it gives the selection, and writing it through
        // setProperty runs the same reaction as setItemIndex, adding 2.
        QCOMPARE(group.property("itemIndex").toInt(), 0);
        group.setProperty("itemIndex", 2);
        QCOMPARE(seen, (QList<int>{1, 2, 0, 2}));
    }

    // A reaction that throws stops at the throw, and its error is reported through the dialogs
    // instead of leaving the click. The selection it reacted to is kept. A later change through
    // the property is reported the same way, which makes two errors.
    void userSelectionErrorsAreReportedAndTheGroupGoesOn()
    {
        RadioGroup group(QStringLiteral("RG_Test"), QStringLiteral("試験"),
                         {QStringLiteral("一"), QStringLiteral("二")}, 2);
        int after = 0;
        group.onClick = [&] {
            // StrToInt rejects "1.5" and throws before the increment, so after counts only
            // reactions that ran to their end.
            StrToInt("1.5");
            ++after;
        };
        group.show();
        QTest::mouseClick(group.item(1), Qt::LeftButton);
        QCOMPARE(after, 0);
        QCOMPARE(group.itemIndex(), 1);  // the selection itself stays made
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("「1.5」は有効な整数値ではありません。")});
        group.setProperty("itemIndex", 0);  // the property is guarded as well
        QCOMPARE(dialogs.errors().size(), 2);
    }

    // onKeyPress gets each character the field would insert as a char by reference. Setting it to
    // 0 drops the key, and a thrown error drops it too and is reported.
    void entryFieldKeys()
    {
        EntryField field(QStringLiteral("Ed_Test"));
        QList<int> keys;
        field.onKeyPress = [&](char& key) {
            keys << key;
            if (key == 'x')
                key = 0;  // swallowed
            if (key == 'q')
                StrToFloat("q");
        };
        QTest::keyClicks(&field, QStringLiteral("1x2q"));
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClick(&field, Qt::Key_Left);  // no character: no reaction
        // Left put the caret between '1' and '2', so this Backspace deletes the '1'.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        // '1' and '2' are inserted, 'x' is zeroed and 'q' throws. Return arrives as 13, Backspace
        // as 8, and Ctrl+V as 22, the control code of V (86 - 64).
        QCOMPARE(keys, (QList<int>{'1', 'x', '2', 'q', 13, 8, 22}));
        QCOMPARE(field.text(), QStringLiteral("2"));  // q aborted, Backspace removed 1 left of the cursor
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("「q」は有効な数値ではありません。")});
    }

    // Every character the field would insert passes the reaction first, whatever the
    // modifiers; Ctrl shortcuts keep working and a paste is not screened.
    void filteredKeysWithModifiers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        const int alt = Qt::AltModifier;
        const int ctrl = Qt::ControlModifier;
        // The filter sees the same character with or without Alt: '5' is inserted, while '-' after
        // digits, '@', 'e' and a second '.' leave the text as it was.
        QTest::newRow("Alt+-") << "12" << int(Qt::Key_Minus) << "-" << alt << "12";
        QTest::newRow("Alt+5") << "12" << int(Qt::Key_5) << "5" << alt << "125";
        QTest::newRow("Ctrl+Alt+@") << "12" << int(Qt::Key_At) << "@" << (ctrl | alt) << "12";
        QTest::newRow("AltGr+e") << "12" << int(Qt::Key_E) << "e" << int(Qt::GroupSwitchModifier) << "12";
        QTest::newRow("Alt+. second point") << "1.5" << int(Qt::Key_Period) << "." << alt << "1.5";
        QTest::newRow("keypad .") << "12" << int(Qt::Key_Period) << "." << int(Qt::KeypadModifier) << "12.";
        QTest::newRow("keypad . second") << "1.2" << int(Qt::Key_Period) << "." << int(Qt::KeypadModifier)
                                         << "1.2";
        // Ctrl+V brings no character of its own, so the reaction is never asked, and the
        // clipboard's "-3e" is pasted into the empty field unscreened.
        QTest::newRow("Ctrl+V unscreened") << "" << int(Qt::Key_V) << "" << ctrl << "-3e";
        QTest::newRow("Enter") << "12" << int(Qt::Key_Return) << "\r" << 0 << "12";
    }

    // The clipboard is set before every row for the paste row. The reaction refuses whatever
    // IsNumericKeyAllowed rejects for the field's current text, and counts each Return it lets
    // through.
    void filteredKeysWithModifiers()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QGuiApplication::clipboard()->setText(QStringLiteral("-3e"));
        EntryField field(QStringLiteral("Ed_Test"), start);
        int enters = 0;
        field.onKeyPress = [&](char& k) {
            // The cast keeps a char at or above 0x80 from turning negative where char is signed.
            if (!IsNumericKeyAllowed(static_cast<unsigned char>(k), field.text().toStdString()))
                k = 0;
            else if (k == 13)
                ++enters;
        };
        field.show();
        field.setFocus();
        // end(false) puts the caret after the start text with nothing selected, so an accepted key
        // is appended rather than replacing the text.
        field.end(false);
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(&field, &press);
        QCOMPARE(field.text(), result);
        // Only the Return row counts one: Return passes the filter but inserts nothing.
        QCOMPARE(enters, key == Qt::Key_Return ? 1 : 0);
    }

    // focusTo, a move made by the program, selects the whole text, so typing 7 replaces "10.600".
    // A click near the right edge of "1" leaves the caret at the end instead, so 2 is appended,
    // giving "12".
    void programFocusSelectsTheWholeText()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new EntryField(QStringLiteral("Ed_A"), QStringLiteral("1"));
        auto* second = new EntryField(QStringLiteral("Ed_B"), QStringLiteral("10.600"));
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        focusTo(second);
        QTest::keyClicks(second, QStringLiteral("7"));
        QCOMPARE(second->text(), QStringLiteral("7"));
        // A click places the caret instead.
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(first->width() - 4, first->height() / 2));
        QTest::keyClicks(first, QStringLiteral("2"));
        QCOMPARE(first->text(), QStringLiteral("12"));
    }

    // The hooks follow the focus from control to control, not from window to window.
    void focusHooksOnlyForMovesBetweenControls()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new EntryField(QStringLiteral("Ed_A"));
        auto* second = new EntryField(QStringLiteral("Ed_B"));
        layout->addWidget(first);
        layout->addWidget(second);
        QStringList trail;
        first->onFocusGained = [&] { trail << QStringLiteral("A+"); };
        first->onFocusLost = [&] { trail << QStringLiteral("A-"); };
        second->onFocusGained = [&] { trail << QStringLiteral("B+"); };
        second->onFocusLost = [&] { trail << QStringLiteral("B-"); };
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focusTo(first);
        QCOMPARE(trail, QStringList{QStringLiteral("A+")});

        // A message box in front, then gone.
        {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("題"), QStringLiteral("問い"));
            box.show();
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
            QVERIFY(!first->hasFocus());
        }
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(first->hasFocus());
        // Another window in front, as the error screen comes.
        {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        // Neither the message box nor the other window added a mark: losing and regaining window
        // focus is no move.
        QCOMPARE(trail, QStringList{QStringLiteral("A+")});

        // To another field: the only real move.
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(trail, (QStringList{QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+")}));

        // The program moves the focus while the window is in the background: the
        // move counts once the window is back.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        first->setFocus(Qt::OtherFocusReason);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The trail now ends B-, A+: the move made in the background is counted once, its loss
        // before its gain.
        QCOMPARE(trail, (QStringList{QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"),
                                     QStringLiteral("B-"), QStringLiteral("A+")}));
    }

    // resetBackgroundColor returns to the colour read before any change, not to a fixed one.
    // Qt::red reads back as (255, 0, 0).
    void entryFieldColours()
    {
        EntryField field(QStringLiteral("Ed_Test"));
        const QColor normal = field.backgroundColor();
        field.setBackgroundColor(QColor(0, 255, 255));
        QCOMPARE(field.backgroundColor(), QColor(0, 255, 255));
        field.resetBackgroundColor();
        QCOMPARE(field.backgroundColor(), normal);
        field.setTextColor(Qt::red);
        QCOMPARE(field.textColor(), QColor(255, 0, 0));
    }

    // The error StrToFloat("") throws inside inner unwinds through outer to the one runGuarded
    // around both, so neither "inner after" nor "outer after" is recorded. It is reported once,
    // and the next runGuarded runs normally.
    void guardReportsAndStopsNestedReactions()
    {
        QStringList trail;
        auto inner = [&] {
            trail << QStringLiteral("inner");
            StrToFloat("");
            trail << QStringLiteral("inner after");
        };
        runGuarded([&] {
            trail << QStringLiteral("outer");
            inner();
            trail << QStringLiteral("outer after");
        });
        runGuarded([&] { trail << QStringLiteral("next"); });
        QCOMPARE(trail, (QStringList{QStringLiteral("outer"), QStringLiteral("inner"), QStringLiteral("next")}));
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("「」は有効な数値ではありません。")});
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
