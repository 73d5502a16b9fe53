// The ISO drawing on the screens: the codes screen's fields, its defaults, the codes in lens
// files and the store, and the ISO sheet saved after its completeness check.
#include "screens/drawing/isozoomview.h"
#include "screens/drawing/tiso_frm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/lensfiles.h"
#include "screens/store.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "screentest.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#ifndef SIRAVOX_EXAMPLES
#error "the examples folder is needed"
#endif

namespace {

// The example lens file from the examples folder the build has to supply.
const QString Example = QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox");

// The example with ISO codes of its own: a version 2 lens file.
QByteArray exampleWithCodes()
{
    QByteArray text = readAll(Example);
    // The version becomes 2 and an Iso block is inserted after the Magnification line. Each
    // replace must match the example's exact text, spacing and newline included, because a miss
    // leaves the text unchanged.
    text.replace("\"Version\": 1,", "\"Version\": 2,");
    text.replace("  \"Magnification\": \"5\"\n",
                 "  \"Magnification\": \"5\",\n"
                 "  \"Iso\": {\n"
                 "    \"DrawingNumber\": \"SV-0001\",\n"
                 "    \"Stress\": \"0/20\",\n"
                 "    \"Left\": {\n"
                 "      \"Form\": \"3/-(0.5)\",\n"
                 "      \"Coating\": \"AR 400–700 nm\",\n"
                 "      \"Chamfer\": \"0.2×45°\"\n"
                 "    }\n"
                 "  }\n");
    return text;
}

// focusTo selects the whole text, so the keys replace it, and Tab then leaves the field. The first
// test shows that a refused entry keeps the focus there.
void type(EntryField* field, const QString& text)
{
    focusTo(field);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

} // namespace

// Every test starts from freshly created and started screens and ends with destroyChecked. Files
// go to a temporary folder.
class TestIsoFrm : public QObject {
    Q_OBJECT
    TestScreens screens;
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    // An entry that does not parse is reported with an example of the form and never reaches
    // codes(). Entries that parse are stored as typed, except that an x is turned into ×.
    void wrongFormsAreRefusedWithAnExample()
    {
        Iso_Frm->showScreen();
        QApplication::setActiveWindow(Iso_Frm);
        QVERIFY(QTest::qWaitForWindowActive(Iso_Frm));
        type(Iso_Frm->Ed_IsoLeft[0], QStringLiteral("3/5(1"));
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("3/ 面形状 の書き方ではありません（例：3/5(1/0.5)）")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Iso_Frm->Ed_IsoLeft[0]));
        QCOMPARE(Iso_Frm->codes().left.form, std::string());  // never reaches a file or sheet
        screens.dialogs.clear();
        type(Iso_Frm->Ed_IsoLeft[0], QStringLiteral("3/5(1/0.5)"));
        type(Iso_Frm->Ed_IsoRight[1], QStringLiteral("4/2'30\""));
        type(Iso_Frm->Ed_IsoBubbles, QStringLiteral("1/3×0.25"));
        QCOMPARE(screens.dialogs.errors(), QStringList{});
        QCOMPARE(Iso_Frm->codes().left.form, std::string("3/5(1/0.5)"));
        QCOMPARE(Iso_Frm->codes().right.centring, std::string("4/2'30\""));
        QCOMPARE(Iso_Frm->codes().bubbles, std::string("1/3×0.25"));
        // An x typed for × is kept as ×; C beyond B is refused.
        type(Iso_Frm->Ed_IsoLeft[2], QStringLiteral("5/3x0.16"));
        QCOMPARE(Iso_Frm->Ed_IsoLeft[2]->text(), QStringLiteral("5/3×0.16"));
        QCOMPARE(Iso_Frm->codes().left.imperfections, std::string("5/3×0.16"));
        type(Iso_Frm->Ed_IsoRight[0], QStringLiteral("3/3(0/2)"));
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("3/ 面形状 の回転対称な部分 C（2）が不規則性 B（0）を超えています（3/A(B/C) は C ≤ B）")});
        QCOMPARE(Iso_Frm->codes().right.form, std::string());
    }

    // A lens without codes of its own gives defaults only as placeholder text, and Lb_IsoDefaults
    // names the lens value each one was taken from.
    void defaultsComeFromTheLensAndSayWhence()
    {
        QVERIFY(screens.set().openLensFile(Example));
        Iso_Frm->showScreen();
        QCOMPARE(Iso_Frm->Ed_IsoLeft[1]->placeholderText(), QStringLiteral("4/2'30\""));
        QCOMPARE(Iso_Frm->Ed_IsoRight[0]->placeholderText(), QStringLiteral("3/1(3/1)"));
        // An asphere's form is its tolerance PV ±1 µm, not its fringes.
        QCOMPARE(Iso_Frm->Ed_IsoLeft[0]->placeholderText(), QStringLiteral("3/-(7.4)"));
        QVERIFY(Iso_Frm->Lb_IsoDefaults->text().contains(QStringLiteral("形状の許容差 PV ±1 µm から")));
        QVERIFY(Iso_Frm->Lb_IsoDefaults->text().contains(QStringLiteral("光軸 150″ から")));
        QVERIFY(Iso_Frm->Lb_IsoDefaults->text().contains(QStringLiteral("ニュートン 1・アス 2・クセ 1 本から（λ 546.07 nm）")));
        QCOMPARE(Iso_Frm->codes(), IsoCodes{});  // a default is no code of the lens's own
    }

    // Codes read from a version 2 file fill the fields and save back byte for byte, and they
    // survive SaveAll and a new start. Opening the plain example clears them and saves it
    // unchanged, so a lens without codes is written without an Iso block and as version 1.
    void codesTravelWithLensFilesAndTheStore()
    {
        writeAll(path("codes.siravox"), exampleWithCodes());
        QVERIFY(screens.set().openLensFile(path("codes.siravox")));
        QCOMPARE(Iso_Frm->Ed_IsoZuban->text(), QStringLiteral("SV-0001"));
        QCOMPARE(Iso_Frm->Ed_IsoLeft[5]->text(), QStringLiteral("0.2×45°"));
        QVERIFY(screens.set().saveLensFile(path("again.siravox")));
        QCOMPARE(readAll(path("again.siravox")), exampleWithCodes());
        // Kept between runs.
        SaveAll();
        screens.destroy();
        // Created and started again, the screens show what SaveAll kept.
        screens.create(true);
        screens.start();
        screens.dialogs.clear();
        QCOMPARE(Iso_Frm->Ed_IsoLeft[0]->text(), QStringLiteral("3/-(0.5)"));
        // A lens without codes takes none from the lens before it.
        QVERIFY(screens.set().openLensFile(Example));
        QCOMPARE(Iso_Frm->codes(), IsoCodes{});
        QVERIFY(screens.set().saveLensFile(path("plain.siravox")));
        QCOMPARE(readAll(path("plain.siravox")), readAll(Example));
    }

    void theIsoSheetIsCheckedBeforeItIsSaved()
    {
        QVERIFY(screens.set().openLensFile(Example));
        Zumen_Frm->showScreen();
        // Item 1 of Rg_Yousiki is the ISO style: an A4 sheet at 2:1, with Ed_Bairitu disabled.
        QTest::mouseClick(Zumen_Frm->Rg_Yousiki->item(1), Qt::LeftButton);
        QVERIFY(Zumen_Frm->isoStyle());
        QVERIFY(Zumen_Frm->isoDrawing());
        QCOMPARE(Zumen_Frm->isoDrawing()->paper, std::string("A4"));
        QCOMPARE(Zumen_Frm->isoDrawing()->scaleText, std::string("2:1"));
        QVERIFY(!Zumen_Frm->Ed_Bairitu->isEnabled());  // the sheet chooses its own scale
        // A double click shows it enlarged, fitted to its window; Ctrl+wheel and + and − zoom.
        QTest::mouseDClick(Zumen_Frm->PaintBox1, Qt::LeftButton, {}, QPoint(300, 300));
        auto* zoom = Zumen_Frm->findChild<IsoZoomView*>(QStringLiteral("IsoZoomView"));
        QVERIFY(zoom && zoom->isVisible());
        const double fitted = zoom->pixelsPerMm();
        // Fitted means the whole 297 × 210 mm sheet fits the window, with at least one side
        // filling more than 80 % of it.
        QVERIFY(297 * fitted <= zoom->width() && 210 * fitted <= zoom->height());
        QVERIFY(297 * fitted > zoom->width() * 0.8 || 210 * fitted > zoom->height() * 0.8);
        QTest::keyClick(zoom, Qt::Key_Plus);
        // QCOMPARE on doubles is fuzzy, so × 1.25, two ÷ 1.25 and the Ctrl+wheel notch of 120 back
        // up still compare equal despite rounding.
        QCOMPARE(zoom->pixelsPerMm(), fitted * 1.25);
        QTest::keyClick(zoom, Qt::Key_Minus);
        QTest::keyClick(zoom, Qt::Key_Minus);
        QCOMPARE(zoom->pixelsPerMm(), fitted / 1.25);
        QWheelEvent wheel(QPointF(100, 100), zoom->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        // The event is sent to the viewport, as a real wheel turn over the picture would be, and
        // the scroll area hands it on to wheelEvent.
        QApplication::sendEvent(zoom->viewport(), &wheel);
        QCOMPARE(zoom->pixelsPerMm(), fitted);
        zoom->hide();
        // Leaving the ISO style enables Ed_Bairitu again. The style is then chosen once more for
        // the saves below.
        QTest::mouseClick(Zumen_Frm->Rg_Yousiki->item(0), Qt::LeftButton);
        QVERIFY(Zumen_Frm->Ed_Bairitu->isEnabled());
        QTest::mouseClick(Zumen_Frm->Rg_Yousiki->item(1), Qt::LeftButton);
        // Warnings are listed beside the sheet; the complete example saves without a question.
        QVERIFY(Zumen_Frm->Lb_Kaizen->text().contains(QStringLiteral("ISO 図面の注意：図番がありません")));
        screens.dialogs.clear();
        // The scripted dialogs answer the save chooser with this path. A missing drawing number is
        // only a warning, so no question is asked.
        screens.dialogs.fileName(path("example.pdf"));
        QTest::mouseClick(Zumen_Frm->Button3, Qt::LeftButton);
        QCOMPARE(screens.dialogs.questions(), QStringList{});
        // The chooser starts with the filter of the name it suggests.
        QVERIFY(screens.dialogs.log().back().text.endsWith(QStringLiteral("meniscus ISO図面.pdf")));
        QCOMPARE(screens.dialogs.log().back().filter, QStringLiteral("PDF 文書 (*.pdf)"));
        QVERIFY(readAll(path("example.pdf")).startsWith("%PDF"));
        // A code typed on the codes screen shows on the sheet at once, once each.
        Iso_Frm->showScreen();
        QApplication::setActiveWindow(Iso_Frm);
        QVERIFY(QTest::qWaitForWindowActive(Iso_Frm));
        type(Iso_Frm->Ed_IsoZuban, QStringLiteral("SV-0009"));
        QVERIFY(!Zumen_Frm->Lb_Kaizen->text().contains(QStringLiteral("図番がありません")));
        // When the list is built again after the edit, each warning still appears once, not once
        // per rebuild.
        QCOMPARE(Zumen_Frm->Lb_Kaizen->text().count(QStringLiteral("ISO 図面の注意：材料の 0/")), 1);
        const auto& items = Zumen_Frm->isoDrawing()->items;
        QVERIFY(std::any_of(items.begin(), items.end(), [](const PaperItem& i) { return i.text == "SV-0009"; }));
        Iso_Frm->closeScreen();

        // An aspheric side without coefficients is an error: asked about, declined, nothing written.
        QByteArray bare = readAll(Example);
        // Zeroing K and the two coefficients leaves the aspheric side bare, which is an error
        // rather than a warning.
        bare.replace("\"K\": \"-0.8\"", "\"K\": \"0\"").replace("\"-2.1\"", "\"0\"").replace("\"3.5\"", "\"0\"");
        writeAll(path("bare.siravox"), bare);
        QVERIFY(screens.set().openLensFile(path("bare.siravox")));
        QVERIFY(Zumen_Frm->Lb_Kaizen->text().contains(QStringLiteral("ISO 図面の誤り：左面は非球面ですが、係数がありません")));
        // However many messages there are, each can be scrolled to.
        auto* messages = Zumen_Frm->findChild<QScrollArea*>(QStringLiteral("KaizenScroll"));
        QCOMPARE(messages->widget(), static_cast<QWidget*>(Zumen_Frm->Lb_Kaizen));
        QVERIFY(Zumen_Frm->Lb_Kaizen->text().count(QLatin1Char('\n')) >= 8);
        // The label's height at the viewport's width is within the visible height plus the scroll
        // range, so every line can be reached.
        QVERIFY(Zumen_Frm->Lb_Kaizen->heightForWidth(messages->viewport()->width()) <=
                messages->viewport()->height() + messages->verticalScrollBar()->maximum());
        screens.dialogs.clear();
        // An error asks before saving. Declined, nothing is written; answered yes with a path, the
        // PDF is written.
        screens.dialogs.no();
        QTest::mouseClick(Zumen_Frm->Button3, Qt::LeftButton);
        QCOMPARE(screens.dialogs.questions().size(), 1);
        QVERIFY(screens.dialogs.questions().front().contains(QStringLiteral("・左面は非球面ですが、係数がありません")));
        QVERIFY(screens.dialogs.questions().front().endsWith(QStringLiteral("このまま保存しますか？")));
        QVERIFY(!QFile::exists(path("bare.pdf")));
        screens.dialogs.clear();
        screens.dialogs.yes().fileName(path("bare.pdf"));
        QTest::mouseClick(Zumen_Frm->Button3, Qt::LeftButton);
        QVERIFY(readAll(path("bare.pdf")).startsWith("%PDF"));
        // Printing asks the same question first.
        screens.dialogs.clear();
        // The scripted dialogs send the print to a PDF file, after the same question.
        screens.dialogs.yes().printTo(path("printed.pdf"));
        Zumen_Frm->findChild<QAction*>(QStringLiteral("SheetPrint"))->trigger();
        QCOMPARE(screens.dialogs.questions().size(), 1);
        QVERIFY(screens.dialogs.questions().front().endsWith(QStringLiteral("このまま印刷しますか？")));
        QVERIFY(readAll(path("printed.pdf")).startsWith("%PDF"));
        // The style is kept between runs.
        SaveAll();
        screens.destroy();
        screens.create(true);
        screens.start();
        screens.dialogs.clear();
        // The ISO style chosen above comes back after the restart.
        QCOMPARE(Zumen_Frm->Rg_Yousiki->itemIndex(), 1);
    }

    // Btn_Iso and the IsoCodes action both show the codes screen.
    void theCodesScreenOpensFromTheDrawingScreen()
    {
        Zumen_Frm->showScreen();
        QVERIFY(!Iso_Frm->isVisible());
        QTest::mouseClick(Zumen_Frm->Btn_Iso, Qt::LeftButton);
        QVERIFY(Iso_Frm->isVisible());
        QCOMPARE(Iso_Frm->windowTitle(), QStringLiteral("ISO 10110 の指示"));
        Iso_Frm->closeScreen();
        Zumen_Frm->findChild<QAction*>(QStringLiteral("IsoCodes"))->trigger();
        QVERIFY(Iso_Frm->isVisible());
    }
};

QTEST_MAIN(TestIsoFrm)
#include "tst_isofrm.moc"
