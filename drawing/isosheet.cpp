// The ISO sheet's layout in paper millimetres.
#include "drawing/isosheet.h"

#include "drawing/isotable.h"
#include "drawing/sheet.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

constexpr double Margin = 10;
constexpr double TitleWidth = 170;
constexpr double TitleRowHeight = 7;
constexpr int TitleRows = 5;
constexpr double Text = 2.5;   // general text height (mm)
constexpr double MinimumText = 2.0;  // no text on the sheet is smaller: it must read on paper
constexpr double Small = 1.8;  // labels in the title block and table
constexpr double ThickLine = 0.5;
constexpr double ThinLine = 0.18;
constexpr double ArrowLength = 2.5;
constexpr double ArrowHalfWidth = 0.6;

// Where the parts of one paper size go.
struct Frame {
    double width, height;
    std::string paper;
    double sectionLeft, sectionTop, sectionRight, sectionBottom;  // the section's box, dimensions included
    double fieldWidth;                                            // each of the table's three fields
    double columnLeft;                                            // the right column's left edge
};

Frame frameOf(bool a3)
{
    if (a3)
        return {420, 297, "A3", 15, 15, 215, 150, 65, 225};
    return {297, 210, "A4", 15, 15, 150, 95, 45, 157};
}

std::vector<std::string> characters(const std::string& text)
{
    return Utf8Characters(text);
}

double estimatedWidth(const std::string& text, double height)
{
    double w = 0;
    for (const std::string& c : characters(text))
        w += (c.size() == 1 ? 0.55 : 1.0) * height;
    return w;
}

class Paper {
public:
    Paper(IsoDrawing& drawing, std::function<double(const std::string&, double)> measure)
        : m_d(drawing), m_measure(std::move(measure))
    {
    }

