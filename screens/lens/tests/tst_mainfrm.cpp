// The main screen: layout, show sequence, radio reactions, clearing and closing.
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"
#include "platform/ui/terrorfrm.h"
#include "screentest.h"
#include "screens/lens/tmainfrm.h"

#include <QPushButton>

namespace {
// Tests MainFrm on its own: the screens and captions as created, and the show sequence that resets
// results and asks for the lens size. It also covers the radio groups' reactions, clearing, the
// customer fields and closing. init only creates the screens, so each test that needs the running
// screen starts it, most through start(). The question texts here are compared against the
// scripted dialogs' log, where each reaction's question appears in the order it was asked.
const QString LeftQ = QStringLiteral("レンズの左側を選択して下さい");
const QString RightQ = QStringLiteral("レンズの右側を選択して下さい");
const QString ThicknessQ = QStringLiteral("レンズの中心厚を入力して下さい");
const QString LensSizeQ = QStringLiteral("１０mmから９０ｍｍまでの間でレンズサイズを入力して下さい　　");

// Builds the prescription label names: per side a radius, a K and 20 A/E pairs, so 2 × (2 + 40) =
// 84 names.
QStringList prescriptionLabels()
{
    QStringList names;
    for (const char* side : {"Left", "Right"}) {
        names << QStringLiteral("Lb_%1Radius").arg(side) << QStringLiteral("Lb_%1K").arg(side);
        for (int i = 1; i <= 20; ++i)
            names << QStringLiteral("Lb_%1A%2").arg(side).arg(i) << QStringLiteral("Lb_%1E%2").arg(side).arg(i);
    }
    return names;
}
} // namespace

class TestMainFrm : public QObject {
    Q_OBJECT
    TestScreens screens;

    void start() { screens.start(false); }

private slots:
    void init() { screens.create(); }
    void cleanup() { screens.destroyChecked(); }

