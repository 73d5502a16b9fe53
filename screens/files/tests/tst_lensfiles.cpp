// Lens files in the program: opening runs the road without a question, refused files change
// nothing, saved files analyse on the command line to the program's own results.
#include "app/road.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/lensfiles.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"
#include "screentest.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <system_error>

#ifndef SIRAVOX_EXAMPLES
#error "the examples folder is needed"
#endif

namespace {

// Path of the example lens file under the examples folder. Later tests patch its text with replace
// calls, such as "LensSize": "20" or "Thickness": "4". A replace whose search text is not in the
// file changes nothing.
QString example()
{
    return QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox");
}

// Inserts a member by text, right after the example's "Version": 1 member.
// withMember("\"Version\": 3") gives a text that holds both "Version": 1 and "Version": 3, and the
// refused-files data expects that text to be reported as 版 3. If "Version": 1, is not in the
// example, the text comes back unchanged.
QByteArray withMember(const char* member)
{
    QByteArray text = readAll(example());
    text.replace("\"Version\": 1,", QByteArray("\"Version\": 1, ") + member + ",");
    return text;
}

// Everything a lens file holds, as the screens hold it now.
std::string screensNow()
{
    // Serialises what the screens hold now through the writer that saving uses. Tests can then
    // compare two states as plain strings, so any field that changed shows as a difference.
    return WriteLensFile(CollectLensFile());
}

} // namespace

// Every test slot runs on screens created and started by init and torn down by cleanup. The
// temporary folder and the screens object live as long as the fixture.
class TestLensFiles : public QObject {
    Q_OBJECT
    TestScreens screens;
    // The folder lives until the fixture is destroyed, so files one test writes are still there in
    // later tests. A name that a test relies on being absent, such as none.siravox or the folder
    // none, must not be written by any other test.
    QTemporaryDir dir;

