// The drawing screen: magnification, the kept sheet, the glass question and the saved files.
#include "screens/drawing/tzumen_frm.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/lens/tmainfrm.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "screentest.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QXmlStreamReader>

namespace {

// A 両凸 lens of two R 50 spheres, 20 mm across, thickness as given, both sides finished.
void finishSphericalLens(const char* thickness)
{
    fillPassingLens();
    MainFrm->Ed_Thickness->setText(QString::fromLatin1(thickness));
    QVERIFY(MainFrm->CheckSpec());
    MainFrm->lensSpec.LensForm = 0;
    for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
        screen->EdRadius->setText(QStringLiteral("50"));
        screen->EdK->setText(QStringLiteral("0"));
        screen->RgHosei->setItemIndex(0);
        screen->Finish();
    }
}

// Exact comparison with opaque white, so a pixel that is only nearly white, such as a blended edge
// pixel, counts as not white.
bool isWhite(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

// Scans every pixel of the rectangle with both edges included, so QRect(54, 300, 3, 1) tests three
// pixels in one row; a pixel counts as ink when its lightness is under 128, so black and mid-dark
// colours qualify.
bool hasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                return true;
    return false;
}

} // namespace

// init builds fresh screens before each test function and cleanup destroys them after it, so no
// test sees another's fields, sheet or queued dialog answers.
class TestZumenFrm : public QObject {
    Q_OBJECT
    TestScreens screens;
    // One folder for the whole run, since the test object lives across all test functions; the
    // tests keep apart by giving each file its own name.
    QTemporaryDir files;

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    // The window and sheet sizes here are the ones buildLayout sets: a 1000 by 1000 box placed 5
    // pixels in from the content's corner.
    void fieldsAsLaidOut()
    {
        QCOMPARE(Zumen_Frm->windowTitle(), QStringLiteral("図面"));
        QCOMPARE(Zumen_Frm->Label1->text(), QStringLiteral("倍率＝"));
        QVERIFY(Zumen_Frm->Label1->font().bold());
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("3"));  // the main screen's load set it
        QVERIFY(Zumen_Frm->Button3->isEnabled());
        QCOMPARE(Zumen_Frm->Button3->text(), QStringLiteral("保存"));
        QCOMPARE(Zumen_Frm->Mitsumori_Btn->text(), QStringLiteral("見積書作成"));
        QCOMPARE(Zumen_Frm->Button1->text(), QStringLiteral("図面表示"));
        QCOMPARE(Zumen_Frm->Button2->text(), QStringLiteral("閉じる"));
        QCOMPARE(Zumen_Frm->PaintBox1->size(), QSize(1000, 1000));
        QCOMPARE(Zumen_Frm->PaintBox1->pos(), QPoint(5, 5));
        QCOMPARE(Zumen_Frm->size(), QSize(1020, 710));
    }

    // Only the exact texts " " and "0" fall back to 3, because Button1Click compares the text
    // itself; "0.0" is not one of them, so it is read as 0. Signs and exponents pass straight
    // through StrToFloat, and no range is checked.
    void magnificationRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("magnification");
        QTest::newRow("one blank") << " " << 3.0;
        QTest::newRow("zero") << "0" << 3.0;
        QTest::newRow("decimal") << "2.5" << 2.5;
        QTest::newRow("negative mirrors") << "-4" << -4.0;
        QTest::newRow("exponent") << "1e1" << 10.0;
        QTest::newRow("no range limit") << "0.0" << 0.0;
    }

    void magnificationRules()
    {
        QFETCH(QString, text);
        QFETCH(double, magnification);
        Zumen_Frm->Ed_Bairitu->setText(text);
        QTest::mouseClick(Zumen_Frm->Button1, Qt::LeftButton);
        QCOMPARE(Zumen_Frm->Bairitu, magnification);
        // None of these texts may raise an error dialog.
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }

    // A first sheet is drawn at 3; the unreadable text must then leave both Bairitu and the kept
    // picture as they were. The reported error ends the click before anything is assigned or
    // painted.
    void aMagnificationThatIsNoNumberKeepsThePreviousSheet()
    {
        finishSphericalLens("5");
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("3"));
        Zumen_Frm->Button1Click();
        const QImage before = Zumen_Frm->PaintBox1->grab().toImage();
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("abc"));
        QTest::mouseClick(Zumen_Frm->Button1, Qt::LeftButton);
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「abc」は有効な数値ではありません。")});
        QCOMPARE(Zumen_Frm->Bairitu, 3.0);
        QCOMPARE(Zumen_Frm->PaintBox1->grab().toImage(), before);
    }

    void enterRepaintsAndTheFieldTurnsAqua()
    {
        // Queued and then cleared, so no answer is left waiting for a question this test does not
        // expect.
        screens.dialogs.no();  // the lens-size question of a passing main screen is not asked here
        screens.dialogs.clear();
        // The window must be active for the click to give the field focus, which is what runs
        // Ed_BairituEnter.
        Zumen_Frm->show();
        QApplication::setActiveWindow(Zumen_Frm);
        QVERIFY(QTest::qWaitForWindowActive(Zumen_Frm));
        QTest::mouseClick(Zumen_Frm->Ed_Bairitu, Qt::LeftButton);
        QCOMPARE(Zumen_Frm->Ed_Bairitu->backgroundColor(), QColor(0, 255, 255));
        Zumen_Frm->Ed_Bairitu->selectAll();
        QTest::keyClicks(Zumen_Frm->Ed_Bairitu, QStringLiteral("-x7"));  // no filter
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("-x7"));
        // retype and pressEnter come from the shared test helpers; Enter arrives as key 13, which
        // Ed_BairituKeyPress turns into Button1Click.
        retype(Zumen_Frm->Ed_Bairitu, QStringLiteral("7"));
        pressEnter(Zumen_Frm->Ed_Bairitu);
        QCOMPARE(Zumen_Frm->Bairitu, 7.0);
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("7"));
        // Nothing sets the colour back.
        QTest::mouseClick(Zumen_Frm->Button1, Qt::LeftButton);
        QCOMPARE(Zumen_Frm->Ed_Bairitu->backgroundColor(), QColor(0, 255, 255));
    }

    // With magnification 3, a profile point at height Y and depth Z lies at x = 490 + 3·Z and y =
    // 185 ∓ 3·Y. For example, Y = 5 mm gives rows 170 and 200. The two rows checked are the
    // mirrored upper and lower halves.
    void theSheetOnScreen()
    {
        finishSphericalLens("5");
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);  // shows (loads, paints) and paints again
        QVERIFY(Zumen_Frm->isVisible());
        QCOMPARE(Zumen_Frm->Bairitu, 3.0);
        const QImage sheet = Zumen_Frm->PaintBox1->grab().toImage();
        QCOMPARE(sheet.size(), QSize(1000, 1000));
        // The frame, two pixels wide.
        QVERIFY(hasInk(sheet, QRect(54, 300, 3, 1)));
        QVERIFY(hasInk(sheet, QRect(400, 4, 1, 3)));
        // The left profile in red (its rim pixel lies under the size dimension's black line).
        const SagProfile& left = MainFrm->LeftProfile;
        QVERIFY(left.Count > 10);
        const int n = left.Count / 2;
        const int x = static_cast<int>(490 + 3 * left.Z(n));
        QCOMPARE(sheet.pixelColor(x, static_cast<int>(185 - 3 * left.Y(n))), QColor(255, 0, 0));
        QCOMPARE(sheet.pixelColor(x, static_cast<int>(185 + 3 * left.Y(n))), QColor(255, 0, 0));
        // The upper edge line, red, from the left rim toward the right one.
        const int rimX = static_cast<int>(490 + 3 * left.Z(left.Count));
        const int rimY = static_cast<int>(185 - 3 * left.Y(left.Count));
        // Four pixels right of the left rim lies on the upper edge line, not on the profile
        // itself.
        QCOMPARE(sheet.pixelColor(rimX + 4, rimY), QColor(255, 0, 0));
        // No note for a 3 mm edge: the note area stays white.
        QVERIFY(!hasInk(sheet, QRect(255, 190, 120, 100)));
        QVERIFY(isWhite(sheet, 300, 280));
        // Kept: painting the box again gives the same sheet.
        Zumen_Frm->PaintBox1->update();
        QCOMPARE(Zumen_Frm->PaintBox1->grab().toImage(), sheet);
    }

    // With the helper's R 50 sides over 20 mm, each side's sag is 50 − √(2500 − 100) ≈ 1.01 mm. A
    // centre of 5 mm leaves about 2.98 mm at the edge, while 2.5 mm leaves about 0.48 mm, below
    // the 1 mm this test requires.
    void aThinEdgeShowsItsNote()
    {
        finishSphericalLens("2.5");
        QVERIFY(MainFrm->analysis.EdgeThickness <= 1.0);
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("3"));
        Zumen_Frm->Button1Click();
        const QImage sheet = Zumen_Frm->PaintBox1->grab().toImage();
        QVERIFY(hasInk(sheet, QRect(255, 205, 120, 12)));
    }

    // The first press is answered No: the screen opens, the choice at item 4 stays and the group
    // is not marked. The second press, answered Yes, must clear the choice and mark the group
    // green.
    void glassQuestion()
    {
        Mitsumori_Frm->RG_Kiji->setItemIndex(4);  // その他: nothing opens
        screens.dialogs.no();
        QTest::mouseClick(Zumen_Frm->Mitsumori_Btn, Qt::LeftButton);
        QVERIFY(Mitsumori_Frm->isVisible());
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("生地のメーカーを選択して下さい　　")});
        QCOMPARE(screens.dialogs.titles(), QStringList{QStringLiteral("生地のケーカー")});
        QCOMPARE(Mitsumori_Frm->RG_Kiji->itemIndex(), 4);
        QVERIFY(Mitsumori_Frm->RG_Kiji->backgroundColor() != QColor(0, 255, 0));

        screens.dialogs.yes();
        QTest::mouseClick(Zumen_Frm->Mitsumori_Btn, Qt::LeftButton);
        QCOMPARE(Mitsumori_Frm->RG_Kiji->itemIndex(), -1);
        QCOMPARE(Mitsumori_Frm->RG_Kiji->backgroundColor(), QColor(0, 255, 0));
    }

    // The window has to be active because the print action's shortcut works only within its
    // window. The two chooser titles must be logged in the order used.
    void saveButtonAndPrinting()
    {
        finishSphericalLens("5");
        Zumen_Frm->showScreen();
        QApplication::setActiveWindow(Zumen_Frm);
        QVERIFY(QTest::qWaitForWindowActive(Zumen_Frm));
        screens.dialogs.clear();
        // 保存: the same chooser as the sheet's menu.
        const QString svg = files.filePath(QStringLiteral("button.svg"));
        screens.dialogs.fileName(svg);
        QTest::mouseClick(Zumen_Frm->Button3, Qt::LeftButton);
        QVERIFY(QFile::exists(svg));
        // Ctrl+P: the print dialog, then one page.
        const QString pdf = files.filePath(QStringLiteral("printed.pdf"));
        screens.dialogs.printTo(pdf);
        QTest::keyClick(Zumen_Frm, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(screens.dialogs.choosers(), (QStringList{QStringLiteral("図面を保存"), QStringLiteral("印刷")}));
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // One page object in the PDF page tree, i.e. a single printed page.
        QVERIFY(bytes.contains("/Count 1"));
        // Cancelled: nothing printed, nothing said.
        screens.dialogs.clear();
        // An empty target makes the print chooser report a cancel, and the log may then hold only
        // that chooser entry, with no error.
        screens.dialogs.printTo(QString());
        Zumen_Frm->PrintSheet();
        QCOMPARE(screens.dialogs.log().size(), size_t{1});
    }

    // saveSheet chooses the format from the extension: a 1000 by 1000 PNG, a complete PDF with
    // embedded fonts, and an SVG whose text elements carry the sheet's words.
    void theSheetSavedInThreeFormats()
    {
        finishSphericalLens("5");
        Zumen_Frm->Ed_Bairitu->setText(QStringLiteral("3"));
        Zumen_Frm->Button1Click();
        QString error;

        const QString png = files.filePath(QStringLiteral("図面.png"));
        QVERIFY2(Zumen_Frm->saveSheet(png, &error), qPrintable(error));
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(1000, 1000));

        const QString pdf = files.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY2(Zumen_Frm->saveSheet(pdf, &error), qPrintable(error));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdfFile.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF-"));
        QVERIFY(pdfBytes.trimmed().endsWith("%%EOF"));
        QVERIFY(pdfBytes.contains("/FontFile"));  // fonts embedded

        const QString svg = files.filePath(QStringLiteral("sheet.svg"));
        QVERIFY2(Zumen_Frm->saveSheet(svg, &error), qPrintable(error));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svgFile);
        QStringList texts;
        while (!xml.atEnd()) {
            // IncludeChildElements also collects text held in child elements of a text element.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(texts.contains(QStringLiteral("Ｒ１側")));
        QVERIFY(texts.contains(QStringLiteral("Ｒ２側")));

        // Refused: an unknown kind of file, and a folder that is not there. Nothing is left behind.
        const QString odd = files.filePath(QStringLiteral("sheet.bmp"));
        QVERIFY(!Zumen_Frm->saveSheet(odd, &error));
        // The refusal has to be a single line of message text.
        QVERIFY(!error.contains(QLatin1Char('\n')));
        QVERIFY(!QFile::exists(odd));
        const QString nowhere = files.filePath(QStringLiteral("missing/sheet.png"));
        QVERIFY(!Zumen_Frm->saveSheet(nowhere, &error));
        QVERIFY(!QFile::exists(nowhere));
    }

    // A file with a 1.1 mm centre. Opening it shows the drawing screen with a 製作不可 verdict and a
    // 1.21 mm remedy. Applying that remedy must write the field, rejudge the lens and disable the
    // button.
    void theDrawnLensIsJudgedAndItsRemedyApplied()
    {
        // Thinner inside than at its rim: 0.900 mm at 6.6 mm from the centre.
        const QString path = files.filePath(QStringLiteral("thin.siravox"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"Format": "siravox-lens", "Version": 1, "LensSize": "20", "Yukoukei": "18", "LensSeido": "0.05",
                   "LensForm": 2, "Thickness": "1.1", "ThicknessSeido": "0.05",
                   "Left": {"Kind": "aspheric", "Radius": "10", "K": "-1"}, "Right": {"Kind": "spherical", "Radius": "12"}})");
        f.close();
        QVERIFY(screens.set().openLensFile(path));
        QVERIFY(Zumen_Frm->isVisible());
        const QString said = Zumen_Frm->Lb_Kaizen->text();
        QVERIFY2(said.startsWith(QStringLiteral("判定：製作不可\n・このレンズは中心から 6.6 mm の所で厚さが 0.9000 mm です。")),
                 qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("改善案：中心厚を 1.21 mm 以上にすると")));
        QVERIFY(Zumen_Frm->Btn_Kaizen->isEnabled());
        // Not on the sheet: the sheet notes the thickness in its own words.
        QTest::mouseClick(Zumen_Frm->Btn_Kaizen, Qt::LeftButton);
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("1.21"));
        QCOMPARE(Zumen_Frm->Lb_Kaizen->text(), QStringLiteral("判定：製作可"));
        QVERIFY(!Zumen_Frm->Btn_Kaizen->isEnabled());
    }
};

QTEST_MAIN(TestZumenFrm)
#include "tst_zumenfrm.moc"
