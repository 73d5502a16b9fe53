// The specification check as the surface and drawing buttons run it.
#include "platform/ui/entryfield.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screentest.h"
#include "screens/lens/tmainfrm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QPushButton>

namespace {
// Runs MainFrm's specification check, CheckSpec, both directly and through the left, right and
// drawing buttons. It then checks what the check leaves behind: the error screen's message, the
// focused field, the red spec fields and the values converted into lensSpec. Each test starts from
// a started set of screens holding a lens that passes, and breaks one or two fields. Conversion
// failures show up in the scripted dialogs' error log, not on the error screen.
const QColor Red(255, 0, 0);


// Scans every SpecField index in enum order and keeps those whose text colour is exactly Red, so
// an expected list must be written in that same order.
QList<SpecField> redFields()
{
    QList<SpecField> red;
    for (int i = 0; i < SpecFieldCount; ++i)
        if (MainFrm->specField(static_cast<SpecField>(i))->textColor() == Red)
            red << static_cast<SpecField>(i);
    return red;
}

QString errorText()
{
    return labelText(ErrorFrm, "Lb_Error");
}
} // namespace

class TestCheckSpec : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    // The lens is filled after the start, so lensSpec keeps the show's conversion until a check
    // runs; emptyFieldIsFocusedAndNothingConverts relies on that.
    void init()
    {
        screens.createStarted();
        fillPassingLens();
    }
    void cleanup() { screens.destroyChecked(); }

    // A click on a disabled button does nothing, so the left screen stays hidden. Once both
    // surface buttons are enabled, each of the three buttons runs the check and opens its screen,
    // and the size 20 reaches lensSpec without a dialog.
    void passingCheckOpensEachScreen()
    {
        QTest::mouseClick(MainFrm->Button_LeftHyouji, Qt::LeftButton);  // disabled until the lens-size step
        QVERIFY(!Left_Frm->isVisible());
        MainFrm->Button_LeftHyouji->setEnabled(true);
        MainFrm->Button_RightHyouji->setEnabled(true);

        QTest::mouseClick(MainFrm->Button_LeftHyouji, Qt::LeftButton);
        QVERIFY(Left_Frm->isVisible());
        QTest::mouseClick(MainFrm->Button_RightHyouji, Qt::LeftButton);
        QVERIFY(Right_Frm->isVisible());
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QVERIFY(Zumen_Frm->isVisible());
        // Only the surface screens spoke: no correction chosen yet.
        QCOMPARE(errorText(), QStringLiteral("　補正項選択が選択されてません。"));
        QCOMPARE(MainFrm->lensSpec.LensSize, 20.0);
        QVERIFY(screens.dialogs.log().empty());
    }

    // An empty size stops the check before any conversion, so the diameter typed as 7 never
    // reaches lensSpec; the size message is shown and the size field takes focus.
    void emptyFieldIsFocusedAndNothingConverts()
    {
        MainFrm->Ed_LensSize->setText(QString());
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("7"));
        QVERIFY(!MainFrm->CheckSpec());
        QCOMPARE(errorText(), QStringLiteral("　レンズの大きさが入力されてません。"));
        QVERIFY(ErrorFrm->isVisible());
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_LensSize);
        QCOMPARE(MainFrm->lensSpec.Yukoukei, 18.601);  // still the show's conversion
    }

    // With two empty fields, the message and the focus belong to the later one, the axis, and the
    // drawing screen stays closed.
    void lastEmptyFieldWins()
    {
        MainFrm->Ed_LensSize->setText(QString());
        MainFrm->Ed_Koujiku->setText(QString());
        MainFrm->Button1->click();
        QCOMPARE(errorText(), QStringLiteral("　光軸が指定されていません。。"));
        QCOMPARE(focusedIn(MainFrm), MainFrm->Ed_Koujiku);
        QVERIFY(!Zumen_Frm->isVisible());
    }

    // An empty enabled field is reported. Once disabled it is skipped by the check, but the
    // conversion still reads its empty text and fails, so the button opens neither screen and only
    // the conversion error is logged.
    void qualityFieldsAreExaminedOnlyWhileEnabled()
    {
        MainFrm->Ed_RightPV->setText(QString());
        QVERIFY(!MainFrm->CheckSpec());
        QCOMPARE(errorText(), QStringLiteral("　レンズの右側PV値±が指定されていません。。"));

        // Disabled and empty: not reported, but the conversion still meets it.
        ErrorFrm->closeScreen();
        MainFrm->Ed_RightPV->setEnabled(false);
        MainFrm->Button_RightHyouji->setEnabled(true);
        MainFrm->Button_RightHyouji->click();
        QVERIFY(!ErrorFrm->isVisible());
        QVERIFY(!Right_Frm->isVisible());
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「」は有効な数値ではありません。")});
    }

    // 9.5 is below the size range, and a diameter of 20 is not 2 below a size of 20. In the last
    // row the diameter 19 and the thickness 30 both fail and both turn red, while the message is
    // the thickness one.
    void rangeFailuresTurnTheFieldRed_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<SpecField>>("red");
        QTest::newRow("size below 10") << "9.5" << "5" << "5" << "　レンズの大きさは１０から１００の間です"
                                       << QList<SpecField>{SpecField::LensSize};
        QTest::newRow("diameter equal to size")
            << "20" << "20" << "5" << "　有効径はレンズサイズより２ミリ以上小さくして下さい"
            << QList<SpecField>{SpecField::Yukoukei};
        QTest::newRow("thickness 30 and diameter too large")
            << "20" << "19" << "30" << "　レンズの中心厚に３０ミリ以上の数値が指定されています。"
            << QList<SpecField>{SpecField::Yukoukei, SpecField::Thickness};
    }

    void rangeFailuresTurnTheFieldRed()
    {
        QFETCH(QString, size);
        QFETCH(QString, diameter);
        QFETCH(QString, thickness);
        QFETCH(QString, message);
        QFETCH(QList<SpecField>, red);
        MainFrm->Ed_LensSize->setText(size);
        MainFrm->Ed_Yukoukei->setText(diameter);
        MainFrm->Ed_Thickness->setText(thickness);
        MainFrm->Button1->click();
        QVERIFY(!Zumen_Frm->isVisible());
        QCOMPARE(errorText(), message);
        QCOMPARE(redFields(), red);
    }

    // 30 fails and turns the thickness red; 29.99 then passes and converts, but the check does not
    // reset the colour.
    void redStaysAfterTheCorrection()
    {
        MainFrm->Ed_Thickness->setText(QStringLiteral("30"));
        QVERIFY(!MainFrm->CheckSpec());
        MainFrm->Ed_Thickness->setText(QStringLiteral("29.99"));
        QVERIFY(MainFrm->CheckSpec());
        QCOMPARE(redFields(), QList<SpecField>{SpecField::Thickness});
        QCOMPARE(MainFrm->lensSpec.Thickness, 29.99);
    }

    // The yes answers the clear question. The check lets each single space through, the conversion
    // rejects it, and lensSpec keeps the show's 10.6.
    void clearedFieldsStopTheButtonWithAConversionError()
    {
        screens.dialogs.yes();
        MainFrm->ClearButton->click();
        MainFrm->Button_LeftHyouji->setEnabled(true);
        MainFrm->Button_LeftHyouji->click();
        QVERIFY(!Left_Frm->isVisible());
        QVERIFY(!ErrorFrm->isVisible());
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「 」は有効な数値ではありません。")});
        QCOMPARE(MainFrm->lensSpec.LensSize, 10.6);
    }
};

QTEST_MAIN(TestCheckSpec)
#include "tst_checkspec.moc"