    double width(const std::string& s, double height) const
    {
        return m_measure ? m_measure(s, height) : estimatedWidth(s, height);
    }
    void line(double x1, double y1, double x2, double y2, bool thin = false)
    {
        PaperItem item;
        item.points = {{x1, y1}, {x2, y2}};
        item.thin = thin;
        item.width = thin ? ThinLine : ThickLine;
        m_d.items.push_back(std::move(item));
    }
    void chain(double x1, double y1, double x2, double y2)
    {
        line(x1, y1, x2, y2, true);
        m_d.items.back().chain = true;
    }
    void path(std::vector<PaperPoint> points, bool thin = false)
    {
        if (points.size() < 2)
            return;
        PaperItem item;
        item.kind = PaperItem::Kind::Path;
        item.points = std::move(points);
        item.thin = thin;
        item.width = thin ? ThinLine : ThickLine;
        m_d.items.push_back(std::move(item));
    }
    void rect(double x1, double y1, double x2, double y2, bool thin = false)
    {
        PaperItem item;
        item.kind = PaperItem::Kind::Polygon;
        item.points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        item.thin = thin;
        item.width = thin ? ThinLine : ThickLine;
        m_d.items.push_back(std::move(item));
    }
    void text(double x, double y, const std::string& s, double height = Text,
              PaperItem::Anchor anchor = PaperItem::Anchor::Left, bool vertical = false)
    {
        if (s.empty())
            return;
        PaperItem item;
        item.kind = PaperItem::Kind::Text;
        item.points = {{x, y}};
        item.text = s;
        item.height = height;
        item.anchor = anchor;
        item.vertical = vertical;
        m_d.items.push_back(std::move(item));
    }
    // The height down to 2 mm (readable on paper) at which the text fits the width; none.
    std::optional<double> fittingHeight(const std::string& s, double height, double maxWidth) const
    {
        double h = height;
        while (h > MinimumText + 1e-9 && width(s, h) > maxWidth)
            h -= 0.1;
        h = std::max(h, MinimumText);
        return width(s, h) <= maxWidth ? std::optional<double>(h) : std::nullopt;
    }
    // A text kept within the width: smaller down to 2 mm, then cut with "…" (at its start where
    // its end tells it apart: a path).
    void fitted(double x, double y, const std::string& s, double height, double maxWidth, bool keepEnd = false)
    {
        if (const std::optional<double> h = fittingHeight(s, height, maxWidth)) {
            text(x, y, s, *h);
            return;
        }
        std::vector<std::string> chars = characters(s);
        if (keepEnd)
            std::reverse(chars.begin(), chars.end());
        std::vector<std::string> kept;
        std::string cut;
        for (const std::string& c : chars) {
            if (width(cut + c + "…", MinimumText) > maxWidth)
                break;
            cut += c;
            kept.push_back(c);
        }
        if (keepEnd) {
            std::reverse(kept.begin(), kept.end());
            cut = "…";
            for (const std::string& c : kept)
                cut += c;
            text(x, y, cut, MinimumText);
            return;
        }
        text(x, y, cut + "…", MinimumText);
    }
    // The text in lines no wider than the width, broken at spaces where it can be and
    // between any two characters of Japanese.
    std::vector<std::string> wrap(const std::string& s, double height, double maxWidth) const
    {
        // A line grows character by character until the next would pass the width. A text is
        // wider the more characters it has, so where it breaks is found by doubling, then
        // halving, the characters tried: measuring every prefix made long texts cost their
        // length squared in shaping.
        const std::vector<std::string> chars = characters(s);
        std::vector<size_t> at{0};  // byte offset of each character, and the end
        for (const std::string& c : chars)
            at.push_back(at.back() + c.size());
        auto run = [&](size_t from, size_t to) { return s.substr(at[from], at[to] - at[from]); };
        std::vector<std::string> lines;
        std::string current;
        size_t i = 0;
        while (i < chars.size()) {
            if (current.empty())
                current = chars[i++];
            // The first j ≥ i whose character passes the width after current and chars[i, j).
            auto passes = [&](size_t j) { return width(current + run(i, j + 1), height) > maxWidth; };
            size_t fits = i, step = 1;  // every j below `fits` keeps within
            size_t over = chars.size();
            while (fits < chars.size()) {
                const size_t j = std::min(fits + step - 1, chars.size() - 1);
                if (passes(j)) {
                    over = j;
                    break;
                }
                fits = j + 1;
                step *= 2;
            }
            while (fits < over) {
                const size_t j = fits + (over - fits) / 2;
                if (passes(j))
                    over = j;
                else
                    fits = j + 1;
            }
            current += run(i, over);
            i = over;
            if (i == chars.size())
                break;
            const std::string& c = chars[i++];
            const size_t space = current.rfind(' ');
            if (space != std::string::npos && space > current.size() / 2 && c.size() == 1) {
                lines.push_back(current.substr(0, space));
                current = current.substr(space + 1);
            } else {
                lines.push_back(current);
                current.clear();
            }
            current += c;
        }
        if (!current.empty())
            lines.push_back(current);
        return lines;
    }
    void arrow(PaperPoint tip, double dx, double dy)
    {
        // (dx, dy): the unit direction the arrow points in.
        PaperItem item;
        item.kind = PaperItem::Kind::Polygon;
        item.filled = true;
        item.thin = true;
        item.width = ThinLine;
        const PaperPoint base{tip.x - dx * ArrowLength, tip.y - dy * ArrowLength};
        item.points = {tip, {base.x - dy * ArrowHalfWidth, base.y + dx * ArrowHalfWidth},
                       {base.x + dy * ArrowHalfWidth, base.y - dx * ArrowHalfWidth}};
        m_d.items.push_back(std::move(item));
    }
    // A dimension line from a to b (horizontal or vertical) with its arrows and text: above a
    // horizontal line, left of a vertical one. A short one gets its arrows from outside.
    void dimension(PaperPoint a, PaperPoint b, const std::string& label)
    {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0))
            return;
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        const bool vertical = std::fabs(uy) > std::fabs(ux);
        if (length > 2 * ArrowLength + 1) {
            line(a.x, a.y, b.x, b.y, true);
            arrow(a, -ux, -uy);
            arrow(b, ux, uy);
        } else {
            const double out = ArrowLength + 2;
            line(a.x - ux * out, a.y - uy * out, b.x + ux * out, b.y + uy * out, true);
            arrow(a, ux, uy);
            arrow(b, -ux, -uy);
        }
        const PaperPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double wide = width(label, Text);
        if (wide + 2 < length - 2 * ArrowLength) {
            if (vertical)
                text(mid.x - 1, mid.y, label, Text, PaperItem::Anchor::Centre, true);
            else
                text(mid.x, mid.y - 1, label, Text, PaperItem::Anchor::Centre);
            return;
        }
        // Too long for its line: outside beyond the far end, on a leader along the line.
        const PaperPoint end = ux + uy >= 0 ? b : a;
        const double sx = vertical ? 0.0 : 1.0, sy = vertical ? 1.0 : 0.0;
        const double start = ArrowLength + 2;
        line(end.x + sx * start, end.y + sy * start, end.x + sx * (start + wide + 2), end.y + sy * (start + wide + 2), true);
        if (vertical)
            text(end.x - 1, end.y + start + 1 + wide / 2, label, Text, PaperItem::Anchor::Centre, true);
        else
            text(end.x + start + 1, end.y - 1, label);
    }

