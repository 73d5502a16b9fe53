// Guided entry on the main screen: the key filter as typed, and each field's Enter reaction.
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"
#include "screentest.h"
#include "screens/lens/tmainfrm.h"

#include <QPushButton>

namespace {
// Tests the main screen's guided entry: the key filter EntryField applies while typing, and the
// reaction each spec field runs on Enter. A reaction writes its value into the summary labels,
// asks the next question through the scripted dialogs and, depending on the answer and the field,
// moves the focus on. init starts the screens without filling a lens, so the labels show the
// values converted by the show, not what a test types. Answers are scripted before the action that
// asks, and questions and titles are read back from the log afterwards. field finds a MainFrm
// child EntryField by object name, so data rows can name fields as strings.
EntryField* field(const QString& name)
{
    return child<EntryField>(MainFrm, name.toLatin1().constData());
}
} // namespace

class TestGuidedEntry : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    // retype keeps only what the filter lets through: from "-1E5+, a" only the digits survive,
    // giving 15. A second point is refused even when the selection would replace the existing one.
    void filterAsTyped()
    {
        EntryField* size = MainFrm->Ed_LensSize;
        retype(size, QStringLiteral("-1E5+, a"));
        QCOMPARE(size->text(), QStringLiteral("15"));
        retype(size, QStringLiteral("1.5"));
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("."));  // refused even though it would replace the point
        QCOMPARE(size->text(), QStringLiteral("1.5"));
        // Backspace at position 2 removes the point, turning 1.5 into 15, after which a point is
        // accepted again.
        size->setCursorPosition(2);
        QTest::keyClick(size, Qt::Key_Backspace);
        QTest::keyClicks(size, QStringLiteral("."));
        QCOMPARE(size->text(), QStringLiteral("1.5"));

        // Whole-number fields take a point too; each field looks at its own text.
        retype(MainFrm->Ed_LeftKuse, QStringLiteral("1.5"));
        // Only the first point of ".5." gets in.
        retype(MainFrm->Ed_LeftNt, QStringLiteral(".5."));
        QCOMPARE(MainFrm->Ed_LeftKuse->text(), QStringLiteral("1.5"));
        QCOMPARE(MainFrm->Ed_LeftNt->text(), QStringLiteral(".5"));
        // The filter refuses the full-width digit, so the axis keeps 150.
        QTest::sendKeyEvent(QTest::Click, MainFrm->Ed_Koujiku, Qt::Key_unknown, QStringLiteral("１"),
                            Qt::NoModifier);  // full-width digit: a non-ASCII key
        QCOMPARE(MainFrm->Ed_Koujiku->text(), QStringLiteral("150"));
        QVERIFY(screens.dialogs.log().empty());
    }

    // Each row presets the surface modes, types 7 into a field, answers yes and presses Enter,
    // then compares the labels, the single question and title, and the focus. LeftMode 4 and
    // RightMode 6 are what the aspheric choices store and RightMode 7 the spherical right; these
    // modes pick the route at the axis and at the left Nt.
    void enterReactions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("leftMode");
        QTest::addColumn<int>("rightMode");
        QTest::addColumn<QStringList>("labels");  // name=text pairs written by the reaction
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");  // empty: the focus stays

        const QString toRightAsu = QStringLiteral("レンズの右側アスを入力して下さい");
        const QString pressLeft = QStringLiteral("レンズ左側入力ボタン押して下さい");
        QTest::newRow("LensSize") << "Ed_LensSize" << 0 << 0 << QStringList{"Lb_LensSize=10.6"}
                                  << "有効径はレンズサイズより２ｍｍ以上小さくして下さい" << "大きさの精度"
                                  << "Ed_Yukoukei";
        QTest::newRow("Yukoukei") << "Ed_Yukoukei" << 0 << 0 << QStringList{"Lb_Yukoukei=18.601"}
                                  << "レンズの大きさの精度を入力して下さい" << "大きさの精度" << "Ed_LensSeido";
        // The next step is a radio choice rather than a field, so the focus stays on the tolerance
        // field.
        QTest::newRow("LensSeido") << "Ed_LensSeido" << 0 << 0 << QStringList{"Lb_LensSizeSeido=0.03"}
                                   << "レンズの形状を選択して下さい" << "レンズの形状を選択" << "Ed_LensSeido";
        QTest::newRow("Thickness") << "Ed_Thickness" << 0 << 0 << QStringList{"Lb_Thickness=2.25"}
                                   << "レンズの中心厚の精度を入力して下さい" << "レンズの中心厚の精度を入力"
                                   << "Ed_ThicknessSeido";
        QTest::newRow("ThicknessSeido") << "Ed_ThicknessSeido" << 0 << 0 << QStringList{"Lb_ThicknessSeido=0.05"}
                                        << "光軸を入力して下さい" << "光軸を入力" << "Ed_Koujiku";
        // Two rows on the axis: without a left kind the chain goes to the left アス, and with the
        // aspheric left it skips to the left PV.
        QTest::newRow("Koujiku, no left kind") << "Ed_Koujiku" << 0 << 0 << QStringList{"Lb_Koujiku=150"}
                                               << "アスを入力して下さい" << "アスを入力" << "Ed_LeftAsu";
        QTest::newRow("Koujiku, aspheric left") << "Ed_Koujiku" << 4 << 0 << QStringList{"Lb_Koujiku=150"}
                                                << "PV値±を入力して下さい" << "PV値±を入力" << "Ed_LeftPV";
        QTest::newRow("LeftAsu") << "Ed_LeftAsu" << 0 << 0 << QStringList{"Lb_Asu1=アス＝", "Lb_Asu2=1", "Lb_Asu3=本"}
                                 << "レンズ左側クセを入力して下さい" << "レンズ左側クセを入力" << "Ed_LeftKuse";
        QTest::newRow("LeftKuse") << "Ed_LeftKuse" << 0 << 0
                                  << QStringList{"Lb_Kuse1=クセ＝", "Lb_Kuse2=2", "Lb_Kuse3=本"}
                                  << "レンズ左側ニュートンを入力して下さい" << "レンズ左側ニュートンを入力"
                                  << "Ed_LeftNt";
        QTest::newRow("LeftNt, spherical right") << "Ed_LeftNt" << 0 << 7
                                                 << QStringList{"Lb_Nyuton1=ニュトン＝", "Lb_Nyuton2=2", "Lb_Nyuton3=本"}
                                                 << toRightAsu << "レンズの右側アスを入力" << "Ed_RightAsu";
        QTest::newRow("LeftNt, aspheric right") << "Ed_LeftNt" << 0 << 6 << QStringList{"Lb_Nyuton2=2"}
                                                << "レンズの右側非球面精度を入力して下さい" << "光軸を入力"
                                                << "Ed_RightPV";
        // The left PV reaction blanks the クセ labels and leaves its own field as typed, "1"
        // followed by the 7.
        QTest::newRow("LeftPV") << "Ed_LeftPV" << 4 << 0
                                << QStringList{"Lb_AsuPV=PV値±", "Lb_AsuPV2=1", "Lb_Tani=μｍ", "Lb_Kuse1=　　",
                                               "Lb_Kuse2=　　", "Lb_Kuse3=　　", "Ed_LeftPV=1"}
                                << toRightAsu << "レンズの右側アスを入力" << "Ed_RightAsu";
        QTest::newRow("RightAsu") << "Ed_RightAsu" << 0 << 0
                                  << QStringList{"Lb_Asu4=アス＝", "Lb_Asu5=1", "Lb_Asu6=本"}
                                  << "レンズの右側クセを入力して下さい" << "レンズの右側クセを入力" << "Ed_RightKuse";
        QTest::newRow("RightKuse") << "Ed_RightKuse" << 0 << 0
                                   << QStringList{"Lb_Kuse4=クセ＝", "Lb_Kuse5=2", "Lb_Kuse6=本"}
                                   << "レンズの右側ニュートンを入力して下さい" << "レンズの右側ニュートンを入力"
                                   << "Ed_RightNt";
        // The last field of each route writes its labels and asks for the left button. No field
        // follows, so the focus stays on Ed_Syamei; the right Nt reaction also writes 0 into the
        // right PV field.
        QTest::newRow("RightNt") << "Ed_RightNt" << 0 << 0
                                 << QStringList{"Lb_Nyuton4=ニュトン＝", "Lb_Nyuton5=2", "Lb_Nyuton6=本",
                                                "Ed_RightPV=0", "Lb_AsuPV5=  "}
                                 << pressLeft << "レンズ左側入力ボタンを押す" << "";
        QTest::newRow("RightPV") << "Ed_RightPV" << 0 << 6
                                 << QStringList{"Lb_AsuPV4=PV値±", "Lb_AsuPV5=1", "Lb_Tani2=μｍ", "Lb_Kuse4=　　",
                                                "Lb_Kuse5=　　", "Lb_Kuse6=　　"}
                                 << pressLeft << "レンズ左側入力ボタンを押す" << "";
    }

    // Focus starts on Ed_Syamei, which is the expected focus for rows whose chain ends.
    void enterReactions()
    {
        QFETCH(QString, field);
        QFETCH(int, leftMode);
        QFETCH(int, rightMode);
        QFETCH(QStringList, labels);
        QFETCH(QString, question);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        MainFrm->lensSpec.LeftMode = leftMode;
        MainFrm->lensSpec.RightMode = rightMode;
        MainFrm->Ed_Syamei->setFocus();
        // The shown value is the one converted at the show, not the typed text.
        QTest::keyClicks(::field(field), QStringLiteral("7"));
        screens.dialogs.yes();
        pressEnter(::field(field));
        QCOMPARE(screens.dialogs.questions(), QStringList{question});
        QCOMPARE(screens.dialogs.titles(), QStringList{title});
        // Each pair is split at the first '='. Ed_ names are fields and the others labels, and the
        // field under test also carries the typed 7.
        for (const QString& pair : labels) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString text = pair.section(QLatin1Char('='), 1);
            if (name.startsWith(QLatin1String("Ed_")))
                QCOMPARE(::field(name)->text(), text + (name == field ? QStringLiteral("7") : QString()));
            else
                QCOMPARE(labelText(MainFrm, name.toLatin1().constData()), text);
        }
        QCOMPARE(focusedIn(MainFrm), focus.isEmpty() ? MainFrm->Ed_Syamei : ::field(focus));
        QVERIFY(::field(field)->text().endsWith(QLatin1Char('7')));  // Enter itself inserts nothing
    }

    // Each reaction still does what comes before its question: the size label shows 10.6 and the
    // right PV gets 0. Nothing after a no runs, so both surface buttons stay disabled and the
    // focus stays on Ed_Syamei.
    void noAnswerStopsBeforeTheYesColumn()
    {
        MainFrm->Ed_Syamei->setFocus();
        screens.dialogs.no(3);
        pressEnter(MainFrm->Ed_LensSize);
        pressEnter(MainFrm->Ed_LeftAsu);
        pressEnter(MainFrm->Ed_RightNt);
        QVERIFY(!MainFrm->Button_LeftHyouji->isEnabled());
        QVERIFY(!MainFrm->Button_RightHyouji->isEnabled());
        QCOMPARE(labelText(MainFrm, "Lb_LensSize"), QStringLiteral("10.6"));  // written before the question
        QCOMPARE(labelText(MainFrm, "Lb_Asu2"), QStringLiteral("1"));        // caption as created
        QCOMPARE(labelText(MainFrm, "Lb_Asu1"), QStringLiteral("アス＝"));
        QCOMPARE(MainFrm->Ed_RightPV->text(), QStringLiteral("0"));        // whatever the answer
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Syamei);
    }

    // After clearing, each field holds one space: a value typed after it, or over it
    // once the program has moved the focus there, must convert.
    void clearedFieldsTakeWhatIsTyped_data()
    {
        // Without a click, the focus comes through focusTo, as when the program moves it; with a
        // click, it lands near the right end, after the space.
        QTest::addColumn<bool>("click");
        QTest::newRow("focus moved by the program") << false;
        QTest::newRow("focus by a click") << true;
    }

    // Every field is enabled first so that a disabled one can take focus and keys. A program focus
    // move lets the first key replace the space, giving "20", while a click keeps the space in
    // front, giving " 20". Both convert, so the check passes with no error. values holds one text
    // per SpecField index.
    void clearedFieldsTakeWhatIsTyped()
    {
        QFETCH(bool, click);
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        screens.dialogs.yes();
        QTest::mouseClick(MainFrm->ClearButton, Qt::LeftButton);
        const char* values[SpecFieldCount] = {"20", "18", "0.05", "5", "0.05", "150", "1",
                                              "1",  "2",  "1",    "1", "1",    "2",   "1"};
        for (int i = 0; i < SpecFieldCount; ++i) {
            EntryField* f = MainFrm->specField(static_cast<SpecField>(i));
            f->setEnabled(true);
            if (click)
                QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(f->width() - 4, f->height() / 2));
            else
                focusTo(f);
            QTest::keyClicks(f, QString::fromLatin1(values[i]));
            QCOMPARE(f->text(), (click ? QStringLiteral(" ") : QString()) + QString::fromLatin1(values[i]));
        }
        // Drops the clear question so that the error check below sees only what CheckSpec logs.
        screens.dialogs.clear();
        QVERIFY(MainFrm->CheckSpec());
        QCOMPARE(screens.dialogs.errors(), QStringList());
        QCOMPARE(MainFrm->lensSpec.LensSize, 20.0);
        QCOMPARE(MainFrm->lensSpec.LeftPV, 1);

        // The guided chain moves the focus the same way: typing replaces the value.
        screens.dialogs.yes();
        // The size reaction moves the focus to the diameter, which holds "18"; the first key
        // replaces it, giving 7 rather than 187.
        pressEnter(MainFrm->Ed_LensSize);
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Yukoukei);
        QTest::keyClicks(MainFrm->Ed_Yukoukei, QStringLiteral("7"));
        QCOMPARE(MainFrm->Ed_Yukoukei->text(), QStringLiteral("7"));
    }

    // This is the yes branch of the size reaction; noAnswerStopsBeforeTheYesColumn covers the no
    // branch.
    void lensSizeYesEnablesBothSurfaceButtons()
    {
        screens.dialogs.yes();
        pressEnter(MainFrm->Ed_LensSize);
        QVERIFY(MainFrm->Button_LeftHyouji->isEnabled());
        QVERIFY(MainFrm->Button_RightHyouji->isEnabled());
    }

    // The size label shows lensSpec, which changes only on conversion. With 12 typed it still
    // shows 10.6, and after a passing CheckSpec converts the 12 it shows 12. The diameter 10 is
    // exactly 2 below 12, and the tolerance is set so that the check accepts this size.
    void shownValueFollowsTheLastConversion()
    {
        retype(MainFrm->Ed_LensSize, QStringLiteral("12"));
        screens.dialogs.no();
        pressEnter(MainFrm->Ed_LensSize);
        QCOMPARE(labelText(MainFrm, "Lb_LensSize"), QStringLiteral("10.6"));
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("10"));
        MainFrm->Ed_LensSeido->setText(QStringLiteral("0.05"));
        QVERIFY(MainFrm->CheckSpec());
        screens.dialogs.no();
        pressEnter(MainFrm->Ed_LensSize);
        QCOMPARE(labelText(MainFrm, "Lb_LensSize"), QStringLiteral("12"));
    }

    // A fresh set of screens, so the whole route runs from the show's own question, the first in
    // the list below.
    void wholeChainFromTheShow()
    {
        // Aspheric left, spherical right: the route through PV on the left and アス on the right.
        screens.destroy();
        screens.create();
        screens.start(true);
        auto enterInFocus = [] { pressEnter(focusedIn(MainFrm)); };
        // These answer the Enters on the size, diameter and tolerance; the tolerance reaction asks
        // for the form and leaves the focus where it is.
        screens.dialogs.yes(3);
        enterInFocus();  // size → diameter
        enterInFocus();  // diameter → size tolerance
        enterInFocus();  // tolerance: choose the form
        screens.dialogs.yes();
        clickItem(MainFrm->RG_LensForm->item(0));
        screens.dialogs.no();
        // Left item 0 stores the aspheric left, so the axis later leads to the left PV; the right
        // item 1 click below then asks the thickness question and moves the focus there.
        clickItem(MainFrm->Rg_LensLeft->item(0));
        screens.dialogs.yes();
        clickItem(MainFrm->Rg_LensRight->item(1));
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Thickness);
        // Thickness, thickness tolerance, axis, left PV, then the right アス, クセ and Nt; the
        // aspheric left skips its own アス, クセ and Nt.
        screens.dialogs.yes(7);
        for (int i = 0; i < 7; ++i)
            enterInFocus();
        QCOMPARE(screens.dialogs.questions(),
                 (QStringList{
                     QStringLiteral("１０mmから９０ｍｍまでの間でレンズサイズを入力して下さい　　"),
                     QStringLiteral("有効径はレンズサイズより２ｍｍ以上小さくして下さい"),
                     QStringLiteral("レンズの大きさの精度を入力して下さい"),
                     QStringLiteral("レンズの形状を選択して下さい"),
                     QStringLiteral("レンズの左側を選択して下さい"),
                     QStringLiteral("レンズの右側を選択して下さい"),
                     QStringLiteral("レンズの中心厚を入力して下さい"),
                     QStringLiteral("レンズの中心厚の精度を入力して下さい"),
                     QStringLiteral("光軸を入力して下さい"),
                     QStringLiteral("PV値±を入力して下さい"),
                     QStringLiteral("レンズの右側アスを入力して下さい"),
                     QStringLiteral("レンズの右側クセを入力して下さい"),
                     QStringLiteral("レンズの右側ニュートンを入力して下さい"),
                     QStringLiteral("レンズ左側入力ボタン押して下さい"),
                 }));
        // The last reaction only asks for the left button, so the focus stays on the right Nt; the
        // button was enabled by the yes at the size.
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_RightNt);
        QVERIFY(MainFrm->Button_LeftHyouji->isEnabled());
    }
};

QTEST_MAIN(TestGuidedEntry)
#include "tst_guidedentry.moc"
