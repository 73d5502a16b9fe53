// Replaying the display list with QPainter.
#include "drawing/render/sheetrender.h"

#include "platform/files.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The sheet is square, SheetSize pixels a side: the PNG's size, the SVG's viewBox and the box that
// lines, rects, pixels and texts are clipped or dropped against all use it.
constexpr int SheetSize = 1000;

QColor toQt(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

// Solid, and any value outside the listed cases, gives a solid line.
Qt::PenStyle toQt(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// Points become pixels at 96 per inch, rounded to the nearest because half of 72 is added before
// the integer division: 10 points gives 996 / 72 = 13, and 11 points gives 1092 / 72 = 15. A pixel
// size keeps the face the same number of sheet pixels on any device.
QFont sheetFont(int points)
{
    QFont font(SheetFontFamily());
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

// Where a text stands: its white cell and its baseline. The cell is one character height
// tall, as the sheet's face has it, so that a row's text leaves the next grid line standing.
struct TextCell {
    QRect cell;
    QPoint baseline;
};

// The cell's height is the smaller of the line height and the pixel size, and y is its top. The
// baseline sits that height less the descent below y, so descenders stay inside the cell. The
// width is the text's advance.
TextCell textCell(const QFont& font, const QFontMetrics& metrics, const QString& text, int x, int y)
{
    const int height = std::min(metrics.height(), font.pixelSize());
    return {QRect(x, y, metrics.horizontalAdvance(text), height), QPoint(x, y + height - metrics.descent())};
}

} // namespace

// Measures with the same pixel-sized font the replay uses, on the default device's metrics.
int SheetTextWidth(const std::string& text, int points)
{
    const QFont font = sheetFont(points);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

// The face is chosen once per process: the first of the three names that is installed. When none
// is installed, the last name is still returned and Qt substitutes a face for it.
QString SheetFontFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                 QStringLiteral("IPAPGothic")})
            if (installed.contains(f))
                return f;
        return QStringLiteral("IPAPGothic");
    }();
    return family;
}

void ReplaySheet(const DisplayList& ops, QPainter& p)
{
    // Antialiasing is off so that every line falls on whole pixels; the SVG's crispEdges and pen
    // offsets are made to match this.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // The brush is held aside and set on the painter only around a rect, then removed again.
    QColor brush = Qt::white;
    QFont font = sheetFont(10);
    p.setPen(pen);
    p.setFont(font);
    // The list works as a state machine: Pen, Brush and Font ops change the state used by the
    // shapes and texts after them. Before the first such op, the state is a black 1-pixel solid
    // pen, a white brush and 10 points.
    for (const SheetOp& op : ops) {
        switch (op.kind) {
        case SheetOp::Kind::Pen:
            pen.setColor(toQt(op.colour));
            pen.setWidth(op.width);
            pen.setStyle(toQt(op.style));
            p.setPen(pen);
            break;
        case SheetOp::Kind::Brush:
            brush = toQt(op.colour);
            break;
        case SheetOp::Kind::Font:
            font = sheetFont(op.width);
            p.setFont(font);
            break;
        case SheetOp::Kind::Line:
            p.drawLine(op.x1, op.y1, op.x2, op.y2);
            break;
        case SheetOp::Kind::Rect:
            p.setBrush(brush);
            // A Rect op's second corner is exclusive, and QRect's corner form is inclusive, hence
            // the −1: rect(55, 5, 920, 600) becomes a 865 × 595 QRect, the same size the SVG
            // writes.
            p.drawRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2 - 1, op.y2 - 1)));
            p.setBrush(Qt::NoBrush);
            break;
        case SheetOp::Kind::Pixel:
            // A pixel takes its own colour, whatever the pen and brush are.
            p.fillRect(QRect(op.x1, op.y1, 1, 1), toQt(op.colour));
            break;
        case SheetOp::Kind::Text: {
            if (op.text.empty())
                break;
            const QString text = QString::fromStdString(op.text);
            // Measured on the painter's device, so the cell fits the text as it is drawn there.
            const TextCell at = textCell(font, QFontMetrics(font, p.device()), text, op.x1, op.y1);
            // The cell is blanked in the current brush first, hiding whatever lies under it. The
            // text is then drawn in black, and the line pen is put back so later lines keep their
            // colour, width and style.
            p.fillRect(at.cell, brush);
            const QPen linePen = p.pen();
            p.setPen(Qt::black);
            p.drawText(at.baseline, text);
            p.setPen(linePen);
            break;
        }
        }
    }
}