private:
    IsoDrawing& m_d;
    std::function<double(const std::string&, double)> m_measure;
};

// A side of the section in lens coordinates: X along the axis from the left vertex, as a
// function of the height Y ≥ 0, from the walk's profile.
struct Curve {
    std::vector<double> y;
    std::vector<double> x;

    double at(double Y) const
    {
        Y = std::fabs(Y);
        if (Y <= y.front())
            return x.front();
        if (Y >= y.back())
            return x.back();
        const auto it = std::upper_bound(y.begin(), y.end(), Y);
        const size_t i = static_cast<size_t>(it - y.begin());
        const double t = (Y - y[i - 1]) / (y[i] - y[i - 1]);
        return x[i - 1] + t * (x[i] - x[i - 1]);
    }
};

Curve curveOf(const IsoSideInput& side, double vertex, double sign, double h)
{
    Curve c{{0.0}, {vertex}};
    if (!side.present || !side.profile || side.profile->Count <= 0) {
        c.y.push_back(h);
        c.x.push_back(vertex);
        return c;
    }
    const SagProfile& p = *side.profile;
    const double step = h / 400;
    for (int32_t i = 1; i <= p.Count; ++i) {
        // The heights rise point by point: the next one far enough on is found by halving,
        // not by passing the tens of thousands of moves between.
        if (i < p.Count && p.Y(i) - c.y.back() < step) {
            int32_t lo = i, hi = p.Count;  // Y(lo) is too near; hi is the last point, taken anyway
            while (hi - lo > 1) {
                const int32_t mid = lo + (hi - lo) / 2;
                (p.Y(mid) - c.y.back() < step ? lo : hi) = mid;
            }
            i = hi;
        }
        const double Y = p.Y(i), Z = p.Z(i);
        if (!std::isfinite(Y) || !std::isfinite(Z) || Y <= c.y.back())
            continue;
        if (i != p.Count && Y - c.y.back() < step)
            continue;
        c.y.push_back(Y);
        c.x.push_back(vertex + sign * Z);
    }
    if (c.y.size() == 1) {
        c.y.push_back(h);
        c.x.push_back(vertex);
    }
    return c;
}

std::string length(double v)
{
    return ShownDecimal(v, LengthDecimals);
}

// "±0.05", or nothing for a tolerance not given.
std::string tolerance(double v)
{
    return std::isfinite(v) && v > 0 ? " ±" + length(v) : std::string();
}

std::string scaleText(double scale)
{
    if (scale >= 1)
        return ShownDecimal(scale, 2) + ":1";
    return "1:" + ShownDecimal(1 / scale, 2);
}

struct Layout {
    IsoDrawing drawing;
    bool overflow = false;
};

// Both sides in lens coordinates and the box they span along the axis, built once a sheet.
struct Section {
    Curve left, right;
    double h, rim, xmin, xmax;
};

