// Bad input typed or pasted into the screens: each row an input and what the user gets.
#include "screens/drawing/tzumen_frm.h"
#include "screens/glass/tschott_frm.h"
#include "screens/lens/tmainfrm.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "screentest.h"
#include "screens/surface/tleft_frm.h"

#include <QPushButton>

#include <functional>

namespace {


// The left surface screen open on a passing lens, with a sphere of R 50 typed in.
void leftSphere()
{
    // The check must accept the six filled fields before the surface screen is used. LensForm 0 is
    // then put on the spec itself, not chosen through the main screen's lens-form group.
    fillPassingLens();
    QVERIFY(MainFrm->CheckSpec());
    MainFrm->lensSpec.LensForm = 0;
    Left_Frm->show();
    Left_Frm->Ed_LeftRadius->setText(QStringLiteral("50"));
    Left_Frm->Ed_LeftK->setText(QStringLiteral("0"));
    Left_Frm->Rg_LeftHosei->setItemIndex(3);
    // The A and E fields are used from index 1 to 20, and index 0 is never set. With every pair at
    // 0, R 50, K 0 and item 3 in the group, the surface is the plain sphere that each row starts
    // from.
    for (int i = 1; i <= 20; ++i) {
        Left_Frm->Ed_LeftA[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
        Left_Frm->Ed_LeftE[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
    }
}

// Overwrites one field of the sphere with the given text and clicks the finish button. Rows then
// check whether the left screen stayed open (input refused) or closed.
void finishLeft(EntryField* field, const char* text)
{
    leftSphere();
    field->setText(QString::fromLatin1(text));
    QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton);
}

void drawingAt(const char* magnification)
{
    fillPassingLens();
    QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
    Zumen_Frm->Ed_Bairitu->setText(QString::fromLatin1(magnification));
    QTest::mouseClick(Zumen_Frm->Button1, Qt::LeftButton);
}

// Compared verbatim with the error screen's label, so the leading full-width space and the spaces
// after it belong to the message.
const QString SagMessage = QStringLiteral("　     Sag量は０以上になるようにして下さい");
const QString SizeMessage = QStringLiteral("　レンズの大きさは１０から１００の間です");

// Builds the default error report for a refused number, for example "1,5" gives
// 「1,5」は有効な数値ではありません。
QString notANumber(const char* text)
{
    return QStringLiteral("「%1」は有効な数値ではありません。").arg(QString::fromLatin1(text));
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    // A failing QVERIFY returns from table() before that row's own destroyChecked, so this removes
    // the screens left behind. After a clean run it only resets a screen set that is already gone.
    void cleanup() { screens.destroyChecked(); }

    void table()
    {
        // Each row holds the user's actions, the one report text expected (or none), the error
        // screen's expected label (or none), and a condition on the screens checked first.
        const struct {
            const char* name;
            std::function<void()> input;
            QString report;       // the default error report, empty for none
            QString errorScreen;  // the error screen's message, empty when it stays hidden
            // Usually tells whether the screen the input came from stayed open, or which value a
            // field or member holds afterwards.
            std::function<bool()> after;
        } rows[] = {
            {"lens size 1e6", [] { fillPassingLens(); MainFrm->Ed_LensSize->setText(QStringLiteral("1e6")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             {}, SizeMessage, [] { return !Zumen_Frm->isVisible(); }},
            {"lens size -0", [] { fillPassingLens(); MainFrm->Ed_LensSize->setText(QStringLiteral("-0")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             // the last of three failures
             {}, QStringLiteral("　有効径はレンズサイズより２ミリ以上小さくして下さい"), [] { return !Zumen_Frm->isVisible(); }},
            {"lens size NaN", [] { fillPassingLens(); MainFrm->Ed_LensSize->setText(QStringLiteral("NaN")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             notANumber("NaN"), {}, [] { return !Zumen_Frm->isVisible(); }},
            {"lens size Infinity", [] { fillPassingLens(); MainFrm->Ed_LensSize->setText(QStringLiteral("Infinity")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             notANumber("Infinity"), {}, [] { return !Zumen_Frm->isVisible(); }},
            {"lens size 1e400", [] { fillPassingLens(); MainFrm->Ed_LensSize->setText(QStringLiteral("1e400")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             notANumber("1e400"), {}, [] { return !Zumen_Frm->isVisible(); }},
            {"PV beyond 32 bits", [] { fillPassingLens(); MainFrm->Ed_LeftPV->setText(QStringLiteral("3e9")); QTest::mouseClick(MainFrm->Button1, Qt::LeftButton); },
             QStringLiteral("「3e9」は扱える範囲を超える数値です。"), {}, [] { return !Zumen_Frm->isVisible(); }},
            {"radius 0", [] { finishLeft(Left_Frm->Ed_LeftRadius, "0"); }, {}, SagMessage, [] { return Left_Frm->isVisible(); }},
            {"radius -0", [] { finishLeft(Left_Frm->Ed_LeftRadius, "-0"); }, {}, SagMessage, [] { return Left_Frm->isVisible(); }},
            {"radius with a comma", [] { finishLeft(Left_Frm->Ed_LeftRadius, "1,5"); }, notANumber("1,5"), {},
             [] { return Left_Frm->isVisible(); }},
            {"K without a sag", [] { finishLeft(Left_Frm->Ed_LeftK, "30"); }, {}, SagMessage, [] { return Left_Frm->isVisible(); }},
            {"exponent -400", [] { Left_Frm->Ed_LeftA[1]->setText(QStringLiteral("1")); finishLeft(Left_Frm->Ed_LeftE[1], "-400"); },
             {}, SagMessage, [] { return Left_Frm->isVisible(); }},
            {"exponent 400", [] { leftSphere(); Left_Frm->Ed_LeftA[4]->setText(QStringLiteral("1")); Left_Frm->Ed_LeftE[4]->setText(QStringLiteral("400")); QTest::mouseClick(Left_Frm->LeftLensEnd_Btn, Qt::LeftButton); },
             {}, {}, [] { return !Left_Frm->isVisible() && MainFrm->LeftProfile.Count > 0; }},
            {"magnification 1e300", [] { drawingAt("1e300"); }, {}, {}, [] { return Zumen_Frm->Bairitu == 1e300; }},
            {"magnification 1e400", [] { drawingAt("1e400"); }, notANumber("1e400"), {}, [] { return Zumen_Frm->Bairitu == 3.0; }},
            {"magnification NaN", [] { drawingAt("NaN"); }, notANumber("NaN"), {}, [] { return Zumen_Frm->Bairitu == 3.0; }},
            {"nd 1e400", [this] {
                 // One Yes is scripted before the glass screen shows, because destroyChecked fails
                 // the test on any question nobody scripted.
                 screens.dialogs.yes();
                 Schott_Frm->showScreen();
                 // The window must be active for the focus moves to take effect. Focus goes into
                 // EdND, the text is set, and then focus moves on to EdVD. The row expects the
                 // not-a-number report and EdND still holding 1e400.
                 QApplication::setActiveWindow(Schott_Frm);
                 // A QVERIFY inside the lambda returns only from the lambda, not from table().
                 QVERIFY(QTest::qWaitForWindowActive(Schott_Frm));
                 focusTo(Schott_Frm->EdND);
                 Schott_Frm->EdND->setText(QStringLiteral("1e400"));
                 focusTo(Schott_Frm->EdVD);
             },
             notANumber("1e400"), {}, [] { return Schott_Frm->EdND->text() == QStringLiteral("1e400"); }},
        };
        // Each row gets a freshly created and started screen set, so one row's dialog log, stored
        // values and open screens never reach the next row.
        for (const auto& row : rows) {
            screens.createStarted();
            row.input();
            const QString where = QString::fromUtf8(row.name);
            QVERIFY2(row.after(), qPrintable(where));
            // An empty report means no error is expected, so the expected list is empty rather
            // than one empty string. For the 1e6 row, errors() must be exactly {}.
            const QStringList expected = row.report.isEmpty() ? QStringList() : QStringList{row.report};
            // On failure the message shows every report seen, joined with "|".
            QVERIFY2(screens.dialogs.errors() == expected,
                     qPrintable(where + QStringLiteral(": ") + screens.dialogs.errors().join(QLatin1Char('|'))));
            // An empty errorScreen requires the error screen to stay hidden. Otherwise it must be
            // visible and carry exactly the expected label.
            if (row.errorScreen.isEmpty()) {
                QVERIFY2(!ErrorFrm->isVisible(), qPrintable(where));
            } else {
                QVERIFY2(ErrorFrm->isVisible(), qPrintable(where));
                QVERIFY2(ErrorFrm->Lb_Error->text() == row.errorScreen, qPrintable(where));
            }
            // Each row's screens are removed here, which also fails the row on an unscripted
            // question.
            screens.destroyChecked();
        }
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
