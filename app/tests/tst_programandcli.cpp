// The program and siravox-analyse read a lens file alike and reach the same results.
#include "judge/lensoutputs.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"
#include "screentest.h"

#include <QFile>

#include <memory>

class TestProgramAndCli : public QObject {
    Q_OBJECT
    TestScreens screens;
    // Holds the files written by the tests. It is removed together with the test object.
    QTemporaryDir dir;

    // The program opens the file, the command line analyses it: the same figures.
    void compareWithTheProgram(const QString& file)
    {
        // Filled by AnalyseLensFile from the file's bytes, then compared with the program's
        // LeftProfile and RightProfile.
        auto left = std::make_unique<SagProfile>();
        auto right = std::make_unique<SagProfile>();
        const AnalyseOutcome out = AnalyseLensFile(readAll(file), *left, *right);
        QVERIFY2(out.ok, out.error.c_str());
        // Opening goes through the screens and must end on the drawing screen. Every figure
        // compared below is read from the screens after this.
        QVERIFY(screens.set().openLensFile(file));
        QVERIFY(Zumen_Frm->isVisible());
        QCOMPARE(out.result.left.edgeSag, Left_Frm->prescription.EdgeSag);
        QCOMPARE(out.result.right->edgeSag, Right_Frm->prescription.EdgeSag);
        QCOMPARE(out.result.edgeThickness, MainFrm->analysis.EdgeThickness);
        QCOMPARE(out.result.left.finalAngleShown, Zumen_Frm->LeftFinalAngle);
        QCOMPARE(out.result.right->finalAngleShown, Zumen_Frm->RightFinalAngle);
        QCOMPARE(out.result.right->bandMoves, MainFrm->bandMoveCounts);  // the latest run is the right one
        QCOMPARE(left->Count, MainFrm->LeftProfile.Count);
        QCOMPARE(right->Count, MainFrm->RightProfile.Count);
        // Compares the last point, the Z at index Count, of each left profile.
        QCOMPARE(left->Z(left->Count), MainFrm->LeftProfile.Z(MainFrm->LeftProfile.Count));
    }

private slots:
    // The start-up question is answered and the log cleared, so the errors() checked at the end of
    // a test are only that test's own.
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void savedLensAnalysesToTheProgramsResults()
    {
        // The example is opened, saved again by the program, and the saved copy must analyse to
        // the program's own figures.
        QVERIFY(screens.set().openLensFile(QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox")));
        const QString saved = dir.filePath(QStringLiteral("saved.siravox"));
        QVERIFY(screens.set().saveLensFile(saved));
        compareWithTheProgram(saved);
    }

    // Empty mantissas are 0 on the surface screens' finish, and so on the command line.
    void emptyMantissasAreReadAsTheFinishReadsThem()
    {
        QByteArray text = readAll(QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox"));
        // Finds the first A list whose first entry is "0". The index must lie past the start of
        // the file.
        const qsizetype a = text.indexOf("\"A\": [\"0\"");
        QVERIFY(a > 0);
        // Replaces the 9 bytes "A": ["0" with the 8 bytes "A": ["", so that the first mantissa
        // becomes empty.
        text.replace(a, 9, "\"A\": [\"\"");
        const QString file = dir.filePath(QStringLiteral("empty.siravox"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        // Closing flushes the file before the program and the analysis read it.
        f.close();
        compareWithTheProgram(file);
        // The empty mantissa must be read as 0 with no report from the screens.
        QVERIFY(screens.dialogs.errors().isEmpty());
    }
};

QTEST_MAIN(TestProgramAndCli)
#include "tst_programandcli.moc"