Section sectionOf(const IsoSheetInput& in)
{
    const LensSpec& s = in.spec;
    const double h = s.LensSize / 2;
    // A side's sag runs into the glass where it bulges out: +X on the left, −X on the right.
    const LensForm form = FormOf(s.LensForm);
    Section c{curveOf(in.left, 0.0, OutwardSign(form, LensSide::Left), h),
              curveOf(in.right, s.Thickness, -OutwardSign(form, LensSide::Right), h),
              h, 0, 0, s.Thickness};
    c.rim = std::min(c.left.y.back(), c.right.y.back());
    for (const Curve* side : {&c.left, &c.right})
        for (const double x : side->x) {
            c.xmin = std::min(c.xmin, x);
            c.xmax = std::max(c.xmax, x);
        }
    return c;
}

// Where the lens itself may go on a paper: the section's box less room for its dimensions.
struct Area {
    double left, top, right, bottom;
};

Area lensArea(const Frame& f)
{
    return {f.sectionLeft + 24, f.sectionTop + 12, f.sectionRight - 16, f.sectionBottom - 14};
}

bool sectionFits(const Section& c, bool a3, double scale)
{
    const Area a = lensArea(frameOf(a3));
    return (c.xmax - c.xmin) * scale <= a.right - a.left && 2 * c.h * scale <= a.bottom - a.top;
}

// ISO 5455's scales, enlargements first.
constexpr std::array<double, 10> StandardScales{10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};

std::optional<double> largestScale(const Section& c, bool a3)
{
    for (const double scale : StandardScales)
        if (sectionFits(c, a3, scale))
            return scale;
    return std::nullopt;
}

// One paper's layout, part by part: the frame, the section with its hatching and dimensions, the
// table, the notes, the title block, the verdict box and each aspheric side's block.
class SheetLayout {
public:
    SheetLayout(const IsoSheetInput& in, const Section& section, bool a3, double scale)
        : m_in(in), m_sec(section), m_f(frameOf(a3)), m_p(m_out.drawing, in.measure), m_scale(scale)
    {
        IsoDrawing& d = m_out.drawing;
        d.width = m_f.width;
        d.height = m_f.height;
        d.paper = m_f.paper;
        d.scale = scale;
        d.scaleText = scaleText(scale);
        const Area area = lensArea(m_f);
        m_ox = (area.left + area.right) / 2 - (section.xmin + section.xmax) / 2 * scale;
        m_oy = (area.top + area.bottom) / 2;
        m_titleLeft = m_f.width - Margin - TitleWidth;
        m_titleTop = m_f.height - Margin - TitleRowHeight * TitleRows;
    }

    Layout run()
    {
        m_p.rect(Margin, Margin, m_f.width - Margin, m_f.height - Margin);
        const LensSpec& s = m_in.spec;
        const bool drawable = m_sec.h > 0 && std::isfinite(m_sec.h) && std::isfinite(s.Thickness) &&
                              std::isfinite(m_sec.xmin) && std::isfinite(m_sec.xmax);
        if (drawable) {
            outline();
            hatching();
            dimensions();
            orientation();
            m_p.text(m_f.sectionLeft, m_f.sectionTop + 3, "断面　尺度 " + m_out.drawing.scaleText);
        } else {
            m_p.text(m_f.sectionLeft, m_f.sectionTop + 10,
                     "断面を描けません（外径 " + FloatToStr(s.LensSize) + "、中心厚 " + FloatToStr(s.Thickness) + "）");
        }
        table();
        notes();
        titleBlock();
        verdictBox();
        asphereBlocks();
        // The section and the table must stay clear of the title block and the verdict box.
        if (m_f.sectionLeft + 3 * m_f.fieldWidth > m_titleLeft && m_tableBottom > m_boxTop - 2)
            m_out.overflow = true;
        return std::move(m_out);
    }

private:
    double px(double X) const { return m_ox + X * m_scale; }
    double py(double Y) const { return m_oy - Y * m_scale; }