namespace {

QString svgColour(Rgb c)
{
    // Each channel becomes two hex digits, zero-padded: red 255, green 0, blue 0 gives "#ff0000".
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}


// Qt's aliased pen runs along pixel centres for odd widths and along pixel edges for even ones.
double penOffset(int width)
{
    // For example, a 1-pixel line at x = 490 is written at 490.5, while the 2-pixel frame is
    // written with no offset.
    return width % 2 ? 0.5 : 0.0;
}

QString svgDash(PenStyle style)
{
    // Dash lengths are in sheet pixels. A solid pen adds no attribute.
    switch (style) {
    case PenStyle::Dash:
        return QStringLiteral(" stroke-dasharray=\"4 2\"");
    case PenStyle::DashDotDot:
        return QStringLiteral(" stroke-dasharray=\"4 2 1 2 1 2\"");
    case PenStyle::Solid:
        break;
    }
    return QString();
}

// The part of the segment inside the box [lo, hi]² (Liang–Barsky); false when none is.
// A huge magnification puts most of a profile far off the sheet: the PNG clips it, so does the SVG.
bool clipToSheet(double& x1, double& y1, double& x2, double& y2, double lo, double hi)
{
    // t runs from 0 at the first end to 1 at the second. For each side, p is the segment's pull
    // against that side and q is the start's distance inside it. A segment parallel to a side (p =
    // 0) that starts outside it is rejected. An entering side raises t0 and a leaving side lowers
    // t1. With lo −1 and hi 1001, the segment from (500, 500) to (3000, 500) has t1 = 501 / 2500 =
    // 0.2004, so x2 becomes 1001.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - lo, hi - x1, y1 - lo, hi - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is kept aside because x1 and y1 are overwritten before the far end is computed
    // from them.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

} // namespace

QByteArray SheetSvg(const DisplayList& ops)
{
    // The same state machine as ReplaySheet, with each state held as a plain value. Each op
    // becomes one element, appended to one string and encoded as UTF-8 at the end.
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n"
                          "<title>図面</title>\n<rect width=\"%1\" height=\"%1\" fill=\"#ffffff\"/>\n")
               .arg(SheetSize);
    // The chosen face is listed first, then the fallbacks and a generic family; the list is
    // escaped for use inside an attribute.
    const QString family = (SheetFontFamily() + QStringLiteral(", MS PGothic, IPAPGothic, sans-serif")).toHtmlEscaped();
    Rgb pen = Black;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    Rgb brush = White;
    int points = 10;
    auto stroke = [&] {
        return QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"%3").arg(svgColour(pen)).arg(width).arg(svgDash(style));
    };
    // A run of plotted points becomes one path of its distinct pixels per colour; a 100 mm
    // lens plots tens of thousands of points onto a few thousand pixels.
    Rgb runColour{};
    // A set both drops repeated pixels and orders them by x then y.
    std::set<std::pair<int, int>> run;
    auto flush = [&] {
        if (run.empty())
            return;
        QString d;
        for (const auto& [x, y] : run)
            d += QStringLiteral("M%1 %2h1v1h-1z").arg(x).arg(y);
        out += QStringLiteral("<path d=\"%1\" fill=\"%2\"/>\n").arg(d, svgColour(runColour));
        run.clear();
    };
    auto pixels = [&](Rgb colour) -> std::set<std::pair<int, int>>& {
        // A new colour closes the pending run, so each path has one fill: red, red, blue, red
        // gives three paths.
        if (!(colour == runColour))
            flush();
        runColour = colour;
        return run;
    };
    for (const SheetOp& op : ops) {
        // Any other op closes the run first, so pixels keep their place in the drawing order
        // relative to lines and texts.
        if (op.kind != SheetOp::Kind::Pixel)
            flush();
        switch (op.kind) {
        case SheetOp::Kind::Pen:
            pen = op.colour;
            width = op.width;
            style = op.style;
            break;
        case SheetOp::Kind::Brush:
            brush = op.colour;
            break;
        case SheetOp::Kind::Font:
            points = op.width;
            break;
        case SheetOp::Kind::Line: {
            const double o = penOffset(width);
            double x1 = op.x1 + o, y1 = op.y1 + o, x2 = op.x2 + o, y2 = op.y2 + o;
            // The box is widened by the pen's width, so a stroke centred just off the sheet still
            // shows its edge. Anything outside it is cut off or dropped.
            if (!clipToSheet(x1, y1, x2, y2, -width, SheetSize + width))
                break;
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5 stroke-linecap=\"square\"/>\n")
                       .arg(x1).arg(y1).arg(x2).arg(y2).arg(stroke());
            break;
        }
        case SheetOp::Kind::Rect: {
            // A rect is dropped only when it lies wholly beyond the widened box; a partly visible
            // one is written whole.
            if (std::max(op.x1, op.x2) < -width || std::min(op.x1, op.x2) > SheetSize + width ||
                std::max(op.y1, op.y2) < -width || std::min(op.y1, op.y2) > SheetSize + width)
                break;
            const double o = penOffset(width);
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" %6/>\n")
                       .arg(op.x1 + o).arg(op.y1 + o).arg(op.x2 - op.x1).arg(op.y2 - op.y1)
                       .arg(svgColour(brush), stroke());
            break;
        }
        case SheetOp::Kind::Pixel:
            // Pixels off the sheet are dropped, as the PNG's bounds drop them.
            if (op.x1 >= 0 && op.x1 < SheetSize && op.y1 >= 0 && op.y1 < SheetSize)
                pixels(op.colour).emplace(op.x1, op.y1);
            break;
        case SheetOp::Kind::Text: {
            if (op.text.empty())
                break;
            const QString text = QString::fromStdString(op.text);
            const QFont font = sheetFont(points);
            // Measured without a device, the same way SheetTextWidth measures.
            const TextCell at = textCell(font, QFontMetrics(font), text, op.x1, op.y1);
            // A text is left out only when its cell misses the sheet entirely.
            if (!at.cell.intersects(QRect(0, 0, SheetSize, SheetSize)))
                break;
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(at.cell.x()).arg(at.cell.y()).arg(at.cell.width()).arg(at.cell.height())
                       .arg(svgColour(brush));
            out += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\" fill=\"#000000\" "
                                  "xml:space=\"preserve\">%5</text>\n")
                       .arg(at.baseline.x()).arg(at.baseline.y()).arg(family).arg(font.pixelSize())
                       .arg(XmlText(text));
            break;
        }
        }
    }
    // Writes a run of pixels that ended the list.
    flush();
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

