// The ISO sheet's items on Qt's painters, and as SVG.
#include "drawing/render/isosheetrender.h"

#include "drawing/render/sheetrender.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Texts are laid out with a 100-pixel face scaled down to their height in mm.
constexpr double FacePixels = 100;

QFont face()
{
    // Texts are drawn at a fixed 100-pixel size and scaled down by the painter, so measured and
    // drawn widths come from the same face.
    QFont font(SheetFontFamily());
    font.setPixelSize(static_cast<int>(FacePixels));
    return font;
}

const QFontMetricsF& faceMetrics()
{
    // The metrics are built once, on first use, and kept for the rest of the run.
    static const QFontMetricsF metrics(face());
    return metrics;
}

// The offset of a text's start from its anchor, in face pixels.
double anchorOffset(const PaperItem& item, double advance)
{
    // The result is in face pixels and is applied before the painter's scale: a centred text
    // starts half its advance to the left of the anchor.
    switch (item.anchor) {
    case PaperItem::Anchor::Centre:
        return -advance / 2;
    case PaperItem::Anchor::Right:
        return -advance;
    case PaperItem::Anchor::Left:
        break;
    }
    return 0;
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QPen penOf(const PaperItem& item)
{
    QPen pen(Qt::black, item.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt reads a dash pattern in multiples of the pen width, so dividing by the width gives 8,
    // 1.5, 1 and 1.5 mm on paper, the same as the SVG dasharray.
    if (item.chain)
        pen.setDashPattern({8 / item.width, 1.5 / item.width, 1 / item.width, 1.5 / item.width});
    return pen;
}

QString number(double v)
{
    // Three decimals put SVG coordinates and sizes at a resolution of 0.001 mm.
    return QString::number(v, 'f', 3);
}

} // namespace

double IsoTextWidth(const std::string& text, double height)
{
    // A layout measures the same texts again and again (wrapping, A4 before A3): each is shaped
    // once. The face's metrics are not to be shared between threads either.
    static std::mutex mutex;
    // Each text's advance is cached in face pixels and scaled on the way out. An advance of 250 px
    // at height 2.5 mm gives 250 × 2.5 / 100 = 6.25 mm.
    static std::unordered_map<std::string, double> advances;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = advances.find(text);
    if (found == advances.end()) {
        // Clearing the whole cache once it passes 20000 entries bounds its memory; the entries are
        // simply measured again.
        if (advances.size() > 20000)
            advances.clear();
        found = advances.emplace(text, faceMetrics().horizontalAdvance(q(text))).first;
    }
    return found->second * height / FacePixels;
}

void PaintIsoItems(const IsoDrawing& drawing, QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = face();
    for (const PaperItem& item : drawing.items) {
        switch (item.kind) {
        case PaperItem::Kind::Line:
            p.setPen(penOf(item));
            // A Line uses exactly its first two points, so it needs at least two.
            p.drawLine(QPointF(item.points[0].x, item.points[0].y), QPointF(item.points[1].x, item.points[1].y));
            break;
        case PaperItem::Kind::Path:
        case PaperItem::Kind::Polygon: {
            QPolygonF polygon;
            for (const PaperPoint& point : item.points)
                polygon << QPointF(point.x, point.y);
            p.setPen(penOf(item));
            if (item.kind == PaperItem::Kind::Path) {
                p.drawPolyline(polygon);
            } else {
                p.setBrush(item.filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
                p.drawPolygon(polygon);
                // The brush is reset so that a later unfilled polygon is not filled with black.
                p.setBrush(Qt::NoBrush);
            }
            break;
        }
        case PaperItem::Kind::Text: {
            const QString text = q(item.text);
            // Each text's transform is saved and restored, so translation, rotation and scale
            // never carry over to the next item.
            p.save();
            p.translate(item.points[0].x, item.points[0].y);
            // The translation comes first, so the −90° turn pivots about the anchor and the text
            // reads bottom to top.
            if (item.vertical)
                p.rotate(-90);
            // Scaling by height / FacePixels turns the 100-pixel face into the text's height in
            // mm.
            p.scale(item.height / FacePixels, item.height / FacePixels);
            p.setFont(font);
            p.setPen(Qt::black);
            // y 0 is the baseline, and the anchor offset is in face pixels because the scale is
            // already applied.
            p.drawText(QPointF(anchorOffset(item, faceMetrics().horizontalAdvance(text)), 0), text);
            p.restore();
            break;
        }
        }
    }
}

QImage RenderIsoSheet(const IsoDrawing& drawing, double pixelsPerMm)
{
    // Rounding up keeps a partial pixel at the edge: 297 mm at 200/25.4 px per mm is 2338.58,
    // giving 2339 pixels.
    QImage image(static_cast<int>(std::ceil(drawing.width * pixelsPerMm)),
                 static_cast<int>(std::ceil(drawing.height * pixelsPerMm)), QImage::Format_RGB32);
    // The dots-per-metre values let a saved PNG record its resolution.
    image.setDotsPerMeterX(static_cast<int>(pixelsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(pixelsPerMm * 1000));
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(pixelsPerMm, pixelsPerMm);
    PaintIsoItems(drawing, p);
    return image;
}

QByteArray IsoSheetSvg(const IsoDrawing& d)
{
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n"
                          "<title>レンズ要素図（ISO 10110）</title>\n<rect width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n")
               .arg(d.width)
               .arg(d.height);
    // The sheet's family is listed first with fallbacks after it, and the list is escaped because
    // it goes inside an attribute.
    const QString family = (SheetFontFamily() + QStringLiteral(", IPAPGothic, sans-serif")).toHtmlEscaped();
    for (const PaperItem& item : d.items) {
        // Every shape shares one stroke; the chain dasharray is in mm, matching penOf.
        const QString stroke = QStringLiteral("stroke=\"#000000\" stroke-width=\"%1\"%2")
                                   .arg(number(item.width),
                                        item.chain ? QStringLiteral(" stroke-dasharray=\"8 1.5 1 1.5\"") : QString());
        switch (item.kind) {
        case PaperItem::Kind::Line:
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>\n")
                       .arg(number(item.points[0].x), number(item.points[0].y), number(item.points[1].x),
                            number(item.points[1].y), stroke);
            break;
        case PaperItem::Kind::Path:
        case PaperItem::Kind::Polygon: {
            QString points;
            for (const PaperPoint& point : item.points)
                points += number(point.x) + QLatin1Char(',') + number(point.y) + QLatin1Char(' ');
            const bool path = item.kind == PaperItem::Kind::Path;
            out += QStringLiteral("<%1 points=\"%2\" fill=\"%3\" %4/>\n")
                       .arg(path ? QStringLiteral("polyline") : QStringLiteral("polygon"), points.trimmed(),
                            item.filled ? QStringLiteral("#000000") : QStringLiteral("none"), stroke);
            break;
        }
        case PaperItem::Kind::Text: {
            const char* anchor = item.anchor == PaperItem::Anchor::Centre  ? "middle"
                                 : item.anchor == PaperItem::Anchor::Right ? "end"
                                                                           : "start";
            const QString at = QStringLiteral("x=\"%1\" y=\"%2\"").arg(number(item.points[0].x), number(item.points[0].y));
            // The rotation turns about the text's own anchor point, as in PaintIsoItems.
            const QString turn = item.vertical ? QStringLiteral(" transform=\"rotate(-90 %1 %2)\"")
                                                     .arg(number(item.points[0].x), number(item.points[0].y))
                                               : QString();
            out += QStringLiteral("<text %1%2 font-family=\"%3\" font-size=\"%4\" text-anchor=\"%5\" "
                                  "xml:space=\"preserve\">%6</text>\n")
                       .arg(at, turn, family, number(item.height), QLatin1String(anchor), XmlText(q(item.text)));
            break;
        }
        }
    }
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

bool PaintIsoSheetPage(const IsoDrawing& drawing, QPagedPaintDevice& device)
{
    // Any paper name other than "A3" is printed on A4.
    const QPageSize size(drawing.paper == "A3" ? QPageSize::A3 : QPageSize::A4);
    device.setPageLayout(QPageLayout(size, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Device units per mm, centred on the page the device gives (a printer may trim it).
    const double perMm = device.logicalDpiX() / 25.4;
    // The drawing is centred on the area the device reports, so a printer that trims its page
    // still gets the sheet at 1:1.
    p.translate((device.width() - drawing.width * perMm) / 2, (device.height() - drawing.height * perMm) / 2);
    p.scale(perMm, perMm);
    PaintIsoItems(drawing, p);
    return p.end();
}

bool WriteIsoSheet(const IsoDrawing& drawing, const std::string& path, QString* error)
{
    return WriteDrawing(
        path, {"pdf", "svg", "png"}, "ISO 図面は .pdf、.svg、.png のいずれかで保存します",
        [&](const std::string& suffix, QIODevice& file) {
            if (suffix == "png")
                return RenderIsoSheet(drawing, 200 / 25.4).save(&file, "PNG");
            if (suffix == "pdf") {
                QPdfWriter pdf(&file);
                // At 1200 dots an inch the device unit is small enough to keep thin lines and
                // small text in vector form.
                pdf.setResolution(1200);
                pdf.setTitle(QStringLiteral("レンズ要素図（ISO 10110）"));
                pdf.setCreator(QStringLiteral("Siravox"));
                return PaintIsoSheetPage(drawing, pdf);
            }
            // Every other suffix in the list is svg here.
            return file.write(IsoSheetSvg(drawing)) >= 0;
        },
        error);
}