    // Both sides' curves and the edge between the rims, on the chain-line axis.
    void outline()
    {
        const Curve& left = m_sec.left;
        const Curve& right = m_sec.right;
        for (const Curve* c : {&left, &right}) {
            std::vector<PaperPoint> points;
            for (size_t i = c->y.size(); i-- > 0;)
                points.push_back({px(c->x[i]), py(c->y[i])});
            for (size_t i = 1; i < c->y.size(); ++i)
                points.push_back({px(c->x[i]), py(-c->y[i])});
            m_p.path(std::move(points));
        }
        for (const double Y : {m_sec.rim, -m_sec.rim})
            m_p.line(px(left.at(Y)), py(Y), px(right.at(Y)), py(Y));
        m_p.chain(px(m_sec.xmin) - 1.5, m_oy, px(m_sec.xmax) + 4, m_oy);
    }

    // Hatching at 45°, 2 mm apart on paper, where the glass is; a section far off the paper
    // gets no more lines than the paper could show.
    void hatching()
    {
        const double rim = m_sec.rim, xmin = m_sec.xmin, xmax = m_sec.xmax;
        const double spacing = std::max(2.0 / m_scale, (xmax - xmin + 2 * rim) / 500);
        const double dy = rim / 300;
        // The section's sides at each height of the hatch lines, which every line crosses alike.
        std::array<double, 601> left{}, right{};
        for (size_t k = 0; k < left.size(); ++k) {
            const double Y = -rim + dy * static_cast<double>(k);
            left[k] = m_sec.left.at(Y);
            right[k] = m_sec.right.at(Y);
        }
        for (double c = xmin - rim; c <= xmax + rim; c += spacing) {
            bool inside = false;
            double startY = 0;
            for (int k = 0; k <= 600; ++k) {
                const double Y = -rim + dy * k;
                const double X = Y + c;
                const auto i = static_cast<size_t>(k);
                const bool now = X >= left[i] && X <= right[i] && std::fabs(Y) < rim;
                if (now && !inside)
                    startY = Y;
                if (!now && inside)
                    m_p.line(px(startY + c), py(startY), px(Y - dy + c), py(Y - dy), true);
                inside = now;
            }
            if (inside)
                m_p.line(px(startY + c), py(startY), px(rim + c), py(rim), true);
        }
    }

    // Ø on the left, Øe of the left side inside it, Øe of the right side on the right; the
    // centre thickness below, the edge thickness for reference above; chamfers on leaders.
    void dimensions()
    {
        const LensSpec& s = m_in.spec;
        const Curve& left = m_sec.left;
        const Curve& right = m_sec.right;
        const double rim = m_sec.rim;
        const double diameterX = px(m_sec.xmin) - 8;
        const double leftRimX = px(left.at(m_sec.h)), rightRimX = px(right.at(m_sec.h));
        for (const double Y : {rim, -rim})
            m_p.line(leftRimX - 1, py(Y), diameterX - 2, py(Y), true);
        m_p.dimension({diameterX, py(rim)}, {diameterX, py(-rim)}, "Ø" + length(s.LensSize) + tolerance(s.LensSeido));
        // Each side's own Øe on its own side of the section.
        const double leftE = m_in.left.effectiveDiameter / 2;
        if (leftE > 0 && std::isfinite(leftE)) {
            const double eLeft = diameterX + 6 < px(left.at(leftE)) - 1 ? diameterX + 6 : px(left.at(leftE)) - 2;
            for (const double Y : {leftE, -leftE})
                m_p.line(px(left.at(Y)), py(Y), eLeft - 2, py(Y), true);
            m_p.dimension({eLeft, py(leftE)}, {eLeft, py(-leftE)}, "Øe " + length(2 * leftE));
        }
        const double rightE = m_in.right.effectiveDiameter / 2;
        if (rightE > 0 && std::isfinite(rightE)) {
            const double eRight = px(m_sec.xmax) + 8;
            for (const double Y : {rightE, -rightE})
                m_p.line(px(right.at(Y)), py(Y), eRight + 2, py(Y), true);
            m_p.dimension({eRight + 3.5, py(rightE)}, {eRight + 3.5, py(-rightE)}, "Øe " + length(2 * rightE));
        }
        const double below = py(-rim) + 8;
        m_p.line(px(0), m_oy, px(0), below + 2, true);
        m_p.line(px(s.Thickness), m_oy, px(s.Thickness), below + 2, true);
        m_p.dimension({px(0), below}, {px(s.Thickness), below}, length(s.Thickness) + tolerance(s.ThicknessSeido));
        if (std::isfinite(m_in.edgeThickness)) {
            const double above = py(rim) - 6;
            m_p.line(leftRimX, py(rim), leftRimX, above - 2, true);
            m_p.line(rightRimX, py(rim), rightRimX, above - 2, true);
            m_p.dimension({leftRimX, above}, {rightRimX, above}, "(" + length(m_in.edgeThickness) + ")");
        }
        for (const auto& [side, x, outward] : {std::tuple{&m_in.codes.left, leftRimX, -1.0},
                                               std::tuple{&m_in.codes.right, rightRimX, 1.0}}) {
            if (side->chamfer.empty())
                continue;
            const double endX = x + outward * 5, endY = py(rim) - 3;
            m_p.line(x, py(rim), endX, endY, true);
            m_p.line(endX, endY, endX + outward * 1.5, endY, true);
            m_p.text(endX + outward * 2, endY + 0.8, side->chamfer, Text,
                     outward < 0 ? PaperItem::Anchor::Right : PaperItem::Anchor::Left);
        }
    }

