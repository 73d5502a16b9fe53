// The platform layer: screen show and close, radio groups, entry fields and the guard.
#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"

#include <QRadioButton>
#include <QTest>

namespace {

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

    void showHandlerErrorsReachTheCaller()
    {
        ProbeScreen screen;
        screen.throwOnShow = true;
        QVERIFY_THROWS_EXCEPTION(ConversionError, screen.showScreen());
        QVERIFY(screen.isVisible());
    }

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
        QCOMPARE(seen, (QList<int>{1, 2}));
        QCOMPARE(group.itemIndex(), -1);

        group.show();
        QTest::mouseClick(group.item(0), Qt::LeftButton);  // the user's choice
        QTest::mouseClick(group.item(0), Qt::LeftButton);  // again: no change, no reaction
        QCOMPARE(seen, (QList<int>{1, 2, 0}));
        QCOMPARE(group.property("itemIndex").toInt(), 0);
        group.setProperty("itemIndex", 2);
        QCOMPARE(seen, (QList<int>{1, 2, 0, 2}));
    }

    void userSelectionErrorsAreReportedAndTheGroupGoesOn()
    {
        RadioGroup group(QStringLiteral("RG_Test"), QStringLiteral("試験"),
                         {QStringLiteral("一"), QStringLiteral("二")}, 2);
        int after = 0;
        group.onClick = [&] {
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
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(keys, (QList<int>{'1', 'x', '2', 'q', 13, 8, 22}));
        QCOMPARE(field.text(), QStringLiteral("2"));  // q aborted, Backspace removed 1 left of the cursor
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("「q」は有効な数値ではありません。")});
    }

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