    // Fourteen top-level Screens must exist, none of them visible, each found by object name
    // together with its title; the literals are decoded as UTF-8 for the comparison.
    void createdWithEveryScreenHidden()
    {
        const char* names[] = {"MainFrm", "Zumen_Frm", "ErrorFrm", "Kentou_Frm", "Left_Frm", "Right_Frm",
                               "Mitsumori_Frm", "Ohara_Frm", "Schott_Frm", "Hoya_Frm", "Corning_Frm", "Graph_Frm",
                               "Hantei_Frm", "Iso_Frm"};
        const char* titles[] = {"MainFrm　Ｖｅｒｓｉｏｎ1.1", "図面", "エラー表示", "検討フォーム", "左側計算値入力画面",
                                "右側計算値入力画面", "見積りFrm", "オハラ", "SCHOTTフォーム", "HOYAフォーム",
                                "ＣＯＲＮＩＮＧフォーム", "解析グラフ", "設計の判定", "ISO 10110 の指示"};
        QMap<QString, QString> found;  // objectName → title
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Screen*>(w)) {
                found.insert(w->objectName(), w->windowTitle());
                QVERIFY(!w->isVisible());
            }
        QCOMPARE(found.size(), 14);
        for (size_t i = 0; i < std::size(names); ++i)
            QCOMPARE(found.value(QString::fromLatin1(names[i])), QString::fromUtf8(titles[i]));
    }

    // Fields hold their texts as written, before any conversion (size 10.600), while the labels
    // keep their own captions (size 45.50). A field and its label therefore need not agree until a
    // reaction writes the label.
    void initialTextsAndCaptions()
    {
        const struct {
            const char* name;
            const char* text;
        } fields[] = {
            {"Ed_LensSize", "10.600"}, {"Ed_Yukoukei", "18.601"}, {"Ed_LensSeido", "0.03"},
            {"Ed_Thickness", "2.25"}, {"Ed_ThicknessSeido", "0.05"}, {"Ed_Koujiku", "150"},
            {"Ed_LeftAsu", "1"}, {"Ed_LeftKuse", "2"}, {"Ed_LeftNt", "2"}, {"Ed_LeftPV", "1"},
            {"Ed_RightAsu", "1"}, {"Ed_RightKuse", "2"}, {"Ed_RightNt", "2"}, {"Ed_RightPV", "1"},
            {"Ed_Syamei", "㈱柚森製作所"}, {"Ed_Tantou", "ziru"}, {"Ed_Tel", "012-345-6789"},
        };
        for (const auto& f : fields)
            QCOMPARE(child<QLineEdit>(MainFrm, f.name)->text(), QString::fromUtf8(f.text));
        const struct {
            const char* name;
            const char* text;
        } labels[] = {
            {"Lbleft", "凸面"}, {"Lbright", "凸面"}, {"LbLeftAS", "非球面"}, {"LbrightAS", "球面"},
            {"Lb_LensSize", "45.50"}, {"Lb_Yukoukei", "45.50"}, {"Lb_LensSizeSeido", "0.05"}, {"Lb_Keijou", "両凸"},
            {"Lb_Thickness", "6.55"}, {"Lb_ThicknessSeido", "0.05"}, {"Lb_Koujiku", "270"},
            {"Lb_LeftLens", "非球面"}, {"Lb_LensRight", "非球面"}, {"Lb_KakudoLeft", "64.5"},
            {"Lb_KakudoRight", "64.5"}, {"Lb_Asu1", "アス＝"}, {"Lb_Kuse5", "1"}, {"Lb_Nyuton6", "本"},
            {"Lb_AsuPV", "PV値±"}, {"Lb_Tani2", "μｍ"}, {"Lb_LeftRadius", "56.235686"}, {"Lb_RightK", "-0.56896"},
            {"Lb_LeftA20", "-0.2356890587"}, {"Lb_RightE7", "12"},
        };
        for (const auto& l : labels)
            QCOMPARE(labelText(MainFrm, l.name), QString::fromUtf8(l.text));
        QCOMPARE(prescriptionLabels().size(), 84);
        for (const QString& name : prescriptionLabels())
            QVERIFY2(MainFrm->findChild<QLabel*>(name), qPrintable(name));

        const struct {
            const char* name;
            const char* caption;
            bool red;
        } buttons[] = {
            {"Button_LeftHyouji", "レンズ左側入力ボタン", true}, {"Button_RightHyouji", "レンズ右側入力ボタン", true},
            {"Button1", "図面表示", false}, {"Close_Btn", "閉じる", false}, {"ClearButton", "入力値消去", true},
            {"Kentou_Btn", "Ｘ軸移動回数表示", false},
        };
        // A red button's text is exactly 255,0,0, and every other button's text must differ from
        // it.
        for (const auto& b : buttons) {
            auto* button = child<QAbstractButton>(MainFrm, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->palette().color(QPalette::ButtonText) == QColor(255, 0, 0), b.red);
        }
        QVERIFY(!MainFrm->Kentou_Btn->isEnabled());

        QCOMPARE(MainFrm->RG_LensForm->title(), QStringLiteral("レンズの形状"));
        QCOMPARE(MainFrm->RG_LensForm->count(), 4);
        QCOMPARE(MainFrm->RG_LensForm->item(2)->text(), QStringLiteral("メニスカス"));
        QCOMPARE(MainFrm->Rg_LensRight->item(2)->text(), QStringLiteral("平面"));
        // No group has a selection yet: itemIndex is -1, read through the property system.
        for (RadioGroup* g : {MainFrm->RG_LensForm, MainFrm->Rg_LensLeft, MainFrm->Rg_LensRight})
            QCOMPARE(g->property("itemIndex").toInt(), -1);
    }

    void showSequenceResetsAndAsksForTheLensSize()
    {
        // Leftovers the show must reset: the left PV is taken again from its field, and the two
        // analysis values go back to 0.
        MainFrm->lensSpec.LeftPV = 9;
        MainFrm->analysis.LeftEndZ = 1.5;
        MainFrm->analysis.EdgeThickness = 2;
        screens.start(true);
        QVERIFY(MainFrm->isVisible());
        QCOMPARE(screens.dialogs.questions(), QStringList{LensSizeQ});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("レンズサイズ")});
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_LensSize);
        // ShowDone is set once the show has run; the radio reactions check it, as
        // reactionsDoNothingDuringTheLoad shows.
        QCOMPARE(MainFrm->ShowDone, 1);
        QVERIFY(!MainFrm->Button_LeftHyouji->isEnabled());
        QVERIFY(!MainFrm->Button_RightHyouji->isEnabled());
        QCOMPARE(labelText(MainFrm, "Lb_KakudoLeft"), QStringLiteral("0"));
        QCOMPARE(labelText(MainFrm, "Lb_KakudoRight"), QStringLiteral("0"));
        for (const QString& name : prescriptionLabels())
            QCOMPARE(MainFrm->findChild<QLabel*>(name)->text(), QStringLiteral("0"));
        // The show does not write the size label, which keeps its caption while lensSpec gets 10.6
        // from the field.
        QCOMPARE(labelText(MainFrm, "Lb_LensSize"), QStringLiteral("45.50"));
        QCOMPARE(MainFrm->analysis.LeftEndZ, 0.0);
        QCOMPARE(MainFrm->analysis.EdgeThickness, 0.0);
        // ConvertSpec ran after the quality members were zeroed.
        QCOMPARE(MainFrm->lensSpec.LensSize, 10.6);
        QCOMPARE(MainFrm->lensSpec.LeftPV, 1);
        QCOMPARE(MainFrm->lensSpec.Koujiku, 150);
    }

    void showAgainClearsSelectionsButKeepsSurfaceKinds()
    {
        start();
        // Three yes answers: the show's size question, then the form reaction and the left
        // reaction.
        screens.dialogs.yes(3);
        MainFrm->RG_LensForm->setItemIndex(0);
        MainFrm->Rg_LensLeft->setItemIndex(0);
        MainFrm->Ed_LeftPV->setEnabled(false);
        MainFrm->closeScreen();
        // One no for the second show's size question.
        screens.dialogs.no();
        MainFrm->showScreen();
        // The second show deselects all three groups but leaves LeftMode at 4 from the aspheric
        // left, and it re-enables the left PV field that was disabled by hand.
        for (RadioGroup* g : {MainFrm->RG_LensForm, MainFrm->Rg_LensLeft, MainFrm->Rg_LensRight})
            QCOMPARE(g->itemIndex(), -1);
        QCOMPARE(MainFrm->lensSpec.LeftMode, 4);
        QVERIFY(MainFrm->Ed_LeftPV->isEnabled());
        QVERIFY(!MainFrm->Ed_LeftNt->isEnabled());  // Nt keeps its state
    }

    // The axis takes whole numbers only, so 1.5 fails the show's conversion. The error is logged
    // and the size question is not asked, yet ShowDone is 1 and the screen is visible.
    void conversionErrorInTheShowSequenceSkipsTheQuestion()
    {
        MainFrm->Ed_Koujiku->setText(QStringLiteral("1.5"));
        screens.start();  // the scripted answer stays unused
        QCOMPARE(screens.dialogs.questions(), QStringList());
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「1.5」は有効な整数値ではありません。")});
        QCOMPARE(MainFrm->ShowDone, 1);
        QVERIFY(MainFrm->isVisible());
        // Drops that answer before cleanup.
        screens.dialogs.clear();
    }

    // Each form index sets the form label and both side labels. 平凸 also selects right item 2, 平面,
    // and メニスカス selects right item 1, while 両凸 and 両凹 leave the right group unselected. Only メニスカス
    // asks the thickness question, and it does so before the left one.
    void lensFormReaction_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("keijou");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("rightItem");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("両凸") << 0 << "両凸" << "凸面" << "凸面" << -1 << QStringList{LeftQ};
        QTest::newRow("平凸") << 1 << "平凸" << "凸面" << "平面" << 2 << QStringList{LeftQ};
        QTest::newRow("メニスカス") << 2 << "メニスカス" << "凸面" << "凹面" << 1 << QStringList{ThicknessQ, LeftQ};
        QTest::newRow("両凹") << 3 << "両凹" << "凹面" << "凹面" << -1 << QStringList{LeftQ};
    }

    void lensFormReaction()
    {
        QFETCH(int, index);
        QFETCH(QString, keijou);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, rightItem);
        QFETCH(QStringList, questions);
        start();
        screens.dialogs.clear();
        // Every question but the last is answered no, and the last, the left question, yes; the
        // focus then ends on the size-tolerance field.
        screens.dialogs.no(questions.size() - 1).yes();
        clickItem(MainFrm->RG_LensForm->item(index));
        QCOMPARE(MainFrm->lensSpec.LensForm, index);
        QCOMPARE(labelText(MainFrm, "Lb_Keijou"), keijou);
        QCOMPARE(labelText(MainFrm, "Lbleft"), left);
        QCOMPARE(labelText(MainFrm, "Lbright"), right);
        QCOMPARE(MainFrm->Rg_LensRight->itemIndex(), rightItem);
        QCOMPARE(screens.dialogs.questions(), questions);
        QCOMPARE(screens.dialogs.titles().last(), QStringLiteral("レンズの左側を選択"));
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_LensSeido);
    }

    // With 平凸 the form selects the flat right item, but RightMode stays 0 and the right labels and
    // the PV field keep their state.
    void planoConvexLeavesTheRightSideAlone()
    {
        start();
        screens.dialogs.no();
        MainFrm->RG_LensForm->setItemIndex(1);
        QCOMPARE(MainFrm->Rg_LensRight->itemIndex(), 2);
        QCOMPARE(MainFrm->lensSpec.RightMode, 0);
        QCOMPARE(labelText(MainFrm, "Lb_LensRight"), QStringLiteral("非球面"));
        QCOMPARE(labelText(MainFrm, "LbrightAS"), QStringLiteral("球面"));
        QCOMPARE(MainFrm->Ed_RightPV->isEnabled(), true);

        // The left kind then marks the right side flat and goes straight to the thickness.
        screens.dialogs.clear();
        // Yes to the thickness question; RightMode stays 0 throughout.
        screens.dialogs.yes();
        MainFrm->Rg_LensLeft->setItemIndex(1);
        QCOMPARE(labelText(MainFrm, "Lb_LensRight"), QStringLiteral("平面"));
        QCOMPARE(labelText(MainFrm, "LbrightAS"), QStringLiteral("平面"));
        QCOMPARE(screens.dialogs.questions(), QStringList{ThicknessQ});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("レンズの中心厚を選択")});
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Thickness);
        QCOMPARE(MainFrm->lensSpec.RightMode, 0);
    }

    // Aspheric left sets LeftMode 4, sets the left アス, クセ and Nt to 0 and disables them, and
    // blanks their labels. The right side's labels are untouched, and the right question is asked.
    void leftKindReaction()
    {
        start();
        screens.dialogs.clear();
        screens.dialogs.yes();
        // The reaction overwrites this 3 with 0.
        MainFrm->Ed_LeftAsu->setText(QStringLiteral("3"));
        clickItem(MainFrm->Rg_LensLeft->item(0));
        QCOMPARE(MainFrm->lensSpec.LeftMode, 4);
        QCOMPARE(labelText(MainFrm, "Lb_LeftLens"), QStringLiteral("非球面"));
        QCOMPARE(labelText(MainFrm, "LbLeftAS"), QStringLiteral("非球面"));
        for (EntryField* f : {MainFrm->Ed_LeftAsu, MainFrm->Ed_LeftKuse, MainFrm->Ed_LeftNt}) {
            QCOMPARE(f->text(), QStringLiteral("0"));
            QVERIFY(!f->isEnabled());
        }
        QVERIFY(MainFrm->Ed_LeftPV->isEnabled());
        for (const char* name : {"Lb_Asu1", "Lb_Asu2", "Lb_Asu3", "Lb_Kuse1", "Lb_Kuse2", "Lb_Kuse3", "Lb_Nyuton1",
                                 "Lb_Nyuton2", "Lb_Nyuton3"})
            QCOMPARE(labelText(MainFrm, name), QStringLiteral("  "));
        QCOMPARE(labelText(MainFrm, "Lb_Asu4"), QStringLiteral("アス＝"));
        QCOMPARE(screens.dialogs.questions(), QStringList{RightQ});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("レンズの右側を選択")});

        // Spherical afterwards: the fields come back enabled, still "0"; the PV row is blanked.
        screens.dialogs.no();
        clickItem(MainFrm->Rg_LensLeft->item(1));
        QCOMPARE(MainFrm->lensSpec.LeftMode, 5);
        QCOMPARE(labelText(MainFrm, "LbLeftAS"), QStringLiteral("球面"));
        QVERIFY(MainFrm->Ed_LeftAsu->isEnabled());
        QCOMPARE(MainFrm->Ed_LeftAsu->text(), QStringLiteral("0"));
        QVERIFY(!MainFrm->Ed_LeftPV->isEnabled());
        for (const char* name : {"Lb_AsuPV", "Lb_AsuPV2", "Lb_Tani"})
            QCOMPARE(labelText(MainFrm, name), QStringLiteral("  "));
        QCOMPARE(labelText(MainFrm, "Lb_AsuPV4"), QStringLiteral("PV値±"));
    }

    void rightKindReaction()
    {
        start();
        screens.dialogs.clear();
        // The form is chosen first, with a no, so that the right reaction runs with a form other
        // than 平凸.
        screens.dialogs.no();
        MainFrm->RG_LensForm->setItemIndex(0);
        screens.dialogs.yes();
        clickItem(MainFrm->Rg_LensRight->item(0));
        // Aspheric right sets RightMode 6, disables Nt and blanks its label, and zeroes クセ; the
        // yes moves the focus to the thickness.
        QCOMPARE(MainFrm->lensSpec.RightMode, 6);
        QCOMPARE(labelText(MainFrm, "Lb_LensRight"), QStringLiteral("非球面"));
        QCOMPARE(labelText(MainFrm, "LbrightAS"), QStringLiteral("非球面"));
        QVERIFY(!MainFrm->Ed_RightNt->isEnabled());
        QCOMPARE(MainFrm->Ed_RightKuse->text(), QStringLiteral("0"));
        QCOMPARE(labelText(MainFrm, "Lb_Nyuton6"), QStringLiteral("  "));
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Thickness);

        // 平面 with a form other than 平凸 behaves as 球面.
        screens.dialogs.no();
        clickItem(MainFrm->Rg_LensRight->item(2));
        QCOMPARE(MainFrm->lensSpec.RightMode, 7);
        QCOMPARE(labelText(MainFrm, "Lb_LensRight"), QStringLiteral("球面"));
        QCOMPARE(labelText(MainFrm, "LbrightAS"), QStringLiteral("球面"));
        QVERIFY(MainFrm->Ed_RightNt->isEnabled());
        QVERIFY(!MainFrm->Ed_RightPV->isEnabled());
        QCOMPARE(labelText(MainFrm, "Lb_Tani2"), QStringLiteral("  "));
        // The form's left question comes first, then one thickness question per right choice,
        // whatever the answer.
        QCOMPARE(screens.dialogs.questions(),
                 (QStringList{LeftQ, ThicknessQ, ThicknessQ}));
    }

    // With ShowDone at 0, as while loading, setting the groups changes neither lensSpec nor any
    // label and asks nothing.
    void reactionsDoNothingDuringTheLoad()
    {
        MainFrm->ShowDone = 0;
        MainFrm->RG_LensForm->setItemIndex(2);
        MainFrm->Rg_LensLeft->setItemIndex(0);
        MainFrm->Rg_LensRight->setItemIndex(0);
        QCOMPARE(MainFrm->lensSpec.LensForm, 0);
        QCOMPARE(MainFrm->lensSpec.LeftMode, 0);
        QCOMPARE(MainFrm->lensSpec.RightMode, 0);
        QCOMPARE(labelText(MainFrm, "Lb_Keijou"), QStringLiteral("両凸"));
        QVERIFY(screens.dialogs.log().empty());
    }

    void clearingLeavesOneSpaceAndTouchesNothingElse()
    {
        start();
        screens.dialogs.clear();
        // Two no answers, for the form reaction and the left reaction.
        screens.dialogs.no(2);
        MainFrm->RG_LensForm->setItemIndex(0);
        MainFrm->Rg_LensLeft->setItemIndex(0);
        // Copied before clearing, to show that lensSpec is left unchanged.
        const LensSpec before = MainFrm->lensSpec;

        // A no to the clear question changes nothing.
        screens.dialogs.no();
        QTest::mouseClick(MainFrm->ClearButton, Qt::LeftButton);
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("10.600"));

        // A yes leaves one space in each spec field and deselects the groups. lensSpec, the left
        // mode, the disabled left Nt, the customer fields and the labels keep their values.
        screens.dialogs.yes();
        QTest::mouseClick(MainFrm->ClearButton, Qt::LeftButton);
        QCOMPARE(screens.dialogs.questions().last(), QStringLiteral("全ての入力値を消去しますか？"));
        QCOMPARE(screens.dialogs.titles().last(), QStringLiteral("入力値消去"));
        for (int i = 0; i < SpecFieldCount; ++i)
            QCOMPARE(MainFrm->specField(static_cast<SpecField>(i))->text(), QStringLiteral(" "));
        for (RadioGroup* g : {MainFrm->RG_LensForm, MainFrm->Rg_LensLeft, MainFrm->Rg_LensRight})
            QCOMPARE(g->itemIndex(), -1);
        QCOMPARE(MainFrm->lensSpec.LensSize, before.LensSize);
        QCOMPARE(MainFrm->lensSpec.LeftMode, 4);
        QVERIFY(!MainFrm->Ed_LeftNt->isEnabled());
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱柚森製作所"));
        QCOMPARE(labelText(MainFrm, "Lb_Keijou"), QStringLiteral("両凸"));
    }

    // Customer fields turn cyan on focus and back on leaving, and they take any text without the
    // spec fields' filter. Enter cycles through Syamei, Tantou and Tel and back to Syamei.
    // Ed_Tel's colour is read while it is unfocused, as the normal one.
    void customerFieldsFocusColourAndEnter()
    {
        start();
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        const QColor normal = MainFrm->Ed_Tel->backgroundColor();
        MainFrm->Ed_Syamei->setFocus();
        QCOMPARE(MainFrm->Ed_Syamei->backgroundColor(), QColor(0, 255, 255));
        QTest::keyClicks(MainFrm->Ed_Syamei, QStringLiteral("-x "));
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱柚森製作所-x "));
        pressEnter(MainFrm->Ed_Syamei);
        QCOMPARE(QApplication::focusWidget(), MainFrm->Ed_Tantou);
        QCOMPARE(MainFrm->Ed_Syamei->backgroundColor(), normal);
        QCOMPARE(MainFrm->Ed_Tantou->backgroundColor(), QColor(0, 255, 255));
        pressEnter(MainFrm->Ed_Tantou);
        QCOMPARE(QApplication::focusWidget(), MainFrm->Ed_Tel);
        pressEnter(MainFrm->Ed_Tel);
        QCOMPARE(QApplication::focusWidget(), MainFrm->Ed_Syamei);
    }

    // The error screen coming to the front is no focus move on the main screen.
    void customerFieldKeepsItsColourBehindTheErrorScreen()
    {
        // The cyan stays while the error screen is active and when the main screen returns. It
        // moves only on a real focus change, the click on Ed_Tel.
        start();
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        const QColor normal = MainFrm->Ed_Tel->backgroundColor();
        focusTo(MainFrm->Ed_Tantou);
        ShowError(QStringLiteral("　試験"));
        QVERIFY(QTest::qWaitForWindowActive(ErrorFrm));
        QCOMPARE(MainFrm->Ed_Tantou->backgroundColor(), QColor(0, 255, 255));
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        QCOMPARE(MainFrm->Ed_Tantou->backgroundColor(), QColor(0, 255, 255));
        QTest::mouseClick(MainFrm->Ed_Tel, Qt::LeftButton);
        QCOMPARE(MainFrm->Ed_Tantou->backgroundColor(), normal);
        QCOMPARE(MainFrm->Ed_Tel->backgroundColor(), QColor(0, 255, 255));
    }

    // A no keeps the screen open and ended at 0; a yes hides the screen and ends the program once,
    // even with the error screen open.
    void closeButtonAsksFirst()
    {
        start();
        screens.dialogs.clear();
        screens.dialogs.no();
        QTest::mouseClick(MainFrm->Close_Btn, Qt::LeftButton);
        QVERIFY(MainFrm->isVisible());
        QCOMPARE(screens.ended, 0);
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("「シラヴォクス」を終了しますか?")});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("終了通知")});

        screens.dialogs.yes();
        ShowError(QStringLiteral("　開いたまま"));
        QTest::mouseClick(MainFrm->Close_Btn, Qt::LeftButton);
        QVERIFY(!MainFrm->isVisible());
        QCOMPARE(screens.ended, 1);
    }

    // Closing the window directly ends the program and asks nothing.
    void closeBoxEndsWithoutAQuestion()
    {
        start();
        screens.dialogs.clear();
        MainFrm->close();
        QVERIFY(!MainFrm->isVisible());
        QCOMPARE(screens.ended, 1);
        QVERIFY(screens.dialogs.log().empty());
    }

    // A conversion error from the drawing button is logged and the program goes on. Once the
    // fields are corrected, the next click converts the size to 20 and logs no second error.
    void aConversionErrorLeavesTheProgramRunning()
    {
        start();
        screens.dialogs.clear();
        MainFrm->Ed_LensSize->setText(QStringLiteral("1e"));
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「1e」は有効な数値ではありません。")});
        MainFrm->Ed_LensSize->setText(QStringLiteral("20"));
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("10"));
        MainFrm->Ed_LensSeido->setText(QStringLiteral("0.05"));
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QCOMPARE(screens.dialogs.errors().size(), 1);
        QCOMPARE(MainFrm->lensSpec.LensSize, 20.0);
    }

    // Destroying the set resets the MainFrm global to null; a second create and start in the same
    // process shows the screen again.
    void twoScreenSetsInOneProcess()
    {
        screens.destroy();
        QVERIFY(MainFrm == nullptr);
        screens.create();
        start();
        QVERIFY(MainFrm->isVisible());
    }
};

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