    // Which way light runs through an element of a design, from the design's surface 1 on; and,
    // turned round against the design file, that it is.
    void orientation()
    {
        if (!m_in.imported)
            return;
        // Top right of the section's box, clear of the lens and its dimensions.
        const double y = m_f.sectionTop + 2.5;
        const double right = m_f.sectionRight - 2, left = right - 16;
        const double from = m_in.reversed ? right : left, to = m_in.reversed ? left : right;
        m_p.line(from, y, to, y, true);
        m_p.arrow({to, y}, m_in.reversed ? -1.0 : 1.0, 0.0);
        m_p.text(left - 2, y + 0.8, "光の進む向き", 2.0, PaperItem::Anchor::Right);
        if (m_in.reversed)
            m_p.text(m_f.sectionLeft, m_f.sectionBottom - 1, "設計ファイルとは向きを逆にしています", 2.5);
    }

    // The table under the section: left side | material | right side.
    // A row as tall as its longest value needs: a value smaller down to 2 mm, then in lines.
    void table()
    {
        const double top = m_f.sectionBottom + 4;
        const double rowHeight = 5;
        const double lineStep = 2.8;
        const double fw = m_f.fieldWidth;
        const double labelWidth = 12;
        const double valueWidth = fw - labelWidth - 2;
        const double left = m_f.sectionLeft;
        const std::array<IsoTableField, 3> fields = IsoTable(m_in);
        size_t rows = 0;
        for (const IsoTableField& field : fields)
            rows = std::max(rows, field.rows.size());
        // Each value's lines and height; each row's top.
        std::array<std::vector<std::pair<std::vector<std::string>, double>>, 3> values;
        std::vector<double> rowTop(rows + 1, top + rowHeight);
        std::vector<double> heights(rows, rowHeight);
        for (size_t k = 0; k < fields.size(); ++k)
            for (size_t r = 0; r < fields[k].rows.size(); ++r) {
                const std::string& v = fields[k].rows[r].value;
                if (const std::optional<double> h = m_p.fittingHeight(v, Text, valueWidth)) {
                    values[k].push_back({{v}, *h});
                } else {
                    std::vector<std::string> lines = m_p.wrap(v, MinimumText, valueWidth);
                    heights[r] = std::max(heights[r], rowHeight + lineStep * static_cast<double>(lines.size() - 1));
                    values[k].push_back({std::move(lines), MinimumText});
                }
            }
        for (size_t r = 0; r < rows; ++r)
            rowTop[r + 1] = rowTop[r] + heights[r];
        m_tableBottom = rowTop[rows];
        m_p.rect(left, top, left + 3 * fw, m_tableBottom);
        for (size_t k = 0; k < fields.size(); ++k) {
            const double x = left + fw * static_cast<double>(k);
            if (k > 0)
                m_p.line(x, top, x, m_tableBottom);
            m_p.text(x + fw / 2, top + rowHeight - 1.3, fields[k].head, Text, PaperItem::Anchor::Centre);
            m_p.line(x + labelWidth, top + rowHeight, x + labelWidth, m_tableBottom, true);
            for (size_t r = 0; r < fields[k].rows.size(); ++r) {
                const double y = rowTop[r] + rowHeight;
                m_p.fitted(x + 1, y - 1.4, fields[k].rows[r].label, 2.0, labelWidth - 2);
                const auto& [lines, height] = values[k][r];
                for (size_t i = 0; i < lines.size(); ++i)
                    m_p.text(x + labelWidth + 1, y - 1.3 + lineStep * static_cast<double>(i), lines[i], height);
            }
        }
        for (size_t r = 0; r < rows; ++r)
            m_p.line(left, rowTop[r], left + 3 * fw, rowTop[r], r > 0);
    }