QImage RenderSheet(const DisplayList& ops, const QColor& background)
{
    QImage image(SheetSize, SheetSize, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);  // 96 DPI
    image.setDotsPerMeterY(3780);
    image.fill(background);
    QPainter p(&image);
    ReplaySheet(ops, p);
    return image;
}

// The layout is set before painting begins, so the page is A4 landscape with no margins.
bool PaintSheetPage(const DisplayList& ops, QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The frame spans sheet pixels 54 … 921 across and 4 … 601 down, its pen included.
    const double scale = device.logicalDpiX() / 96.0;
    // Halfway between 54 and 921 is 487.5, and halfway between 4 and 601 is 302.5.
    const QPointF frameCentre(487.5, 302.5);
    // The frame's centre is moved to the page's centre, and one sheet pixel is scaled to 1/96
    // inch. At 96 DPI the scale is 1, and a page about 1122 pixels wide gives an x shift of about
    // 74.
    p.translate(device.width() / 2.0 - frameCentre.x() * scale, device.height() / 2.0 - frameCentre.y() * scale);
    p.scale(scale, scale);
    ReplaySheet(ops, p);
    return p.end();
}

bool WriteRenderedFile(bool drawn, const QByteArray& bytes, const std::string& path, QString* error)
{
    QString message;
    // The path's bytes may not be UTF-8, so they are made valid before they appear in the message.
    if (!drawn) {
        message = QStringLiteral("%1 に書き込めません").arg(QString::fromStdString(ValidUtf8(path)));
    } else {
        try {
            WriteOutputFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
            return true;
        } catch (const FileError& e) {
            // The writer's own message becomes the one-line error.
            message = QString::fromStdString(e.what());
        }
    }
    // error may be null; the result alone then reports the failure.
    if (error)
        *error = message;
    return false;
}

bool WriteDrawing(const std::string& path, std::initializer_list<std::string_view> suffixes, const std::string& refusal,
                  const std::function<bool(const std::string& suffix, QIODevice& file)>& draw, QString* error)
{
    std::string suffix;
    try {
        // The target is checked before anything is drawn, so a refused suffix costs no rendering.
        suffix = CheckDrawingTarget(path, suffixes, refusal);
    } catch (const FileError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    // Drawing goes into memory, so nothing reaches the file unless the drawing succeeded.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    const bool drawn = draw(suffix, file);
    return WriteRenderedFile(drawn, file.data(), path, error);
}

bool WriteSheet(const DisplayList& ops, const std::string& path, QString* error)
{
    return WriteDrawing(
        path, {"png", "pdf", "svg"}, "図面は .png、.pdf、.svg のいずれかで保存します",
        [&](const std::string& suffix, QIODevice& file) {
            // Any suffix that is neither png nor pdf is written as SVG.
            if (suffix == "png")
                return RenderSheet(ops, Qt::white).save(&file, "PNG");
            if (suffix == "pdf") {
                QPdfWriter pdf(&file);
                // At 96 DPI a sheet pixel is one device unit.
                pdf.setResolution(96);
                pdf.setTitle(QStringLiteral("図面"));
                pdf.setCreator(QStringLiteral("Siravox"));
                return PaintSheetPage(ops, pdf);
            }
            // write returns −1 on failure.
            return file.write(SheetSvg(ops)) >= 0;
        },
        error);
}

QString XmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD)) {
            out += c;
        } else {
            out += QChar(0xFFFD);
        }
    }
    // Escaping comes last, so the replacement characters are never escaped.
    return out.toHtmlEscaped();
}
