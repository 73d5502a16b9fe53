// The sag table's CSV and PDF.
#include "drawing/render/sagtablefile.h"

#include "drawing/render/sheetrender.h"
#include "platform/numbers.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// The glass selection's placeholder is no glass: nothing is printed for it.
std::string shownGlass(const std::string& text)
{
    // Only this exact placeholder string is blanked; every other glass text passes through
    // unchanged.
    return text == "\"  \"" ? std::string() : text;
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString general(double v)
{
    // A non-finite value prints as a dash instead of a number.
    return std::isfinite(v) ? q(FloatToStr(v)) : QStringLiteral("―");
}

QString fixed(double v, int decimals)
{
    return std::isfinite(v) ? q(FormatFixed(v, decimals)) : QStringLiteral("―");
}

// The lines above a side's table: R, K, the coefficients that are not 0 as their values
// a_i = 10^−E × A, the best-fit sphere and the figures.
QStringList sideLines(const SagTableSide& side)
{
    const SurfacePrescription& p = side.prescription;
    // The first line always carries R and K, even for a side whose coefficients are all zero.
    QStringList lines{QStringLiteral("Ｒ %1　　Ｋ %2").arg(q(RadiusText(p.Radius)), general(p.K))};
    QString terms;
    int inLine = 0;
    // Here the terms go four to a line, not three as in the ISO block. Each term keeps its
    // trailing full-width gap, even the last on a line.
    for (size_t i = 1; i <= 20; ++i) {
        if (p.A[i] == 0)
            continue;
        terms += QStringLiteral("Ａ%1 %2　　").arg(i).arg(q(CoefficientText(p.A[i], p.E[i])));
        if (++inLine == 4) {
            lines << terms;
            terms.clear();
            inLine = 0;
        }
    }
    if (!terms.isEmpty())
        lines << terms;
    const SideFigures& f = side.figures;
    lines << QStringLiteral("最適球面の半径 %1 mm　　最適球面からのずれ PV %2 µm　　ずれの傾斜の最大 %3 µm/mm")
                 .arg(std::isfinite(f.bfsRadius) ? q(ShownDecimal(f.bfsRadius, LengthDecimals)) : QStringLiteral("―"),
                      fixed(f.departurePv, 3), fixed(f.departureSlopeMax, 3));
    // A NaN minimum local radius means the side has no locally concave part, and the sheet says so
    // instead of a value.
    lines << (std::isfinite(f.localRadiusMin)
                  ? QStringLiteral("局所曲率半径の最小 %1 mm（Y %2 mm）")
                        .arg(fixed(f.localRadiusMin, 3), fixed(f.localRadiusHeight, 4))
                  : QStringLiteral("局所的に凹の部分はありません"));
    return lines;
}

bool paintPdf(const SagTableDocument& doc, QPdfWriter& pdf)
{
    // A4 portrait with 15 mm margins. At 72 dpi one device unit is one point, so the fonts' point
    // sizes and the 14-unit line height share a scale.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)));
    pdf.setResolution(72);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QFont plain(SheetFontFamily(), 9);
    QFont bold(SheetFontFamily(), 11);
    bold.setBold(true);
    // width and bottom are the page's size in device units, used as the drawing limits below.
    const int width = pdf.width();
    const int bottom = pdf.height();
    const int line = 14;
    // y is the top of the current line; text() draws on a baseline at y + line − 3.
    int y = 0;
    auto text = [&](const QFont& font, int x, const QString& s) {
        p.setFont(font);
        p.drawText(x, y + line - 3, s);
    };
    // Returns true only when it starts a new page, so callers can repeat the column headers there.
    auto newPageIfNeeded = [&](int needed) {
        if (y + needed <= bottom)
            return false;
        pdf.newPage();
        y = 0;
        return true;
    };

    text(bold, 0, QStringLiteral("サグ表"));
    y += line + 4;
    text(plain, 0, QStringLiteral("社名 %1　　担当 %2　　TEL %3").arg(q(doc.customer[0]), q(doc.customer[1]), q(doc.customer[2])));
    y += line;
    text(plain, 0,
         QStringLiteral("硝材 %1 %2　　nd %3　　νd %4")
             .arg(q(shownGlass(doc.glass[0])), q(ShownGlassName(shownGlass(doc.glass[1]), shownGlass(doc.glass[2]))),
                  q(shownGlass(doc.glass[2])), q(shownGlass(doc.glass[3]))));
    y += line;
    text(plain, 0, QStringLiteral("外径 %1 mm　　間隔 %2 mm").arg(general(doc.lensSize), general(doc.step)));
    y += line;
    if (!doc.source.empty()) {
        text(plain, 0, QStringLiteral("出典 %1").arg(q(doc.source)));
        y += line;
    }
    y += 8;

    // Four equal columns across the page width, one for each cell of a row.
    const int columns[] = {0, width / 4, width / 2, 3 * width / 4};
    const QString headers[] = {QStringLiteral("Y (mm)"), QStringLiteral("Z (mm)"), QStringLiteral("傾斜角 (度)"),
                               QStringLiteral("D (µm)")};
    auto header = [&] {
        for (int c = 0; c < 4; ++c)
            text(bold, columns[c], headers[c]);
        y += line + 2;
        // The rule is drawn just above the next line's top, under the headers.
        p.drawLine(0, y - 2, width, y - 2);
    };
    for (const SagTableSide& side : doc.sides) {
        const QStringList lines = sideLines(side);
        // Asks for room for the side's heading, its lines, the header and a first row before
        // starting a side, so a side never begins at the foot of a page.
        newPageIfNeeded((static_cast<int>(lines.size()) + 4) * line);
        text(bold, 0, side.left ? QStringLiteral("左側（Ｒ１側）") : QStringLiteral("右側（Ｒ２側）"));
        y += line + 2;
        for (const QString& l : lines) {
            text(plain, 0, l);
            y += line;
        }
        y += 4;
        header();
        for (const SagRow& r : side.rows) {
            // When a row forces a new page, the column headers are drawn again at its top.
            if (newPageIfNeeded(line))
                header();
            // Y is printed to the step's decimals; Z, slope and departure to 6, 4 and 3 decimals,
            // with a dash wherever a value is missing.
            const QString cells[] = {fixed(r.Y, SagStepDecimals(doc.step)), fixed(r.Z, 6), fixed(r.slopeDegrees, 4), fixed(r.departure, 3)};
            for (int c = 0; c < 4; ++c)
                text(plain, columns[c], cells[c]);
            y += line;
        }
        // One empty line separates each side's table from the next.
        y += line;
    }
    return p.end();
}

} // namespace

bool WriteSagTable(const SagTableDocument& document, const std::string& path, QString* error)
{
    return WriteDrawing(
        path, {"csv", "pdf"}, "サグ表は .csv か .pdf で保存します",
        [&](const std::string& suffix, QIODevice& file) {
            if (suffix == "csv") {
                const std::string csv = SagTableCsv(document);
                // The CSV succeeds only when every byte is written.
                return file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
            }
            // Every other suffix in the list is pdf here.
            QPdfWriter pdf(&file);
            pdf.setTitle(QStringLiteral("サグ表"));
            pdf.setCreator(QStringLiteral("Siravox"));
            return paintPdf(document, pdf);
        },
        error);
}