    void notes()
    {
        const double left = m_f.sectionLeft;
        double y = m_tableBottom + 6;
        for (const char* note : {"ISO 10110 による", "基準波長 λ = 546.07 nm", "基準温度 22 ± 2 °C", "寸法は mm",
                                 "指示のない公差は ISO 10110-11 による"}) {
            for (const std::string& l : m_p.wrap(note, Text, m_titleLeft - left - 4)) {
                m_p.text(left, y, l);
                y += 4.2;
            }
        }
        if (y - 3 > m_f.height - Margin)
            m_out.overflow = true;
    }

    void titleBlock()
    {
        const double tw = TitleWidth;
        const IsoDrawing& d = m_out.drawing;
        m_p.rect(m_titleLeft, m_titleTop, m_titleLeft + tw, m_f.height - Margin);
        auto cell = [&](int row, double from, double to, const std::string& label, const std::string& value,
                        double height = Text, bool keepEnd = false) {
            const double top = m_titleTop + TitleRowHeight * row;
            m_p.line(m_titleLeft + from, top, m_titleLeft + from, top + TitleRowHeight, true);
            m_p.text(m_titleLeft + from + 0.8, top + 2.4, label, 2.0);
            m_p.fitted(m_titleLeft + from + 9, top + TitleRowHeight - 1.6, value, height, to - from - 10, keepEnd);
        };
        for (int r = 1; r < TitleRows; ++r)
            m_p.line(m_titleLeft, m_titleTop + TitleRowHeight * r, m_titleLeft + tw, m_titleTop + TitleRowHeight * r, true);
        cell(0, 0, tw, "名称", "レンズ要素図（ISO 10110）", 3.5);
        cell(1, 0, 70, "社名", m_in.customer[0]);
        cell(1, 70, 115, "担当", m_in.customer[1]);
        cell(1, 115, tw, "電話", m_in.customer[2]);
        cell(2, 0, 70, "図番", m_in.codes.drawingNumber);
        cell(2, 70, 115, "尺度", d.scaleText);
        cell(2, 115, tw, "用紙", d.paper + " 横");
        cell(3, 0, tw, "出典", m_in.source, Text, true);
        cell(4, 0, 70, "日付", m_in.date);
        cell(4, 70, tw, "作成", "Siravox");
    }

    // The verdict box above the title block.
    void verdictBox()
    {
        const double boxWidth = TitleWidth;
        std::vector<std::string> lines;
        for (const std::string& line : m_in.verdict)
            for (const std::string& l : m_p.wrap(line, Text, boxWidth - 4))
                lines.push_back(l);
        const double boxHeight = 6 + 4 * static_cast<double>(lines.size()) + 1;
        m_boxTop = m_titleTop - 3 - boxHeight;
        m_p.rect(m_titleLeft, m_boxTop, m_titleLeft + boxWidth, m_titleTop - 3, true);
        m_p.text(m_titleLeft + 2, m_boxTop + 4.5, "製作性の判定（Siravox）", Text);
        double y = m_boxTop + 9;
        for (const std::string& l : lines) {
            m_p.text(m_titleLeft + 2, y, l);
            y += 4;
        }
    }

