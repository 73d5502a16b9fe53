// The surface entry screens: correction selection, clearing, Enter navigation, show and finish.
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screentest.h"
#include "screens/lens/tmainfrm.h"
#include "screens/surface/tkentou_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// Collects the A and E texts of every other term from first up to 20 as A,E pairs: first 1 gives
// terms 1, 3, …, 19 and first 2 gives 2, …, 20, so ten pairs or twenty strings.
QStringList termTexts(TSurfaceFrm* screen, int first)
{
    QStringList texts;
    for (int i = first; i <= 20; i += 2)
        texts << screen->EdA[static_cast<size_t>(i)]->text() << screen->EdE[static_cast<size_t>(i)]->text();
    return texts;
}

// Twenty "0" texts, which is what termTexts returns for one parity once its ten terms have been
// zeroed.
const QStringList TenZeroPairs = QStringList(20, QStringLiteral("0"));

// A sphere of radius 50 on a 20 mm 両凸 lens, 5 mm thick, typed into the screen.
void typeSphere(TSurfaceFrm* screen)
{
    // Sets the lens spec directly rather than through the main screen's fields, so no spec check
    // runs; choice 0 of the correction group is the none row of the selection table below.
    MainFrm->lensSpec.LensSize = 20;
    MainFrm->lensSpec.LensForm = 0;
    MainFrm->lensSpec.Thickness = 5;
    screen->EdRadius->setText(QStringLiteral("50"));
    screen->EdK->setText(QStringLiteral("0"));
    screen->RgHosei->setItemIndex(0);
}

// Reads the message label of the shared error screen.
QString errorText()
{
    return ErrorFrm->Lb_Error->text();
}

} // namespace

