// The sheet's files: SVG that always parses, agrees with the PNG and stays small; PDF on one A4 page.
#include "drawing/render/sheetrender.h"
#include "surface/analysis.h"

#include <QImage>
#include <QPdfWriter>
#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Parses the document; the texts it holds, or a failure.
QStringList svgTexts(const QByteArray& svg, QString* error)
{
    // Reading stops at the document's end or its first error; error must not be null.
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    if (xml.hasError())
        *error = xml.errorString();
    return texts;
}

// The made-up maker, with the real face measuring the texts, so that units are placed as the
// renderer will draw them.
SheetInput plainSheet()
{
    SheetInput in;
    in.maker = MakerDetails();
    in.measure = SheetTextWidth;
    return in;
}

} // namespace

class TestSheetRender : public QObject {
    Q_OBJECT

private slots:
    void svgTextsWithCharactersXmlDoesNotAllow_data()
    {
        // Each row pairs a customer name with what the parsed SVG text must read. Disallowed
        // characters become U+FFFD. Markup and tab come back as written, because the parser undoes
        // the escaping. A character beyond the BMP survives whole.
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("U+0001") << QStringLiteral("A\u0001B") << QStringLiteral("A\uFFFDB");
        QTest::newRow("U+000B") << QStringLiteral("\u000B") << QStringLiteral("\uFFFD");
        QTest::newRow("U+FFFE") << QStringLiteral("x\uFFFEy") << QStringLiteral("x\uFFFDy");
        QTest::newRow("tab and markup") << QStringLiteral("<a&b>\t\"") << QStringLiteral("<a&b>\t\"");
        QTest::newRow("beyond the BMP") << QStringLiteral("𠮷野家") << QStringLiteral("𠮷野家");
    }

    void svgTextsWithCharactersXmlDoesNotAllow()
    {
        QFETCH(QString, customer);
        QFETCH(QString, shown);
        SheetInput in = plainSheet();
        in.customer = {customer.toStdString(), "", ""};
        QString error;
        // The customer name is one of the sheet's texts, so it must appear among the parsed texts.
        const QStringList texts = svgTexts(SheetSvg(PaintSheet(in)), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(QLatin1Char('|'))));
    }

    void svgFrameSitsOnThePngsPixels()
    {
        const DisplayList ops = PaintSheet(plainSheet());
        const QImage png = RenderSheet(ops, Qt::white);
        // The frame's pen is 2 pixels wide: PNG columns 919 and 920, rows 599 and 600.
        QCOMPARE(png.pixelColor(920, 300), QColor(Qt::black));
        QCOMPARE(png.pixelColor(921, 300), QColor(Qt::white));
        QCOMPARE(png.pixelColor(300, 600), QColor(Qt::black));
        QCOMPARE(png.pixelColor(300, 601), QColor(Qt::white));
        // The SVG rect is checked against the same frame the PNG shows.
        const QString svg = QString::fromUtf8(SheetSvg(ops));
        // A 2-pixel stroke centred on x = 920 covers columns 919 and 920.
        QVERIFY(svg.contains(QStringLiteral("<rect x=\"55\" y=\"5\" width=\"865\" height=\"595\"")));
        // Lines: a 1-pixel pen along pixel centres, both ends drawn.
        QVERIFY(svg.contains(QStringLiteral("<line x1=\"490.5\" y1=\"10.5\" x2=\"490.5\" y2=\"350.5\"")));
        QVERIFY(svg.contains(QStringLiteral("stroke-linecap=\"square\"")));
    }

    void svgOfA100mmLensStaysSmall()
    {
        // A biconvex sphere of R 60 on both sides.
        AnalysisInput input;
        input.radius = 60;
        input.lensSize = 100;
        input.thickness = 29;
        auto left = std::make_unique<SagProfile>();
        auto right = std::make_unique<SagProfile>();
        AnalysisState state;
        AnalyseSurface(state, input, *left);
        input.side = 2;
        AnalyseSurface(state, input, *right);
        // More than ten thousand points must collapse, through the pixel set, into a document
        // under 1 MiB that still parses.
        QVERIFY(left->Count > 10000);
        SheetInput in = plainSheet();
        in.spec.LensSize = 100;
        in.spec.Thickness = 29;
        in.left.profile = left.get();
        in.right.profile = right.get();
        in.edgeThickness = state.EdgeThickness;
        const QByteArray svg = SheetSvg(PaintSheet(in));
        QVERIFY2(svg.size() < 1024 * 1024, QByteArray::number(svg.size()));
        QString error;
        svgTexts(svg, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(svg.contains("<path d=\"M"));

        // Magnified a million times nearly all of it lies off the sheet: left out, as the PNG clips it.
        in.magnification = 1e6;
        const QByteArray huge = SheetSvg(PaintSheet(in));
        QVERIFY2(huge.size() < svg.size(), QByteArray::number(huge.size()));
        // Matches every coordinate attribute and every path's move-to point. Each one must lie
        // within the sheet widened by the 2-pixel pen.
        const QRegularExpression number(QStringLiteral("(?:x1|y1|x2|y2|x|y)=\"(-?[0-9.e+]+)\"|M(-?[0-9]+) (-?[0-9]+)h"));
        for (auto m = number.globalMatch(QString::fromUtf8(huge)); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            for (int g = 1; g <= 3; ++g)
                if (found.hasCaptured(g)) {
                    const double v = found.captured(g).toDouble();
                    QVERIFY2(v >= -2 && v <= 1002, qPrintable(found.captured(0)));  // a 1000-pixel sheet
                }
        }
    }

    void pdfIsOneA4LandscapePage()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Written at 96 DPI, as WriteSheet writes it. The PDF must hold one page and a media box
        // of 842 × 595 points.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        QVERIFY(PaintSheetPage(PaintSheet(plainSheet()), pdf));
        const QByteArray bytes = buffer.data();
        QVERIFY(bytes.contains("/Count 1"));
        const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const QRegularExpressionMatch m = mediaBox.match(QString::fromLatin1(bytes));
        QVERIFY(m.hasMatch());
        QCOMPARE(qRound(m.captured(1).toDouble()), 842);  // A4 landscape in points
        QCOMPARE(qRound(m.captured(2).toDouble()), 595);
    }
};

QTEST_MAIN(TestSheetRender)
#include "tst_sheetrender.moc"