    // Each aspheric side's ISO 10110-12 block in the right column.
    void asphereBlocks()
    {
        const double columnWidth = m_f.width - Margin - 5 - m_f.columnLeft;
        double y = Margin + 6;
        const std::array<IsoTableField, 3> heads = IsoTable(m_in);
        for (const auto& [side, head] : {std::pair{&m_in.left, heads[0].head}, std::pair{&m_in.right, heads[2].head}}) {
            const std::optional<IsoAsphereBlock> block = IsoAsphere(*side, head);
            if (!block)
                continue;
            m_p.text(m_f.columnLeft, y, block->heading, 3.0);
            y += 5;
            for (const std::string& line : block->lines)
                for (const std::string& l : m_p.wrap(line, 2.2, columnWidth)) {
                    m_p.text(m_f.columnLeft, y, l, 2.2);
                    y += 3.6;
                }
            y = sagTable(*block, y + 1, columnWidth);
        }
        if (y - 4 > m_boxTop - 2)
            m_out.overflow = true;
    }

    // The sag table in as many column groups as the width holds; the height below it.
    double sagTable(const IsoAsphereBlock& block, double headY, double columnWidth)
    {
        const double groupWidth = 46;
        const int groups = std::max(1, static_cast<int>(columnWidth / groupWidth));
        const size_t count = block.rows.size();
        const size_t perGroup = (count + static_cast<size_t>(groups) - 1) / static_cast<size_t>(groups);
        constexpr double columns[] = {11, 28, 42};
        for (int g = 0; g < groups && static_cast<size_t>(g) * perGroup < count; ++g) {
            const double gx = m_f.columnLeft + groupWidth * g;
            for (size_t c = 0; c < 3; ++c)
                m_p.text(gx + columns[c], headY, IsoSagTableHeads[c], 2.2, PaperItem::Anchor::Right);
            m_p.line(gx, headY + 1, gx + groupWidth - 3, headY + 1, true);
            for (size_t r = 0; r < perGroup && static_cast<size_t>(g) * perGroup + r < count; ++r) {
                const auto& cells = block.rows[static_cast<size_t>(g) * perGroup + r];
                const double ry = headY + 4.4 + 3.3 * static_cast<double>(r);
                for (size_t c = 0; c < 3; ++c)
                    m_p.text(gx + columns[c], ry, cells[c], 2.2, PaperItem::Anchor::Right);
            }
        }
        return headY + 4.4 + 3.3 * static_cast<double>(perGroup) + 4;
    }

    const IsoSheetInput& m_in;
    const Section& m_sec;
    const Frame m_f;
    Layout m_out;
    Paper m_p;
    double m_scale;
    double m_ox = 0, m_oy = 0;
    double m_titleLeft = 0, m_titleTop = 0;
    double m_tableBottom = 0, m_boxTop = 0;
};

Layout layout(const IsoSheetInput& in, const Section& section, bool a3, double scale)
{
    return SheetLayout(in, section, a3, scale).run();
}

} // namespace

IsoDrawing LayoutIsoSheet(const IsoSheetInput& in)
{
    const Section section = sectionOf(in);
    // The largest standard scale at which the section and its dimensions fill their area: on A4
    // where the blocks fit beside it, else on A3.
    if (const std::optional<double> scale = largestScale(section, false)) {
        Layout a4 = layout(in, section, false, *scale);
        if (!a4.overflow)
            return std::move(a4.drawing);
    }
    if (const std::optional<double> scale = largestScale(section, true))
        return layout(in, section, true, *scale).drawing;
    IsoDrawing none = layout(in, section, true, StandardScales.back()).drawing;
    none.sectionFits = false;
    return none;
}

bool IsoSectionFits(const IsoSheetInput& in)
{
    return largestScale(sectionOf(in), true).has_value();
}