// Each test runs between init's createStarted and cleanup's destroyChecked on the shared
// TestScreens.
class TestSurfaceFrm : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    // Checks both surface screens as created: captions, the preset text of every field, a
    // correction group with no choice, and the finish and clear buttons. The two screens name
    // their finish buttons differently.
    void layoutAsCreated()
    {
        for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
            const bool left = screen == Left_Frm;
            const QString s = left ? QStringLiteral("Left") : QStringLiteral("Right");
            QCOMPARE(screen->windowTitle(), left ? QStringLiteral("左側計算値入力画面") : QStringLiteral("右側計算値入力画面"));
            // The object name is built from the side prefix, e.g. Ed_LeftRadius or Ed_RightRadius.
            QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("Ed_%1Radius").arg(s))->text(), QStringLiteral("55.235668"));
            QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("Ed_%1K").arg(s))->text(), QStringLiteral("-0.15855025"));
            QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("Lb_%1Z").arg(s))->text(), QStringLiteral("3.25678"));
            for (int i = 1; i <= 20; ++i) {
                QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("Ed_%1A%2").arg(s).arg(i))->text(),
                         QStringLiteral("-0.1585502565845"));
                QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("Ed_%1E%2").arg(s).arg(i))->text(), QStringLiteral("2"));
            }
            auto* hosei = screen->findChild<RadioGroup*>(QStringLiteral("Rg_%1Hosei").arg(s));
            QCOMPARE(hosei->title(), QStringLiteral("補正項選択"));
            QCOMPARE(hosei->item(3)->text(), QStringLiteral("その他"));
            QCOMPARE(hosei->itemIndex(), -1);
            QCOMPARE(screen->findChild<QGroupBox*>(QStringLiteral("Hosei_Kisuu"))->title(), QStringLiteral("奇数項"));
            QCOMPARE(screen->findChild<QGroupBox*>(QStringLiteral("Hosei_Guusu"))->title(), QStringLiteral("偶数項"));
            QVERIFY(screen->findChild<QGroupBox*>(QStringLiteral("AspPanel")));
            auto* end = screen->findChild<QPushButton*>(left ? QStringLiteral("LeftLensEnd_Btn") : QStringLiteral("Button1"));
            QCOMPARE(end->text(), QStringLiteral("入力完了"));
            QVERIFY(end->font().bold());
            QCOMPARE(end->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
            QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("%1ClearButton").arg(s))->text(),
                     QStringLiteral("入力値消去"));
        }
        // The field arrays are indexed from 1, so entry 7 is the field named with 7, and 20 is a
        // valid index.
        QCOMPARE(Left_Frm->Ed_LeftA[7]->objectName(), QStringLiteral("Ed_LeftA7"));
        QCOMPARE(Right_Frm->Ed_RightE[20]->objectName(), QStringLiteral("Ed_RightE20"));
    }

    // Each row pairs a correction choice with the term groups it leaves enabled: 0 none, 1 even
    // only, 2 odd only, 3 both.
    void correctionSelection_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("oddEnabled");
        QTest::addColumn<bool>("evenEnabled");
        QTest::newRow("なし") << 0 << false << false;
        QTest::newRow("偶数のみ") << 1 << false << true;
        QTest::newRow("奇数のみ") << 2 << true << false;
        QTest::newRow("その他") << 3 << true << true;
    }

    // The typed texts are taken before the click. A disabled parity must come back as twenty zeros
    // and an enabled one unchanged, and the choice is copied into prescription.Hosei; e.g. index 1
    // keeps the even texts and zeros the odd ones.
    void correctionSelection()
    {
        QFETCH(int, index);
        QFETCH(bool, oddEnabled);
        QFETCH(bool, evenEnabled);
        const QStringList typedOdd = termTexts(Left_Frm, 1);
        const QStringList typedEven = termTexts(Left_Frm, 2);
        Left_Frm->show();
        clickItem(Left_Frm->Rg_LeftHosei->item(index));
        QCOMPARE(Left_Frm->prescription.Hosei, index);
        QCOMPARE(Left_Frm->Hosei_Kisuu->isEnabled(), oddEnabled);
        QCOMPARE(Left_Frm->Hosei_Guusu->isEnabled(), evenEnabled);
        QCOMPARE(termTexts(Left_Frm, 1), oddEnabled ? typedOdd : TenZeroPairs);
        QCOMPARE(termTexts(Left_Frm, 2), evenEnabled ? typedEven : TenZeroPairs);
    }

    // Choosing odd only zeros the even terms; switching on to その他 enables them again but does not
    // bring back their earlier texts. setItemIndex alone triggers this handling.
    void otherAfterOddOnlyRestoresNothing()
    {
        Left_Frm->Rg_LeftHosei->setItemIndex(2);
        Left_Frm->Rg_LeftHosei->setItemIndex(3);
        QVERIFY(Left_Frm->Hosei_Guusu->isEnabled());
        QCOMPARE(termTexts(Left_Frm, 2), TenZeroPairs);
    }

    // The clear button zeros the radius, K and all forty term fields, leaves the choice at 3, and
    // raises no dialog.
    void clearButtonKeepsTheSelection()
    {
        Left_Frm->Rg_LeftHosei->setItemIndex(3);
        Left_Frm->show();
        QTest::mouseClick(Left_Frm->LeftClearButton, Qt::LeftButton);
        QCOMPARE(termTexts(Left_Frm, 1) + termTexts(Left_Frm, 2), QStringList(40, QStringLiteral("0")));
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("0"));
        QCOMPARE(Left_Frm->Ed_LeftK->text(), QStringLiteral("0"));
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), 3);
        QVERIFY(screens.dialogs.log().empty());
    }

    // Each row gives the correction choice in the record, the field where Enter is pressed, and
    // the field that should then hold the focus.
    void enterNavigation_data()
    {
        QTest::addColumn<int>("hosei");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");  // empty: the focus stays
        // With odd only, Enter in an E field skips to the next odd term (E1 to A3, E17 to A19) and
        // E19 goes back to the radius; with その他 it steps one term (E1 to A2); E1 under even only,
        // E2 under odd only and E19 under none keep the focus, while E20 goes to the radius under
        // both none and その他.
        const struct {
            int hosei;
            const char* from;
            const char* to;
        } rows[] = {
            {0, "Ed_LeftK", "Ed_LeftRadius"}, {1, "Ed_LeftK", "Ed_LeftA2"}, {2, "Ed_LeftK", "Ed_LeftA1"},
            {3, "Ed_LeftK", "Ed_LeftA1"},     {-1, "Ed_LeftK", ""},          {0, "Ed_LeftRadius", "Ed_LeftK"},
            {1, "Ed_LeftA5", "Ed_LeftE5"},    {2, "Ed_LeftE1", "Ed_LeftA3"}, {3, "Ed_LeftE1", "Ed_LeftA2"},
            {1, "Ed_LeftE1", ""},             {2, "Ed_LeftE17", "Ed_LeftA19"}, {1, "Ed_LeftE2", "Ed_LeftA4"},
            {3, "Ed_LeftE2", "Ed_LeftA3"},    {2, "Ed_LeftE2", ""},          {1, "Ed_LeftE18", "Ed_LeftA20"},
            {2, "Ed_LeftE19", "Ed_LeftRadius"}, {3, "Ed_LeftE19", "Ed_LeftA20"}, {0, "Ed_LeftE19", ""},
            {0, "Ed_LeftE20", "Ed_LeftRadius"}, {3, "Ed_LeftE20", "Ed_LeftRadius"},
        };
        // Row names read like "Ed_LeftK, Hosei 0".
        for (const auto& r : rows)
            QTest::addRow("%s, Hosei %d", r.from, r.hosei) << r.hosei << r.from << r.to;
    }

    void enterNavigation()
    {
        QFETCH(int, hosei);
        QFETCH(QString, from);
        QFETCH(QString, to);
        Left_Frm->show();
        // The record decides, not the radio group.
        Left_Frm->prescription.Hosei = hosei;
        // E10 holds the focus beforehand, so a row with an empty target expects it still there
        // after Enter.
        Left_Frm->Ed_LeftE[10]->setFocus();
        auto* field = Left_Frm->findChild<EntryField*>(from);
        QTest::keyClicks(field, QStringLiteral("x"));  // no filter here
        // Confirms the typed key reached the field before Enter is pressed.
        QVERIFY(field->text().endsWith(QLatin1Char('x')));
        pressEnter(field);
        QWidget* expected = to.isEmpty() ? static_cast<QWidget*>(Left_Frm->Ed_LeftE[10])
                                         : Left_Frm->findChild<QWidget*>(to);
        QCOMPARE(focusedIn(Left_Frm), expected);
    }

    // With LeftMode 5 and RightMode 7, Enter in the radius sets K to 0, moves the choice from 3 to
    // none, zeros all forty terms and disables the odd group, on both screens.
    void enterInTheRadiusOfASphericalSurface()
    {
        MainFrm->lensSpec.LeftMode = 5;
        MainFrm->lensSpec.RightMode = 7;
        for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
            screen->show();
            screen->RgHosei->setItemIndex(3);
            screen->EdRadius->setFocus();
            pressEnter(screen->EdRadius);
            QCOMPARE(screen->EdK->text(), QStringLiteral("0"));
            QCOMPARE(screen->RgHosei->itemIndex(), 0);
            QCOMPARE(termTexts(screen, 1) + termTexts(screen, 2), QStringList(40, QStringLiteral("0")));
            QVERIFY(!screen->Hosei_Kisuu->isEnabled());
            // The left keeps the focus in the radius; the right moves on to K.
            QCOMPARE(focusedIn(screen), screen == Left_Frm ? screen->EdRadius : screen->EdK);
        }
    }

    // With LeftMode 4, the show enables the surface panel, drops the choice to -1, reports the
    // missing correction choice and leaves both term groups enabled.
    void showOfAnAsphericSurfaceAwaitsTheSelection()
    {
        MainFrm->lensSpec.LeftMode = 4;
        MainFrm->lensSpec.LensSize = 20;
        Left_Frm->Rg_LeftHosei->setItemIndex(0);
        Left_Frm->AspPanel->setEnabled(false);
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("50"));
        Left_Frm->showScreen();
        QVERIFY(Left_Frm->AspPanel->isEnabled());
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), -1);
        QCOMPARE(errorText(), QStringLiteral("　補正項選択が選択されてません。"));
        // The texts were not read, so the rim sag is that of the record (all zero: radius 0).
        QCOMPARE(Left_Frm->Lb_LeftZ->text(), QStringLiteral("NAN"));
        QVERIFY(Left_Frm->Hosei_Kisuu->isEnabled());
        QVERIFY(Left_Frm->Hosei_Guusu->isEnabled());
    }

    // With LeftMode 5 and a stored choice of 0, the show disables the surface panel, selects none
    // from the store and raises no error. The sag 1.0102 matches a radius-50 sphere at height 10:
    // 50 − √2400 ≈ 1.0102.
    void showOfASphericalSurfaceSelectsNoneAndShowsTheRimSag()
    {
        MainFrm->lensSpec.LeftMode = 5;
        MainFrm->lensSpec.LensSize = 20;
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("50"));
        Left_Frm->Ed_LeftK->setText(QStringLiteral("0"));
        // The show loads the store, so the seeded value is the choice it finds.
        seedStore({{"Left_Frm->RgLeftHosei", "0"}});
        Left_Frm->showScreen();
        QVERIFY(!Left_Frm->AspPanel->isEnabled());
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), 0);
        // Enabled again after the selection (inside the disabled surface panel).
        QVERIFY(Left_Frm->Hosei_Kisuu->isEnabledTo(Left_Frm->AspPanel));
        QVERIFY(Left_Frm->Hosei_Guusu->isEnabledTo(Left_Frm->AspPanel));
        QCOMPARE(Left_Frm->Lb_LeftZ->text(), QStringLiteral("1.0102"));
        QVERIFY(!ErrorFrm->isVisible());
    }

    // With LensForm 1 the right screen's show reports the 平凸 message, keeps the panel disabled and
    // leaves the sag label at its preset 3.25678.
    void rightScreenOfAPlanoConvexLens()
    {
        MainFrm->lensSpec.LensForm = 1;
        MainFrm->lensSpec.RightMode = 6;
        Right_Frm->AspPanel->setEnabled(false);
        seedStore({{"Right_Frm->RgRightHosei", "0"}});
        Right_Frm->showScreen();
        QCOMPARE(errorText(), QStringLiteral("　平凸を選択しています。"));
        QVERIFY(!Right_Frm->AspPanel->isEnabled());
        QCOMPARE(Right_Frm->Lb_RightZ->text(), QStringLiteral("3.25678"));
    }

    // RightMode 7 takes the stored choice of none but does not enable a panel that was disabled
    // before the show.
    void rightShowOfASphericalSurfaceKeepsThePanelState()
    {
        MainFrm->lensSpec.RightMode = 7;
        Right_Frm->AspPanel->setEnabled(false);
        seedStore({{"Right_Frm->RgRightHosei", "0"}});
        Right_Frm->showScreen();
        QCOMPARE(Right_Frm->Rg_RightHosei->itemIndex(), 0);
        QVERIFY(!Right_Frm->AspPanel->isEnabled());
    }

    // Both records start at Hosei -1, the no-choice state, so Enter in K leaves the focus on E10,
    // as in the -1 row of the navigation table.
    void correctionRecordStartsWithNoChoice()
    {
        QCOMPARE(Left_Frm->prescription.Hosei, -1);
        QCOMPARE(Right_Frm->prescription.Hosei, -1);
        Left_Frm->show();
        Left_Frm->Ed_LeftE[10]->setFocus();
        pressEnter(Left_Frm->Ed_LeftK);
        QCOMPARE(focusedIn(Left_Frm), Left_Frm->Ed_LeftE[10]);
    }

    // A size that failed the check stays in LensSpec; finishing an open screen with it
    // would walk for minutes.
    void finishRefusesAnUncheckedLensSize()
    {
        typeSphere(Left_Frm);
        Left_Frm->show();
        // A million reaches LensSpec even though CheckSpec returns false, so the finish has to
        // refuse it by its own check.
        MainFrm->Ed_LensSize->setText(QStringLiteral("1000000"));
        QVERIFY(!MainFrm->CheckSpec());
        QCOMPARE(MainFrm->lensSpec.LensSize, 1e6);
        // Hidden first, so visibility after the click proves the finish raised a new error.
        ErrorFrm->hide();
        QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
        QVERIFY(ErrorFrm->isVisible());
        QCOMPARE(errorText(), QStringLiteral("　レンズの大きさは１０から１００の間です"));
        QVERIFY(Left_Frm->isVisible());
        // The refusal comes before any label, profile or analysis side is written, so they keep
        // the started screens' values.
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("0"));  // nothing written
        QCOMPARE(MainFrm->LeftProfile.Count, 0);
        QCOMPARE(MainFrm->analysis.AnalysisSide, 0);
    }

    // A sphere of radius 50 on a 20 mm lens: the finish hides the screen, publishes radius, K and
    // terms to the main screen's left labels only, and analyses the left side (AnalysisSide 1).
    void finishAnalysesTheSurfaceAndCloses()
    {
        typeSphere(Left_Frm);
        Left_Frm->show();
        QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
        QVERIFY(!Left_Frm->isVisible());
        QVERIFY(!ErrorFrm->isVisible());
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("50"));
        QCOMPARE(MainFrm->Lb_LeftK->text(), QStringLiteral("0"));
        QCOMPARE(MainFrm->Lb_LeftA[1]->text(), QStringLiteral("0"));
        QCOMPARE(MainFrm->Lb_RightRadius->text(), QStringLiteral("0"));  // still as the show left it
        QCOMPARE(Left_Frm->Lb_LeftZ->text(), QStringLiteral("1.0102"));
        QCOMPARE(MainFrm->Lb_KakudoLeft->text(), QStringLiteral("11.5"));
        // 115 × 0.1 is the double that the label's 11.5 stands for.
        QCOMPARE(Zumen_Frm->LeftFinalAngle, 115 * 0.1);
        QCOMPARE(Zumen_Frm->LeftInflection, 0);
        QCOMPARE(MainFrm->analysis.AnalysisSide, 1);
        // Edge thickness is the thickness 5 minus the rim Z, cut to four decimals: a rim Z of
        // 1.01021 gives 3.98979 × 10000 = 39897.9, truncated to 39897, times 0.0001, 3.9897.
        QCOMPARE(MainFrm->analysis.EdgeThickness,
                 static_cast<int32_t>((5 - MainFrm->analysis.LeftEndZ) * 10000) * 0.0001);
        QCOMPARE(Kentou_Frm->Lb_Henkyoku->text(), QStringLiteral("偏曲点はありません。"));
        QCOMPARE(Kentou_Frm->Lb_ok->text(), QStringLiteral("ＯＫ！"));
        // The left band counts over bands 1 to 50 must add up to the profile's point count, with
        // every band from 12 on empty.
        int total = 0;
        for (int k = 1; k <= 50; ++k)
            total += Kentou_Frm->Lb_Left[static_cast<size_t>(k)]->text().toInt();
        QVERIFY(total > 0);
        QCOMPARE(total, MainFrm->LeftProfile.Count);
        for (int k = 12; k <= 50; ++k)
            QCOMPARE(Kentou_Frm->Lb_Left[static_cast<size_t>(k)]->text(), QStringLiteral("0"));
        QCOMPARE(Kentou_Frm->Lb_Right[1]->text(), QStringLiteral("2200"));
        QVERIFY(!Kentou_Frm->isVisible());
    }

    // Finishes the left, then a right surface with an even-only term A4 = -3, E4 = 5 on a 40 mm
    // lens. The right run changes only the right's results, so the left's band 3 and its
    // no-inflection text stay as they were.
    void rightRunLeavesTheLeftResults()
    {
        typeSphere(Left_Frm);
        Left_Frm->LeftLensEnd_BtnClick();
        const QString leftBand = Kentou_Frm->Lb_Left[3]->text();
        // A right surface with an inflection point: the angle falls beyond about 8.5 mm.
        typeSphere(Right_Frm);
        MainFrm->lensSpec.LensSize = 40;
        Right_Frm->Ed_RightRadius->setText(QStringLiteral("40"));
        Right_Frm->RgHosei->setItemIndex(1);
        Right_Frm->Ed_RightA[4]->setText(QStringLiteral("-3"));
        Right_Frm->Ed_RightE[4]->setText(QStringLiteral("5"));
        Right_Frm->show();
        Right_Frm->Button1Click();
        QVERIFY(!Right_Frm->isVisible());
        QCOMPARE(Kentou_Frm->Lb_Left[3]->text(), leftBand);
        QCOMPARE(Kentou_Frm->Lb_Henkyoku->text(), QStringLiteral("偏曲点はありません。"));
        QCOMPARE(Kentou_Frm->Lb_HenkyokuRight->text(), QStringLiteral("偏曲点あり。"));
        // The right's inflection height appears in Lb_okRight and must lie between 5 and 15.
        const double height = Kentou_Frm->Lb_okRight->text().toDouble();
        QVERIFY(height > 5 && height < 15);
        QCOMPARE(Zumen_Frm->RightInflection, 1);
        QCOMPARE(MainFrm->Lb_RightA[4]->text(), QStringLiteral("-3"));
        QCOMPARE(MainFrm->Lb_RightE[4]->text(), QStringLiteral("5"));
        // The main label shows the right angle in QString::number's default format, matching the
        // value the drawing screen stores.
        QCOMPARE(MainFrm->Lb_KakudoRight->text(), QString::number(Zumen_Frm->RightFinalAngle));
    }

    // For side 1 the height is truncated to one decimal in Lb_ok (12.3456 gives 12.3, 0.0001 gives
    // 0), while the right's label keeps ＯＫ！.
    void inflectionHeightIsShownTruncated()
    {
        Kentou_Frm->ShowInflection(1, true, 12.3456);
        QCOMPARE(Kentou_Frm->Lb_Henkyoku->text(), QStringLiteral("偏曲点あり。"));
        QCOMPARE(Kentou_Frm->Lb_ok->text(), QStringLiteral("12.3"));
        QCOMPARE(Kentou_Frm->Lb_okRight->text(), QStringLiteral("ＯＫ！"));
        Kentou_Frm->ShowInflection(1, true, 0.0001);
        QCOMPARE(Kentou_Frm->Lb_ok->text(), QStringLiteral("0"));
    }

    // With no choice made, the finish stops with the missing-choice error, focuses the radius and
    // writes the emptied A9 back as 0, and nothing reaches the main screen.
    void finishStopsOnAnIncompletePrescription()
    {
        Left_Frm->show();
        Left_Frm->Ed_LeftRadius->setText(QString());
        Left_Frm->Ed_LeftA[9]->setText(QString());
        Left_Frm->Ed_LeftE[10]->setFocus();
        Left_Frm->LeftLensEnd_BtnClick();
        QVERIFY(Left_Frm->isVisible());
        QCOMPARE(errorText(), QStringLiteral("　補正項選択が選択されてません。"));
        QCOMPARE(focusedIn(Left_Frm), Left_Frm->Ed_LeftRadius);
        QCOMPARE(Left_Frm->Ed_LeftA[9]->text(), QStringLiteral("0"));
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("0"));

        // With choice 3 and K emptied as well, the second finish reports the radius message and
        // puts the focus on K.
        Left_Frm->Ed_LeftK->setText(QString());
        Left_Frm->Rg_LeftHosei->setItemIndex(3);
        Left_Frm->LeftLensEnd_BtnClick();
        QCOMPARE(errorText(), QStringLiteral("　半径R（Radius)が入力されてません。"));
        QCOMPARE(focusedIn(Left_Frm), Left_Frm->Ed_LeftK);
    }

    // An empty A field is read as 0 and written back, but an empty E field fails conversion with a
    // single message quoting the empty text, so the screen stays open until E7 holds a number.
    void emptyMantissaIsZeroButEmptyExponentIsAConversionError()
    {
        typeSphere(Left_Frm);
        Left_Frm->Rg_LeftHosei->setItemIndex(3);
        for (int i = 1; i <= 20; ++i) {
            Left_Frm->Ed_LeftA[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
            Left_Frm->Ed_LeftE[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
        }
        Left_Frm->Ed_LeftE[7]->setText(QString());
        Left_Frm->Ed_LeftA[7]->setText(QString());
        Left_Frm->show();
        QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
        QCOMPARE(Left_Frm->Ed_LeftA[7]->text(), QStringLiteral("0"));
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「」は有効な数値ではありません。")});
        QVERIFY(Left_Frm->isVisible());
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("0"));

        Left_Frm->Ed_LeftE[7]->setText(QStringLiteral("0"));
        QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
        QVERIFY(!Left_Frm->isVisible());
    }

    // Odd only with A1 = -20, E1 = 2 drives the rim sag negative, so the finish refuses after the
    // main screen's labels have already taken the terms; no angle is shown.
    void negativeRimSagIsRefusedAfterTheLabels()
    {
        typeSphere(Left_Frm);
        Left_Frm->Rg_LeftHosei->setItemIndex(2);
        Left_Frm->Ed_LeftA[1]->setText(QStringLiteral("-20"));  // −0.2·h: −2 at the rim
        Left_Frm->Ed_LeftE[1]->setText(QStringLiteral("2"));
        // Seeded so the test can show that the refusal leaves the active coefficients untouched.
        MainFrm->activeCoefficients.a(3) = 7;
        Left_Frm->show();
        Left_Frm->LeftLensEnd_BtnClick();
        QVERIFY(Left_Frm->isVisible());
        QCOMPARE(errorText(), QStringLiteral("　     Sag量は０以上になるようにして下さい"));
        QCOMPARE(MainFrm->Lb_LeftA[1]->text(), QStringLiteral("-20"));
        QCOMPARE(MainFrm->Lb_LeftE[1]->text(), QStringLiteral("2"));
        QCOMPARE(MainFrm->activeCoefficients.a(3), 7.0);
        QCOMPARE(MainFrm->Lb_KakudoLeft->text(), QStringLiteral("0"));
    }

    // A radius of 0 is refused with the same sag message.
    void radiusZeroIsRefused()
    {
        typeSphere(Left_Frm);
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("0"));
        Left_Frm->show();
        Left_Frm->LeftLensEnd_BtnClick();
        QVERIFY(Left_Frm->isVisible());
        QCOMPARE(errorText(), QStringLiteral("　     Sag量は０以上になるようにして下さい"));
    }

    // Walks the path from the main screen: valid lens fields, two no answers queued for the
    // dialogs, form 0 and left item 1 chosen, then the show button clicked.
    void fromTheMainScreenButtonToTheFinish()
    {
        // The real road: the lens passes the check, the left screen opens and is finished.
        MainFrm->Ed_LensSize->setText(QStringLiteral("20"));
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("18"));
        MainFrm->Ed_LensSeido->setText(QStringLiteral("0.05"));
        MainFrm->Ed_Thickness->setText(QStringLiteral("5"));
        screens.dialogs.no(2);
        clickItem(MainFrm->RG_LensForm->item(0));
        clickItem(MainFrm->Rg_LensLeft->item(1));  // spherical: なし is selected at the show
        // The show button is enabled by hand before the click.
        MainFrm->Button_LeftHyouji->setEnabled(true);
        QTest::mouseClick(MainFrm->Button_LeftHyouji, Qt::LeftButton);
        QVERIFY(Left_Frm->isVisible());
        // Nothing stored yet: the load took the selection away again; Enter in the
        // radius of a spherical surface chooses なし.
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), -1);
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("50"));
        pressEnter(Left_Frm->Ed_LeftRadius);
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), 0);
        QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
        QVERIFY(!Left_Frm->isVisible());
        // The result matches the direct finish above: 11.5 for the same sphere.
        QCOMPARE(MainFrm->Lb_KakudoLeft->text(), QStringLiteral("11.5"));
    }
};

// QTEST_MAIN supplies main, creates the application object and runs each private slot of
// TestSurfaceFrm as a test, with init and cleanup around each.
QTEST_MAIN(TestSurfaceFrm)
#include "tst_surfacefrm.moc"