    // The name may carry a subfolder, as in "none/lens.siravox". Nothing here creates that
    // subfolder.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

private slots:
    // Each test starts from freshly created and started screens, never from the state the test
    // before it left.
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void openingRunsTheWholeRoadWithoutAQuestion()
    {
        // Opening goes through the whole road: the left and right screens are passed without
        // staying visible, and it ends on the drawing screen.
        QVERIFY(screens.set().openLensFile(example()));
        // An empty dialog log is what "without a question" means here: no chooser, error or
        // question was shown.
        QCOMPARE(screens.dialogs.log().size(), size_t{0});
        QVERIFY(!ErrorFrm->isVisible());
        QVERIFY(!Left_Frm->isVisible());
        QVERIFY(!Right_Frm->isVisible());
        QVERIFY(Zumen_Frm->isVisible());
        QVERIFY(!Zumen_Frm->sheetOps().empty());
        // The file's magnification survives the road's loads and is painted at.
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("5"));
        // The numeric magnification is checked as well as the field text, because the sheet is
        // painted with the number.
        QCOMPARE(Zumen_Frm->Bairitu, 5.0);
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱見本光学"));
        QCOMPARE(Mitsumori_Frm->glassRecord()[1], QStringLiteral("N-BK7"));
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), 2);
        QCOMPARE(MainFrm->lensSpec.LeftMode, 4);
        QCOMPARE(MainFrm->lensSpec.RightMode, 7);
        // The left and right display buttons are enabled even though their screens are hidden at
        // the end of the road.
        QVERIFY(MainFrm->Button_LeftHyouji->isEnabled());
        QVERIFY(MainFrm->Button_RightHyouji->isEnabled());
        // The opened lens is also the last lens.
        QCOMPARE(openTestStore()->value(QStringLiteral("Left_Frm->LeftA6")).toString(), QStringLiteral("3.5"));
    }

    // A save and reopen round trip. The example is opened and saved as first, first is reopened
    // and saved as second, and all three files must be equal byte for byte.
    void savedAfterTheRoadSavesByteIdenticalAfterReopening()
    {
        QVERIFY(screens.set().openLensFile(example()));
        QVERIFY(screens.set().saveLensFile(path("first.siravox")));
        QVERIFY(screens.set().openLensFile(path("first.siravox")));
        QVERIFY(screens.set().saveLensFile(path("second.siravox")));
        QCOMPARE(readAll(path("second.siravox")), readAll(path("first.siravox")));
        // Comparing first with the example ties the writer's layout to the example file. Opening
        // must also leave every field text as the file had it.
        QCOMPARE(readAll(path("first.siravox")), readAll(example()));
        QCOMPARE(screens.dialogs.log().size(), size_t{0});
    }

    // Field texts travel as strings, not numbers. A blank, an empty text, "1e-6", full-width
    // digits, "-.5e+3 " with its trailing space, quotes, tab and backslash in the customer, a
    // whitespace glass name and an empty magnification must all come back unchanged.
    void awkwardTextsComeBackCharacterForCharacter()
    {
        LensFile lens = ParseLensFile(readAll(example()));
        lens[SpecField::Yukoukei] = FileText(" ");
        lens[SpecField::Koujiku] = FileText("");
        lens[SpecField::Thickness] = FileText("1e-6");
        lens.left->radius = FileText("１２");
        lens.left->a[3] = FileText("-.5e+3 ");
        lens.customer[0] = std::string("\"㈱\"\t\\");
        lens.glass[1] = std::string("  ");
        lens.magnification = "";
        // Held for the direct FillScreens call below, which bypasses openLensFile.
        const QuietQuestions quiet;
        FillScreens(lens);
        // The right-hand side writes the edited lens without going through any screen. Equality
        // means the screens neither trimmed nor normalised any text.
        QCOMPARE(QString::fromStdString(screensNow()), QString::fromStdString(WriteLensFile(lens)));
    }

    void toJsonOutputOpensToTheSameFieldTexts()
    {
        // What --to-json prints for a command-line lens with numbers.
        const QByteArray cli = R"({"LensSize": 20, "LensForm": 1, "Thickness": 1.5,
                                   "Left": {"Radius": 50, "A": [0, 0, 0, -2.1], "E": [0, 0, 0, 6]}})";
        // The command-line form gives bare JSON numbers where saved files hold strings.
        const LensFile lens = ParseLensFile(cli);
        // Writes the lens out and reads it back, so the check covers the writer's output, not only
        // the parser.
        writeAll(path("cli.siravox"), QByteArray::fromStdString(WriteLensFile(lens)));
        const QuietQuestions quiet;
        FillScreens(ParseLensFile(readAll(path("cli.siravox"))));
        // Numbers come back as short texts: 20, 1.5 and 50, not 20.0 or 1.500.
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("20"));
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("1.5"));
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("50"));
        // K is absent from the file and still shows 0.
        QCOMPARE(Left_Frm->Ed_LeftK->text(), QStringLiteral("0"));
        // The fourth A entry, at array index 3, shows in Ed_LeftA[4], and the same holds for E, so
        // the field index runs one above the array index.
        QCOMPARE(Left_Frm->Ed_LeftA[4]->text(), QStringLiteral("-2.1"));
        QCOMPARE(Left_Frm->Ed_LeftE[4]->text(), QStringLiteral("6"));
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), 1);
        QCOMPARE(MainFrm->Rg_LensLeft->itemIndex(), 0);
        QCOMPARE(MainFrm->Rg_LensRight->itemIndex(), 2);  // 平凸 chose the plane
    }

    void refusedFilesChangeNothing_data()
    {
        // Each row holds the bytes to open and the problem text that must follow the file name in
        // the error.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QByteArray truncated = readAll(example());
        // Half the example's bytes leave unclosed JSON.
        truncated.truncate(truncated.size() / 2);
        // Starts with one 0 and adds 20 more, giving 21 entries, one over the limit of 20 that the
        // message names.
        std::string a21 = "\"A\": [0";
        for (int i = 0; i < 20; ++i)
            a21 += ", 0";
        a21 += "]";
        // The length argument keeps both bytes. Each character that follows gets a zero byte after
        // it, making a little-endian UTF-16 text with a byte order mark, which must be refused as
        // not JSON.
        QByteArray utf16 = QByteArray("\xff\xfe", 2);
        for (const char c : QByteArray("{\"LensSize\": \"20\"}"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("not JSON") << QByteArray("LensSize: 20") << "JSON として読めません";
        QTest::newRow("truncated") << truncated << "JSON として読めません";
        QTest::newRow("unknown member") << withMember("\"Yukokei\": \"18\"") << "「Yukokei」は知らない項目です（Yukoukei？）";
        QTest::newRow("A with 21 entries") << QByteArray("{\"Left\": {" + QByteArray::fromStdString(a21) + "}}")
                                           << "「Left.A」は 20 個までです（21 個あります）";
        QTest::newRow("version 3") << withMember("\"Version\": 3") << "新しい版のレンズファイルです（版 3）";
        // 5 × 1024 × 1024 = 5,242,880 spaces, over the 4 MiB (4,194,304 bytes) limit the message
        // names.
        QTest::newRow("5 MB") << QByteArray(5 * 1024 * 1024, ' ') << "入力が大きすぎます（4 MiB まで）";
        QTest::newRow("UTF-16 text") << utf16 << "JSON として読めません";
        // The explicit length 11 keeps the embedded zero bytes, which a plain C-string constructor
        // would stop at.
        QTest::newRow("binary bytes") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << "JSON として読めません";
    }

    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // Starts from an opened lens and then types an unsaved radius of 31. The state then
        // matches no file, so a refused open that reloaded or reset anything would show in the
        // comparison below.
        QVERIFY(screens.set().openLensFile(example()));
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("31"));  // typed, not yet saved
        const std::string before = screensNow();
        // The store file's bytes before the attempt. A successful open writes the last lens into
        // the store, so a refused open must leave it byte-identical.
        const QByteArray store = readAll(testStoreFile());

        const QString file = path("refused.siravox");
        writeAll(file, bytes);
        QVERIFY(!screens.set().openLensFile(file));
        QCOMPARE(screens.dialogs.errors().size(), 1);
        // startsWith: the message may carry more text after the problem.
        QVERIFY(screens.dialogs.errors().front().startsWith(QStringLiteral("レンズファイル「%1」を開けません：%2").arg(file, problem)));
        QCOMPARE(screensNow(), before);
        QCOMPARE(readAll(testStoreFile()), store);
        QVERIFY(screens.dialogs.questions().isEmpty());
    }

    void foldersAndMissingFilesAreRefused()
    {
        // No file has been opened yet, so this is the started default state.
        const std::string before = screensNow();
        QVERIFY(!screens.set().openLensFile(dir.path()));
        QVERIFY(!screens.set().openLensFile(path("none.siravox")));
        // Both errors in the order tried: a folder first, then a missing file.
        QCOMPARE(screens.dialogs.errors(),
                 (QStringList{QStringLiteral("レンズファイル「%1」を開けません：フォルダーです").arg(dir.path()),
                              QStringLiteral("レンズファイル「%1」を開けません：ファイルがありません").arg(path("none.siravox"))}));
        QCOMPARE(screensNow(), before);
    }

    void planoConvexSkipsTheRightScreen()
    {
        // A minimal plano-convex file: string values, LensForm 1 and only a left radius.
        writeAll(path("pc.siravox"), R"({"LensSize": "20", "Yukoukei": "18", "LensSeido": "0.05", "LensForm": 1,
            "Thickness": "5", "ThicknessSeido": "0.05", "Koujiku": "150", "Left": {"Radius": "50"}})");
        QVERIFY(screens.set().openLensFile(path("pc.siravox")));
        QVERIFY(!ErrorFrm->isVisible());
        QVERIFY(!Right_Frm->isVisible());
        QVERIFY(Zumen_Frm->isVisible());
        QCOMPARE(MainFrm->Rg_LensRight->itemIndex(), 2);
        // No right profile is computed when the right surface is the plane.
        QCOMPARE(MainFrm->RightProfile.Count, 0);
        QVERIFY(screens.dialogs.log().empty());
    }

    void aLensThatFailsTheCheckStopsAtItsMessage()
    {
        // 120 is outside the lens size range the expected message states.
        QByteArray text = readAll(example());
        text.replace("\"LensSize\": \"20\"", "\"LensSize\": \"120\"");
        writeAll(path("big.siravox"), text);
        // Opening still succeeds: the file was read, and only the road's check stops it, on the
        // error screen.
        QVERIFY(screens.set().openLensFile(path("big.siravox")));
        QVERIFY(ErrorFrm->isVisible());
        // The full-width spaces and digits in the message are compared exactly.
        QCOMPARE(ErrorFrm->Lb_Error->text(), QStringLiteral("　レンズの大きさは１０から１００の間です"));
        QVERIFY(!Left_Frm->isVisible());
        QVERIFY(!Zumen_Frm->isVisible());
        // The refused value stays in the field so the user can correct it.
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("120"));  // kept for correcting
        QVERIFY(screens.dialogs.log().empty());
        // The panel shows the lens in the fields, though its road stopped.
        QCOMPARE(MainFrm->Lb_LensSize->text(), QStringLiteral("120"));
        // 4, 30 and 80 are the example's own thickness and radii, shown though the road stopped.
        QCOMPARE(MainFrm->Lb_Thickness->text(), QStringLiteral("4"));
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("30"));
        QCOMPARE(MainFrm->Lb_RightRadius->text(), QStringLiteral("80"));
    }

    void aSurfaceThatFailsItsFinishStaysOpen()
    {
        QByteArray text = readAll(example());
        // Only the right radius is 80 in the example, as the earlier labels show, so only that
        // surface is made negative.
        text.replace("\"Radius\": \"80\"", "\"Radius\": \"-80\"");
        writeAll(path("sag.siravox"), text);
        QVERIFY(screens.set().openLensFile(path("sag.siravox")));
        QVERIFY(Right_Frm->isVisible());
        // The failing surface's screen stays open with its message, and the drawing is never
        // reached.
        QCOMPARE(ErrorFrm->Lb_Error->text(), QStringLiteral("　     Sag量は０以上になるようにして下さい"));
        QVERIFY(!Zumen_Frm->isVisible());
    }

    void openingWhileTheDrawingIsOpenRepaintsIt()
    {
        QVERIFY(screens.set().openLensFile(example()));
        // A deep copy, so the later comparison is against the old picture and not against a sheet
        // repainted in place.
        const QImage first = Zumen_Frm->sheet().copy();
        QByteArray text = readAll(example());
        text.replace("\"Thickness\": \"4\"", "\"Thickness\": \"6\"");
        writeAll(path("thick.siravox"), text);
        QVERIFY(screens.set().openLensFile(path("thick.siravox")));
        QVERIFY(Zumen_Frm->isVisible());
        QVERIFY(Zumen_Frm->sheet() != first);
        // Thickness 4 → 6 moves the edge thickness to about 5.12. It is checked within a 0.01
        // window rather than for an exact double.
        QVERIFY(MainFrm->analysis.EdgeThickness > 5.12 && MainFrm->analysis.EdgeThickness < 5.13);
        QVERIFY(screens.dialogs.log().empty());
    }

    void menusKeysAndDrops()
    {
        // Both the main screen and the drawing screen carry the open and save actions with the
        // same texts and key.
        for (QWidget* screen : {static_cast<QWidget*>(MainFrm), static_cast<QWidget*>(Zumen_Frm)}) {
            QCOMPARE(child<QAction>(screen, "LensFileOpen")->text(), QStringLiteral("レンズファイルを開く…"));
            QCOMPARE(child<QAction>(screen, "LensFileSave")->text(), QStringLiteral("レンズファイルに保存…"));
            QCOMPARE(child<QAction>(screen, "LensFileOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        }
        // Ctrl+O: the chooser, then the file.
        QApplication::setActiveWindow(MainFrm);
        // The shortcut only fires in an active window, so the test waits for activation before
        // pressing the key.
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        // The preset answer the file chooser will return.
        screens.dialogs.fileName(example());
        // The key goes to a text field, and the window-level action must still receive it.
        QTest::keyClick(MainFrm->Ed_LensSize, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(screens.dialogs.choosers(), QStringList{QStringLiteral("レンズファイルを開く")});
        QVERIFY(Zumen_Frm->isVisible());
        // Ctrl+S on the drawing screen saves the lens, suggesting the name last opened.
        screens.dialogs.clear();
        screens.dialogs.fileName(path("keyed"));
        child<QAction>(Zumen_Frm, "LensFileSave")->trigger();
        // The first log entry is the save chooser, and its suggested name is the file last opened.
        QCOMPARE(screens.dialogs.log().front().text, example());
        // The chooser returned "keyed" without a suffix, and the program saved to keyed.siravox.
        QCOMPARE(readAll(path("keyed.siravox")), readAll(example()));
        // Cancelling the chooser does nothing.
        screens.dialogs.clear();
        // An empty answer is a cancelled chooser.
        screens.dialogs.fileName(QString());
        child<QAction>(MainFrm, "LensFileOpen")->trigger();
        // The chooser alone is logged: no error and no question follow a cancel.
        QCOMPARE(screens.dialogs.log().size(), size_t{1});
        // A dropped file opens.
        MainFrm->Ed_Syamei->setText(QStringLiteral("別の会社"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(example())});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainFrm, &enter);
        // A refused drag-enter would keep a real drag from ever dropping.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainFrm, &drop);
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱見本光学"));
    }

    // A name completed by the program is asked about before it replaces a file.
    void completedNamesAskBeforeReplacing()
    {
        // An existing file the suffix-less names below will complete to.
        const QString existing = path("lens.siravox");
        writeAll(existing, "mine");
        // No: the file is left as it was.
        screens.dialogs.fileName(path("lens")).no();
        child<QAction>(MainFrm, "LensFileSave")->trigger();
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("「lens.siravox」は既にあります。置き換えますか？")});
        QCOMPARE(readAll(existing), QByteArray("mine"));
        // Yes: replaced.
        screens.dialogs.clear();
        screens.dialogs.fileName(path("lens")).yes();
        child<QAction>(MainFrm, "LensFileSave")->trigger();
        QCOMPARE(screens.dialogs.questions().size(), 1);
        // Replaced with a lens file, whose JSON text starts with {.
        QVERIFY(readAll(existing).startsWith("{"));
        // A name the chooser returned whole was the chooser's to ask about.
        screens.dialogs.clear();
        // A full name from the chooser gets no extra question from the program.
        screens.dialogs.fileName(existing);
        child<QAction>(MainFrm, "LensFileSave")->trigger();
        QVERIFY(screens.dialogs.questions().isEmpty());
        // Pictures: the sheet without suffix is a PNG, asked about when one is there.
        QVERIFY(screens.set().openLensFile(example()));
        writeAll(path("sheet.png"), "mine");
        screens.dialogs.clear();
        screens.dialogs.fileName(path("sheet")).no();
        // Button3Click saves the sheet. The suffix-less "sheet" becomes sheet.png, which exists,
        // so the program asks first.
        Zumen_Frm->Button3Click();
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("「sheet.png」は既にあります。置き換えますか？")});
        QCOMPARE(readAll(path("sheet.png")), QByteArray("mine"));
        screens.dialogs.clear();
        screens.dialogs.fileName(path("fresh"));
        Zumen_Frm->Button3Click();
        QVERIFY(screens.dialogs.questions().isEmpty());
        // A name with no file behind it is saved without a question, as a PNG.
        QVERIFY(readAll(path("fresh.png")).startsWith("\x89PNG"));
    }

    // Without a size the road would judge another lens's size: the values go in, the user
    // is told, and the size field waits.
    void aDesignWithoutSizeAsksForIt()
    {
        // Opens the example first, so the size field holds that lens's 20 when the design, which
        // has no size, arrives.
        QVERIFY(screens.set().openLensFile(example()));
        const QString design = path("nosize.seq");
        // No CIR line, so the design gives no size. The first surface carries 50, 5 and the glass,
        // the second -50.
        writeAll(design, "SO 0 1e10\nS 50 5 NBK7_SCHOTT\nS -50 40\nSI 0 0\n");
        QVERIFY(screens.set().openLensFile(design));
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("レンズの大きさ（面の半径）がファイルにありません\n"
                                                                      "レンズサイズを入力して下さい")});
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("50"));
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("5"));
        QCOMPARE(MainFrm->Lb_Thickness->text(), QStringLiteral("5"));
        QCOMPARE(MainFrm->Lb_LeftRadius->text(), QStringLiteral("50"));
        // The second surface's -50 shows as 50.
        QCOMPARE(MainFrm->Lb_RightRadius->text(), QStringLiteral("50"));
        // The road was not run: neither the left screen nor the error screen is shown.
        QVERIFY(!Left_Frm->isVisible());
        QVERIFY(!ErrorFrm->isVisible());
        // Focus waits in the size field for the user to type it.
        QCOMPARE(MainFrm->focusWidget(), static_cast<QWidget*>(MainFrm->Ed_LensSize));
    }

    // A file dropped on a field opens; dropped text stays the field's own business.
    void aFileDroppedOnAFieldOpens()
    {
        for (QLineEdit* field : {static_cast<QLineEdit*>(MainFrm->Ed_Syamei), static_cast<QLineEdit*>(MainFrm->Ed_LensSize),
                                 static_cast<QLineEdit*>(Zumen_Frm->Ed_Bairitu)}) {
            // Reopens the example for each field, so every drop starts from the same lens.
            QVERIFY(screens.set().openLensFile(example()));
            MainFrm->Ed_Syamei->setText(QStringLiteral("別の会社"));
            // Read after the reopen, so for fields other than the company this equals what the
            // dropped file sets.
            const QString before = field->text();
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(example())});
            QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &drop);
            // The drop must open the file, not paste its file: URL into the field.
            QVERIFY(!field->text().contains(QStringLiteral("file:")));
            QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱見本光学"));
            if (field != MainFrm->Ed_Syamei)
                QCOMPARE(field->text(), before);
        }
        // Plain text is no file: the field's own drop handling.
        QMimeData text;
        // Text without URLs is left to the line edit's own drop handling.
        text.setText(QStringLiteral("abc"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainFrm->Ed_Syamei, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainFrm->Ed_Syamei, &drop);
        QVERIFY(MainFrm->Ed_Syamei->text().contains(QStringLiteral("abc")));
    }

    void aSaveThatFailsIsToldAndLeavesNothing()
    {
        // The subfolder none does not exist, so the save fails.
        QVERIFY(!screens.set().saveLensFile(path("none/lens.siravox")));
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("レンズファイル「%1」に保存できません：フォルダー %2 がありません").arg(path("none/lens.siravox"), path("none"))});
    }

    // A lens file may be saved over the lens file it came from; nothing replaces a design
    // file an element came from, nor the open lens file with a sheet.
    void noOutputReplacesTheOpenFile()
    {
        const QString lens = path("open.siravox");
        writeAll(lens, readAll(example()));
        QVERIFY(screens.set().openLensFile(lens));
        // Saving over the lens file that is open is allowed.
        QVERIFY(screens.set().saveLensFile(lens));
        // A symbolic link, so saving the sheet to it would write through to the open lens file.
        const QString sheet = path("open.png");  // a link to the lens file
        std::error_code linked;
        std::filesystem::create_symlink(lens.toStdString(), sheet.toStdString(), linked);
        // A failed link fails the test rather than going on without the link.
        QVERIFY(!linked);
        QString error;
        // The refusal comes back through the error out-parameter, not as a dialog. The lens file's
        // bytes stay as the example's.
        QVERIFY(!Zumen_Frm->saveSheet(sheet, &error));
        QCOMPARE(error, QStringLiteral("%1 は入力のファイルです。別の名前を指定して下さい").arg(sheet));
        QCOMPARE(readAll(lens), readAll(example()));

        const QString design = path("planoconvex.zmx");
        // A small design file whose element is plano-convex.
        const QByteArray designBytes = "SURF 0\nSURF 1\n CURV 0.02\n DISZ 5\n GLAS N-BK7\n DIAM 10\nSURF 2\n DIAM 10\nSURF 3\n";
        writeAll(design, designBytes);
        // The opened design file becomes the input.
        QVERIFY(screens.set().openLensFile(design));
        screens.dialogs.clear();
        // Saving a lens file over it is refused, and its bytes stay.
        QVERIFY(!screens.set().saveLensFile(design));
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("%1 は入力のファイルです。別の名前を指定して下さい").arg(design)});
        QCOMPARE(readAll(design), designBytes);
        // The lens file earlier refused as a sheet target can be saved to now, because it is no
        // longer the open file.
        QVERIFY(screens.set().saveLensFile(lens));  // the earlier lens file is no longer open
    }

    void aDesignWithTwoElementsAsksWhichOne()
    {
        QVERIFY(screens.set().openLensFile(example()));
        // An upper-case suffix is accepted.
        const QString design = path("doublet.SEQ");
        writeAll(design, "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n CIR 10\nS -40 2 B270\n CIR 10\nS -200 40\n CIR 10\nSI 0 0\n");
        // Cancelled: nothing changes, nothing is said.
        const std::string before = screensNow();
        // The answer -1 cancels the element chooser.
        screens.dialogs.choice(-1);
        QVERIFY(!screens.set().openLensFile(design));
        QCOMPARE(screensNow(), before);
        // The one log entry is the chooser, listing both elements. CIR 10 gives Ø20 on each.
        QCOMPARE(screens.dialogs.log().size(), size_t{1});
        QCOMPARE(screens.dialogs.log().front().text, QStringLiteral("1: 面 1–2　NBK7_SCHOTT　Ø20\n2: 面 2–3　B270　Ø20"));

        screens.dialogs.clear();
        // The index is zero-based: 1 picks the second listed element, the B270 one.
        screens.dialogs.choice(1);
        QVERIFY(screens.set().openLensFile(design));
        QCOMPARE(screens.dialogs.choosers(), QStringList{QStringLiteral("読み込むレンズの要素を選んで下さい")});
        // The outer diameter is 20 + 2 = 22 mm, and the glass missing from the catalog is reported
        // in the same message.
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("外径を有効径より 2 mm 大きい 22 mm としました\n"
                                                                      "硝材「B270」はカタログにありません")});
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), 2);  // turned round into a meniscus
        // The radii -40 and -200 come out as 200 on the left and 40 on the right: the element was
        // turned round.
        QCOMPARE(Left_Frm->Ed_LeftRadius->text(), QStringLiteral("200"));
        QCOMPARE(Right_Frm->Ed_RightRadius->text(), QStringLiteral("40"));
        QCOMPARE(MainFrm->Ed_Yukoukei->text(), QStringLiteral("20"));
        QCOMPARE(MainFrm->Ed_Koujiku->text(), QStringLiteral("150"));  // not in the file: kept
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱見本光学"));
        QCOMPARE(Mitsumori_Frm->glassRecord()[1], QStringLiteral("B270"));  // no earlier glass stays
        // Only the element's glass name stays; no index from the earlier glass is kept.
        QCOMPARE(Mitsumori_Frm->glassRecord()[2], QString());
        QVERIFY(Zumen_Frm->isVisible());
        QVERIFY(!ErrorFrm->isVisible());
    }

    // An imported element keeps each side's Øe, where it came from and its glass's exact indices,
    // in lens files and between runs; a new 有効径 is both sides'.
    void aDesignKeepsEachSidesApertureItsSourceAndItsGlass()
    {
        const QString design = path("sides.seq");
        // CIR 9 and CIR 7 give each side's effective diameter, 18 and 14.
        writeAll(design, "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n CIR 9\nS -50 40\n CIR 7\nSI 0 0\n");
        QVERIFY(screens.set().openLensFile(design));
        QCOMPARE(MainFrm->Ed_Yukoukei->text(), QStringLiteral("18"));
        // 20, which is 2 more than the 18.
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("20"));
        // Shown rounded here; the lens file keeps 1.5168.
        QCOMPARE(Mitsumori_Frm->glassRecord()[2], QStringLiteral("1.517"));  // as the glass screens show it
        auto kept = [](bool glass) {
            const LensFile lens = CollectLensFile();
            QVERIFY(lens.leftYukoukei && lens.rightYukoukei);
            QCOMPARE(lens.leftYukoukei->text, std::string("18"));
            QCOMPARE(lens.rightYukoukei->text, std::string("14"));
            // The source names the design file by its bare name.
            QVERIFY(lens.source == (LensSource{"sides.seq", 1, 1, 2, false}));
            if (!glass)
                return;
            QCOMPARE(QString::fromStdString(*lens.glass[2]), QStringLiteral("1.5168"));
            QCOMPARE(*lens.glass[3], std::string("64.17"));
        };
        kept(true);
        const QString saved = path("sides.siravox");
        QVERIFY(screens.set().saveLensFile(saved));
        const QByteArray text = readAll(saved);
        QVERIFY(text.contains("\"RightYukoukei\": \"14\""));
        QVERIFY(text.contains("\"Nd\": \"1.5168\""));
        QVERIFY(text.contains("\"Source\""));

        // Destroys and recreates the screens, like a new run of the program, reading back from the
        // store.
        screens.destroy();
        screens.create(true);
        screens.start();
        // The glass is skipped here because after the restart the glass record comes from the
        // glass screens, not from the store.
        kept(false);  // the glass record is the glass screens', not the store's

        // 有効径 typed anew is both sides'; the source stays.
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("16"));
        const LensFile typed = CollectLensFile();
        // A newly typed effective diameter clears both per-side values.
        QVERIFY(!typed.leftYukoukei && !typed.rightYukoukei);
        QVERIFY(typed.source.has_value());
        // A glass chosen on the glass screens is theirs.
        Mitsumori_Frm->setGlassRecord({QStringLiteral("SCHOTT"), QStringLiteral("N-SF2"), QStringLiteral("1.648"),
                                       QStringLiteral("33.8")});
        // A glass set on the glass screens replaces the imported exact index.
        QCOMPARE(*CollectLensFile().glass[2], std::string("1.648"));
    }

    void aRefusedDesignChangesNothing()
    {
        const QString design = path("toric.zmx");
        // The first surface's type is TOROIDAL, which the reader refuses.
        writeAll(design, "SURF 0\nSURF 1\n TYPE TOROIDAL\n CURV 0.02\n DISZ 5\n GLAS N-BK7\n DIAM 10\n"
                         "SURF 2\n CURV -0.02\n DIAM 10\nSURF 3\n");
        const std::string before = screensNow();
        QVERIFY(!screens.set().openLensFile(design));
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("設計ファイル「%1」を開けません：面 1 の種類 TOROIDAL は扱えません").arg(design)});
        // A refused design leaves the screens exactly as they were.
        QCOMPARE(screensNow(), before);
    }

    void startingWithAFileAsksNoLensSizeQuestion()
    {
        screens.destroy();
        screens.create();
        // Starting with a file opens it at start-up, in place of asking for the lens size.
        screens.set().start(example());
        QVERIFY(MainFrm->isVisible());
        QVERIFY(Zumen_Frm->isVisible());
        QVERIFY(screens.dialogs.log().empty());
    }
};

// Supplies main. The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLensFiles)
#include "tst_lensfiles.moc"
