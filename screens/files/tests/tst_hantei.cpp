// 設計の判定: a whole design judged off the screens' thread, its rows opened, saved and printed.
#include "app/road.h"
#include "files/lensfile.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/lensfiles.h"
#include "screens/files/thantei_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screentest.h"

#include <QAction>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>

#include <sys/stat.h>

namespace {

// Element 1 can be made, element 2 has too thin an edge, element 3 is a surface of a kind Siravox cannot read.
const char* const ThreeElements = "SO 0 1e10\n"
                           "S 50 5 NBK7_SCHOTT\nCIR 9\nS -50 2\nCIR 9\n"
                           "S 30 1 NBK7_SCHOTT\nCIR 9\nS -30 2\nCIR 9\n"
                           "S 45 5 NBK7_SCHOTT\nSPS ODD\nCIR 9\nS -45 2\nCIR 9\n"
                           "SI 0 0\n";

// Reads one cell of the judgement table; a cell with no item gives an empty string.
QString cell(int row, int column)
{
    QTableWidgetItem* item = Hantei_Frm->Tb_Hantei->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// init gives each test freshly started screens and cleanup checks their teardown. dir is a
// temporary folder for the design files the tests write.
class TestHantei : public QObject {
    Q_OBJECT
    TestScreens screens;
    QTemporaryDir dir;

    // Writes the three-element design anew on each call, so a test that altered it starts again
    // from the text above.
    QString design()
    {
        const QString path = dir.filePath(QStringLiteral("three.seq"));
        writeAll(path, ThreeElements);
        return path;
    }
    // Judged and shown in full.
    void judged(const QString& path)
    {
        // Waits up to 20 s for the judging to end, then until the table holds exactly one row per
        // judgement.
        QVERIFY(screens.set().judgeDesignFile(path));
        QVERIFY(Hantei_Frm->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!Hantei_Frm->judging(), 20000);
        QTRY_COMPARE(Hantei_Frm->Tb_Hantei->rowCount(), static_cast<int>(Hantei_Frm->judgements().size()));
    }

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void openedByMenuAndCtrlJ()
    {
        // Both the main screen and the drawing screen carry the DesignReport action with the same
        // label and Ctrl+J.
        for (QWidget* screen : {static_cast<QWidget*>(MainFrm), static_cast<QWidget*>(Zumen_Frm)}) {
            auto* action = child<QAction>(screen, "DesignReport");
            QCOMPARE(action->text(), QStringLiteral("設計ファイルを判定…"));
            QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
        }
        // The main window must be active for the window-wide Ctrl+J to reach it.
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        // Queues the path the test dialogs return to the next chooser.
        screens.dialogs.fileName(design());
        QTest::keyClick(MainFrm, Qt::Key_J, Qt::ControlModifier);
        // Exactly one chooser was shown, titled for opening a design file to judge.
        QCOMPARE(screens.dialogs.choosers(), QStringList{QStringLiteral("判定する設計ファイルを開く")});
        QVERIFY(Hantei_Frm->isVisible());
        QCOMPARE(Hantei_Frm->windowTitle(), QStringLiteral("設計の判定"));
        // Waits for the judging to finish so that cleanup does not meet it still running.
        QTRY_VERIFY_WITH_TIMEOUT(!Hantei_Frm->judging(), 20000);
    }

    void theTableTellsEachVerdict()
    {
        const QString path = design();
        judged(path);
        QTableWidget* table = Hantei_Frm->Tb_Hantei;
        QStringList headers;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{QStringLiteral("要素"), QStringLiteral("面"), QStringLiteral("硝材"),
                                       QStringLiteral("外径"), QStringLiteral("中心厚"), QStringLiteral("形状"),
                                       QStringLiteral("判定"), QStringLiteral("理由"), QStringLiteral("注記"),
                                       QStringLiteral("改善案"), QStringLiteral("コバ厚"), QStringLiteral("最薄部"),
                                       QStringLiteral("左 最終角度"), QStringLiteral("右 最終角度"),
                                       QStringLiteral("偏曲点"), QStringLiteral("最小局所曲率半径"),
                                       QStringLiteral("ファイル")}));
        // One row per element: the design's three elements give three rows.
        QCOMPARE(table->rowCount(), 3);
        // Element 1 is made of surfaces 1 and 2.
        QCOMPARE(cell(0, 1), QStringLiteral("1–2"));
        QCOMPARE(cell(0, 2), QStringLiteral("NBK7_SCHOTT"));
        QCOMPARE(cell(0, 3), QStringLiteral("20"));  // the clear Ø18 and the 2 mm margin
        QCOMPARE(cell(0, 5), QStringLiteral("両凸"));
        QCOMPARE(cell(0, 6), QStringLiteral("製作可"));
        // Element 2 has a 1 mm centre between R30 faces, so its edge is too thin and it cannot be
        // made.
        QCOMPARE(cell(1, 6), QStringLiteral("製作不可"));
        QVERIFY(cell(1, 7).startsWith(QStringLiteral("このレンズはコバ厚が１ｍｍ以下です。")));
        // Counting SO as surface 0, the SPS ODD surface is number 5, and the reason names it.
        QCOMPARE(cell(2, 6), QStringLiteral("判定できません"));
        QCOMPARE(cell(2, 7), QStringLiteral("面 5 の種類 SPS ODD は扱えません"));
        // The verdict's colour marks the row: red for 製作不可, gray for 判定できません.
        QCOMPARE(table->item(1, 6)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(table->item(2, 6)->foreground().color(), QColor(Qt::gray));
        // The summary gives the path, then the count for each verdict, which sum to the 3 elements
        // (1 + 0 + 1 + 1).
        QCOMPARE(Hantei_Frm->Lb_Hantei->text(),
                 path + QStringLiteral("\n3 要素：製作可 1、条件付き 0、製作不可 1、判定できません 1"));
        // The remedy of the thin edge, the edge itself and the thinnest point in their columns.
        QVERIFY(cell(1, 9).startsWith(QStringLiteral("中心厚を ")));
        // At the outer Ø20, each R50 face sags 50 − √(2500 − 100) ≈ 1.0102. So the edge is 5 −
        // 2.0204 ≈ 2.97959, and the column shows 2.9795.
        QCOMPARE(cell(0, 10), QStringLiteral("2.9795"));
        // Sorted by a column and filtered by verdict, a row still opens its own element.
        table->sortByColumn(10, Qt::AscendingOrder);
        QCOMPARE(cell(0, 0), QStringLiteral("2"));
        Hantei_Frm->Cb_Hantei->setCurrentIndex(3);  // 製作不可
        // Only the 製作不可 row, now at the top after sorting, stays shown.
        QVERIFY(!table->isRowHidden(0));
        QVERIFY(table->isRowHidden(1) && table->isRowHidden(2));
        // Index 0 shows every row again.
        Hantei_Frm->Cb_Hantei->setCurrentIndex(0);
    }

    void aRowOpensItsElementDownTheRoad()
    {
        fillPassingLens();  // what the file does not give stays as the screens hold it
        judged(design());
        QTableWidget* table = Hantei_Frm->Tb_Hantei;
        // A double click on element 2: its values go in, the road runs, the sheet shows.
        const QRect rect = table->visualItemRect(table->item(1, 0));
        // The click selects the row before the double click opens it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // Element 2's R30 goes into the left radius field and its 1 mm centre into the thickness
        // field.
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("30"));
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("1"));
        QVERIFY(Zumen_Frm->isVisible());
        QVERIFY(!Zumen_Frm->sheetOps().empty());
        // A remark in passing shows under the table, with no box to dismiss.
        QCOMPARE(screens.dialogs.errors(), QStringList());
        QVERIFY(Hantei_Frm->Lb_Hantei->text().endsWith(
            QStringLiteral("\n要素 2：外径を有効径より 2 mm 大きい 20 mm としました")));
        // Enter on element 1 opens it too.
        screens.dialogs.clear();
        table->setCurrentCell(0, 0);
        table->setFocus();
        // A plain Return opens the row as judged; Ctrl+Return, below, opens it with its remedy.
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("50"));
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("5"));
    }

    void aRowOpensWithItsRemedy()
    {
        fillPassingLens();
        judged(design());
        QTableWidget* table = Hantei_Frm->Tb_Hantei;
        QCOMPARE(child<QAction>(Hantei_Frm, "RemedyOpen")->text(), QStringLiteral("改善案を入れて開く"));
        // The remedy for element 2 changes Thickness first.
        const Remedy* remedy = RemedyToApply(*Hantei_Frm->judgements()[1].judged);
        QVERIFY(remedy);
        QCOMPARE(remedy->changes.front().first, std::string("Thickness"));
        // Ctrl+Enter on element 2: its values go in with the thicker centre, and the road runs.
        table->setCurrentCell(1, 0);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
        // The thickness field takes exactly the value of the remedy's first change.
        QCOMPARE(MainFrm->Ed_Thickness->text(), QString::fromStdString(remedy->changes.front().second));
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("30"));
        QVERIFY(Zumen_Frm->isVisible());
        // With the remedy applied, the edge is over the 1 mm that element 2 failed.
        QVERIFY(MainFrm->analysis.EdgeThickness > 1);
        // Element 1 has nothing to change: told, nothing opens.
        screens.dialogs.clear();
        // Row 0 is element 1, which was judged 製作可.
        Hantei_Frm->openRowWithRemedy(0);
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("要素 1 には入れられる改善案がありません")});
    }

    void severalFilesAndFoldersAreJudgedTogether()
    {
        const QString three = design();
        QDir(dir.path()).mkdir(QStringLiteral("more"));
        const QString folder = dir.filePath(QStringLiteral("more"));
        // a.seq holds one element. notes.txt is not a design and must add no row.
        writeAll(folder + QStringLiteral("/a.seq"), "SO 0 1e10\nS 50 5 NBK7_SCHOTT\nCIR 9\nS -50 2\nCIR 9\nSI 0 0\n");
        writeAll(folder + QStringLiteral("/notes.txt"), "not a design\n");
        // The chooser takes several files; a folder stands for the design files in it.
        screens.dialogs.fileName(three + QLatin1Char('\n') + folder);
        child<QAction>(MainFrm, "DesignReport")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!Hantei_Frm->judging(), 20000);
        // Three rows come from three.seq and one from a.seq; notes.txt adds none.
        QTRY_COMPARE(Hantei_Frm->Tb_Hantei->rowCount(), 4);
        QCOMPARE(cell(0, 16), QStringLiteral("three.seq"));
        QCOMPARE(cell(3, 16), QStringLiteral("a.seq"));
        QVERIFY(Hantei_Frm->Lb_Hantei->text().startsWith(QStringLiteral("2 ファイル")));
        // A file changed on disk is marked; F5 judges everything again.
        writeAll(folder + QStringLiteral("/a.seq"), "SO 0 1e10\nS 40 5 NBK7_SCHOTT\nCIR 9\nS -40 2\nCIR 9\nSI 0 0\n");
        child<QAction>(Hantei_Frm, "Rejudge")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!Hantei_Frm->judging(), 20000);
        QTRY_COMPARE(Hantei_Frm->Tb_Hantei->rowCount(), 4);
        // Judging again clears the tooltip on a.seq's file cell.
        QCOMPARE(Hantei_Frm->Tb_Hantei->item(3, 16)->toolTip(), QString());
    }

    void aRowWithoutASizeOpensAndAsksForIt()
    {
        const QString path = dir.filePath(QStringLiteral("nosize.seq"));
        // With no CIR lines the element has no size, so it cannot be judged, yet its row still
        // opens.
        writeAll(path, "SO 0 1e10\nS 50 5 NBK7_SCHOTT\nS -50 40\nSI 0 0\n");
        judged(path);
        QCOMPARE(cell(0, 6), QStringLiteral("判定できません"));
        Hantei_Frm->openRow(0);
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("50"));
        // The missing size is asked for, and focus goes to the lens size field.
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("レンズサイズを入力して下さい")});
        QCOMPARE(MainFrm->focusWidget(), static_cast<QWidget*>(MainFrm->Ed_LensSize));
    }

    void aTracedRowIsMarkedAndOpensWithoutAsking()
    {
        // No apertures, but a pupil, fields and wavelengths: the trace gives the sizes.
        const QString path = dir.filePath(QStringLiteral("traced.seq"));
        // Entrance pupil 20, three wavelengths, field angles 0 and 3, and a stop before an R80
        // singlet with no CIR.
        writeAll(path, "EPD 20\nWL 486.1327 587.5618 656.2725\nYAN 0 3\nSO 0 1e10\nS 0 2\nSTO\n"
                       "S 80 6 NBK7_SCHOTT\nS -80 40\nSI 0 0\n");
        judged(path);
        QCOMPARE(cell(0, 6), QStringLiteral("製作可"));
        // A size that came from the trace carries the （追跡） suffix.
        QVERIFY(cell(0, 3).endsWith(QStringLiteral("（追跡）")));
        QVERIFY(cell(0, 8).contains(QStringLiteral("有効径は光線追跡によります（左面 Ø")));
        Hantei_Frm->openRow(0);
        QCOMPARE(screens.dialogs.errors(), QStringList());
        // The lens size field holds the traced size without the suffix, and no question was asked.
        QCOMPARE(MainFrm->Ed_LensSize->text() + QStringLiteral("（追跡）"), cell(0, 3));
    }

    void aFileChangedSinceJudgingIsNotOpenedStale()
    {
        const QString path = design();
        judged(path);
        // The screens' lens file before the open, so the test can show that neither a declined nor
        // a rejudged open changes it.
        const std::string before = WriteLensFile(CollectLensFile());
        // Element 1's glass line gone: row 2 would now read another element.
        writeAll(path, QByteArray(ThreeElements).replace("S 50 5 NBK7_SCHOTT", "S 50 5"));
        // The first question is answered no.
        screens.dialogs.answers({false});
        Hantei_Frm->openRow(1);
        QCOMPARE(screens.dialogs.questions(),
                 QStringList{QStringLiteral("ファイルが判定の後で変わっています。もう一度判定しますか？")});
        // After declining, the screens are unchanged and the drawing is not shown.
        QCOMPARE(WriteLensFile(CollectLensFile()), before);
        QVERIFY(!Zumen_Frm->isVisible());
        // はい: judged again, from the file as it is now.
        screens.dialogs.answers({true});
        Hantei_Frm->openRow(1);
        QTRY_VERIFY_WITH_TIMEOUT(!Hantei_Frm->judging(), 20000);
        // With its glass gone, surfaces 1 and 2 no longer form an element, so two rows remain.
        QTRY_COMPARE(Hantei_Frm->Tb_Hantei->rowCount(), 2);
        // Judging again does not open any row, so the screens keep their values.
        QCOMPARE(WriteLensFile(CollectLensFile()), before);
    }

    void anUnreadableRowSaysWhyAndOpensNothing()
    {
        judged(design());
        const std::string before = WriteLensFile(CollectLensFile());
        // Row 2 is element 3, the one with the SPS ODD surface.
        Hantei_Frm->openRow(2);
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("要素 3 は開けません：面 5 の種類 SPS ODD は扱えません")});
        QCOMPARE(WriteLensFile(CollectLensFile()), before);
        QVERIFY(!Zumen_Frm->isVisible());
    }

    void aFileThatCannotBeReadIsToldOnce()
    {
        const QString path = dir.filePath(QStringLiteral("binary.zmx"));
        // The explicit length 9 keeps the NUL byte in the array, and that byte makes the file
        // count as not text.
        writeAll(path, QByteArray("SURF 0\n\0\x01", 9));
        // Fails at once, and the judging screen never shows.
        QVERIFY(!screens.set().judgeDesignFile(path));
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("設計ファイル「%1」を判定できません：テキストファイルではありません").arg(path)});
        QVERIFY(!Hantei_Frm->isVisible());
        // A FIFO would hold the screens until something writes to it: refused unopened.
        screens.dialogs.clear();
        const QString fifo = dir.filePath(QStringLiteral("pipe.seq"));
        // mkfifo returns 0 on success; 0600 gives the owner read and write.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!screens.set().judgeDesignFile(fifo));
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("設計ファイル「%1」を判定できません：普通のファイルではありません（デバイスや FIFO は読みません）").arg(fifo)});
    }

    void closingWhileJudgingStopsIt()
    {
        // Forty 100 mm elements: long enough to be closed in the middle.
        QByteArray many = "SO 0 1e10\n";
        // Each element has CIR 50, a 50 mm clear radius, which makes it 100 mm across.
        for (int i = 0; i < 40; ++i)
            many += "S 200 20 NBK7_SCHOTT\nCIR 50\nS -200 2\nCIR 50\n";
        many += "SI 0 0\n";
        const QString path = dir.filePath(QStringLiteral("many.seq"));
        writeAll(path, many);
        QVERIFY(screens.set().judgeDesignFile(path));
        // The call returns while judging is still under way.
        QVERIFY(Hantei_Frm->judging());
        Hantei_Frm->closeScreen();
        // closeScreen stops the judging before it returns.
        QVERIFY(!Hantei_Frm->judging());
        QVERIFY(!Hantei_Frm->isVisible());
        // Lets queued events run; no judgement from the stopped work is kept.
        QCoreApplication::processEvents();
        QVERIFY(Hantei_Frm->judgements().empty());
    }

    void theTableIsSavedAndPrinted()
    {
        judged(design());
        // The chooser's answer has no extension.
        const QString csv = dir.filePath(QStringLiteral("table"));
        screens.dialogs.fileName(csv);
        child<QAction>(Hantei_Frm, "TableSave")->trigger();
        // The suggested name is the design's base name followed by " 判定.csv".
        QCOMPARE(screens.dialogs.log().back().text, dir.filePath(QStringLiteral("three 判定.csv")));
        // The .csv extension is added to the chosen path.
        const QByteArray bytes = readAll(csv + QStringLiteral(".csv"));
        QVERIFY(bytes.startsWith("\xef\xbb\xbf\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab,"));  // BOM, ファイル
        // Four CRLF line ends: the header line and three rows.
        QCOMPARE(bytes.count("\r\n"), 4);
        const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
        screens.dialogs.printTo(pdf);
        child<QAction>(Hantei_Frm, "TablePrint")->trigger();
        // The print went to a PDF file, which starts with the PDF header.
        QVERIFY(readAll(pdf).startsWith("%PDF-"));
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }
};

QTEST_MAIN(TestHantei)
#include "tst_hantei.moc"
