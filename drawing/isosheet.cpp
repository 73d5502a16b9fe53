// The ISO sheet's layout in paper millimetres.
#include "drawing/isosheet.h"

#include "drawing/sheet.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double Margin = 10;
constexpr double TitleWidth = 170;
constexpr double TitleRowHeight = 7;
constexpr int TitleRows = 5;
constexpr double Text = 2.5;   // general text height (mm)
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
    // A text kept within the width: smaller down to 1.4 mm, then cut with "…".
    void fitted(double x, double y, const std::string& s, double height, double maxWidth)
    {
        double h = height;
        while (h > 1.4 && width(s, h) > maxWidth)
            h -= 0.1;
        if (width(s, h) <= maxWidth) {
            text(x, y, s, h);
            return;
        }
        std::string cut;
        for (const std::string& c : characters(s)) {
            if (width(cut + c + "…", h) > maxWidth)
                break;
            cut += c;
        }
        text(x, y, cut + "…", h);
    }
    // The text in lines no wider than the width, broken at spaces where it can be and
    // between any two characters of Japanese.
    std::vector<std::string> wrap(const std::string& s, double height, double maxWidth) const
    {
        std::vector<std::string> lines;
        std::string current;
        for (const std::string& c : characters(s)) {
            if (!current.empty() && width(current + c, height) > maxWidth) {
                const size_t space = current.rfind(' ');
                if (space != std::string::npos && space > current.size() / 2 && c.size() == 1) {
                    lines.push_back(current.substr(0, space));
                    current = current.substr(space + 1);
                } else {
                    lines.push_back(current);
                    current.clear();
                }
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
        if (vertical)
            text(mid.x - 1, mid.y, label, Text, PaperItem::Anchor::Centre, true);
        else if (width(label, Text) + 2 < length || length > 2 * ArrowLength + 1)
            text(mid.x, mid.y - 1, label, Text, PaperItem::Anchor::Centre);
        else
            text(std::max(a.x, b.x) + ArrowLength + 3, mid.y - 1, label);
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

const std::string Dash = "―";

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

Layout layout(const IsoSheetInput& in, const Section& section, bool a3, double scale)
{
    Layout out;
    IsoDrawing& d = out.drawing;
    const Frame f = frameOf(a3);
    d.width = f.width;
    d.height = f.height;
    d.paper = f.paper;
    d.scale = scale;
    d.scaleText = scaleText(scale);
    Paper p(d, in.measure);

    // The frame.
    p.rect(Margin, Margin, f.width - Margin, f.height - Margin);

    // The section.
    const LensSpec& s = in.spec;
    const Curve& left = section.left;
    const Curve& right = section.right;
    const double h = section.h, rim = section.rim, xmin = section.xmin, xmax = section.xmax;
    const Area area = lensArea(f);
    const double ox = (area.left + area.right) / 2 - (xmin + xmax) / 2 * scale;
    const double oy = (area.top + area.bottom) / 2;
    auto px = [&](double X) { return ox + X * scale; };
    auto py = [&](double Y) { return oy - Y * scale; };

    const bool drawable = h > 0 && std::isfinite(h) && std::isfinite(s.Thickness) && std::isfinite(xmin) && std::isfinite(xmax);
    if (drawable) {
        for (const Curve* c : {&left, &right}) {
            std::vector<PaperPoint> points;
            for (size_t i = c->y.size(); i-- > 0;)
                points.push_back({px(c->x[i]), py(c->y[i])});
            for (size_t i = 1; i < c->y.size(); ++i)
                points.push_back({px(c->x[i]), py(-c->y[i])});
            p.path(std::move(points));
        }
        // The edge: the cylinder between the rims.
        for (const double Y : {rim, -rim})
            p.line(px(left.at(Y)), py(Y), px(right.at(Y)), py(Y));
        p.chain(px(xmin) - 1.5, oy, px(xmax) + 4, oy);

        // Hatching at 45°, 2 mm apart on paper, where the glass is; a section far off the paper
        // gets no more lines than the paper could show.
        const double spacing = std::max(2.0 / scale, (xmax - xmin + 2 * rim) / 500);
        const double dy = rim / 300;
        for (double c = xmin - rim; c <= xmax + rim; c += spacing) {
            bool inside = false;
            double startY = 0;
            for (int k = 0; k <= 600; ++k) {
                const double Y = -rim + dy * k;
                const double X = Y + c;
                const bool now = X >= left.at(Y) && X <= right.at(Y) && std::fabs(Y) < rim;
                if (now && !inside)
                    startY = Y;
                if (!now && inside)
                    p.line(px(startY + c), py(startY), px(Y - dy + c), py(Y - dy), true);
                inside = now;
            }
            if (inside)
                p.line(px(startY + c), py(startY), px(rim + c), py(rim), true);
        }

        // Ø on the left, Øe of the left side inside it; Øe of the right side on the right.
        const double diameterX = px(xmin) - 8;
        const double leftRimX = px(left.at(h)), rightRimX = px(right.at(h));
        for (const double Y : {rim, -rim})
            p.line(leftRimX - 1, py(Y), diameterX - 2, py(Y), true);
        p.dimension({diameterX, py(rim)}, {diameterX, py(-rim)},
                    "Ø" + length(s.LensSize) + tolerance(s.LensSeido));
        const double ye = s.Yukoukei / 2;
        if (ye > 0 && std::isfinite(ye)) {
            // Øe between the diameter's line and the lens, marked on each side's surface.
            const double eLeft = diameterX + 6 < px(left.at(ye)) - 1 ? diameterX + 6 : px(left.at(ye)) - 2;
            for (const double Y : {ye, -ye})
                p.line(px(left.at(Y)), py(Y), eLeft - 2, py(Y), true);
            p.dimension({eLeft, py(ye)}, {eLeft, py(-ye)}, "Øe " + length(s.Yukoukei));
            const double eRight = px(xmax) + 8;
            for (const double Y : {ye, -ye})
                p.line(px(right.at(Y)), py(Y), eRight + 2, py(Y), true);
            p.dimension({eRight + 3.5, py(ye)}, {eRight + 3.5, py(-ye)}, "Øe " + length(s.Yukoukei));
        }
        // The centre thickness below, the edge thickness for reference above.
        const double below = py(-rim) + 8;
        p.line(px(0), oy, px(0), below + 2, true);
        p.line(px(s.Thickness), oy, px(s.Thickness), below + 2, true);
        p.dimension({px(0), below}, {px(s.Thickness), below}, length(s.Thickness) + tolerance(s.ThicknessSeido));
        if (std::isfinite(in.edgeThickness)) {
            const double above = py(rim) - 6;
            p.line(leftRimX, py(rim), leftRimX, above - 2, true);
            p.line(rightRimX, py(rim), rightRimX, above - 2, true);
            p.dimension({leftRimX, above}, {rightRimX, above}, "(" + length(in.edgeThickness) + ")");
        }
        // A protective chamfer on a leader from its corner.
        for (const auto& [side, x, outward] : {std::tuple{&in.codes.left, leftRimX, -1.0},
                                               std::tuple{&in.codes.right, rightRimX, 1.0}}) {
            if (side->chamfer.empty())
                continue;
            const double endX = x + outward * 5, endY = py(rim) - 3;
            p.line(x, py(rim), endX, endY, true);
            p.line(endX, endY, endX + outward * 1.5, endY, true);
            p.text(endX + outward * 2, endY + 0.8, side->chamfer, Text,
                   outward < 0 ? PaperItem::Anchor::Right : PaperItem::Anchor::Left);
        }
        p.text(f.sectionLeft, f.sectionTop + 3, "断面　尺度 " + d.scaleText);
    } else {
        p.text(f.sectionLeft, f.sectionTop + 10, "断面を描けません（外径 " + FloatToStr(s.LensSize) + "、中心厚 " +
                                                    FloatToStr(s.Thickness) + "）");
    }

    // The table under the section: left side | material | right side.
    const double tableTop = f.sectionBottom + 4;
    const double rowHeight = 5;
    const double fw = f.fieldWidth;
    const double labelWidth = 12;
    auto sideRows = [&](const IsoSideInput& side, const IsoSideCodes& codes) {
        std::vector<std::pair<std::string, std::string>> rows{
            {"R", IsoRadiusText(side.prescription, side.aspheric)},
            {"Øe", std::isfinite(s.Yukoukei) && s.Yukoukei > 0 ? length(s.Yukoukei) : std::string()},
            {"面形状", codes.form},
            {"偏心", codes.centring},
            {"キズ", codes.imperfections},
        };
        if (!in.codes.left.laser.empty() || !in.codes.right.laser.empty())
            rows.emplace_back("レーザー", codes.laser);
        rows.emplace_back("コート", codes.coating);
        rows.emplace_back("面取り", codes.chamfer);
        return rows;
    };
    const std::vector<std::pair<std::string, std::string>> fields[3] = {
        sideRows(in.left, in.codes.left),
        {{"硝材", ShownGlassName(in.glass[1], in.glass[2])},
         {"メーカー", in.glass[0]},
         {"nd", in.glass[2]},
         {"νd", in.glass[3]},
         {"応力", in.codes.stress},
         {"泡", in.codes.bubbles},
         {"脈理", in.codes.inhomogeneity}},
        sideRows(in.right, in.codes.right),
    };
    const char* heads[3] = {"左面（面 1）", "材料", "右面（面 2）"};
    size_t rows = 0;
    for (const auto& field : fields)
        rows = std::max(rows, field.size());
    const double tableBottom = tableTop + rowHeight * static_cast<double>(rows + 1);
    const double tableLeft = f.sectionLeft;
    p.rect(tableLeft, tableTop, tableLeft + 3 * fw, tableBottom);
    for (int k = 0; k < 3; ++k) {
        const double x = tableLeft + fw * k;
        if (k > 0)
            p.line(x, tableTop, x, tableBottom);
        p.text(x + fw / 2, tableTop + rowHeight - 1.3, heads[k], Text, PaperItem::Anchor::Centre);
        p.line(x + labelWidth, tableTop + rowHeight, x + labelWidth, tableBottom, true);
        for (size_t r = 0; r < fields[k].size(); ++r) {
            const double y = tableTop + rowHeight * static_cast<double>(r + 2);
            p.fitted(x + 1, y - 1.4, fields[k][r].first, 2.0, labelWidth - 2);
            p.fitted(x + labelWidth + 1, y - 1.3, fields[k][r].second, Text, fw - labelWidth - 2);
        }
    }
    for (size_t r = 1; r <= rows; ++r)
        p.line(tableLeft, tableTop + rowHeight * static_cast<double>(r), tableLeft + 3 * fw,
               tableTop + rowHeight * static_cast<double>(r), r > 1);

    // The notes under the table.
    const double titleLeft = f.width - Margin - TitleWidth;
    const double titleTop = f.height - Margin - TitleRowHeight * TitleRows;
    double y = tableBottom + 6;
    for (const char* note : {"ISO 10110 による", "基準波長 λ = 546.07 nm", "基準温度 22 ± 2 °C", "寸法は mm",
                             "指示のない公差は ISO 10110-11 による"}) {
        for (const std::string& l : p.wrap(note, Text, titleLeft - tableLeft - 4)) {
            p.text(tableLeft, y, l);
            y += 4.2;
        }
    }
    if (y - 3 > f.height - Margin)
        out.overflow = true;

    // The title block.
    const double tw = TitleWidth;
    p.rect(titleLeft, titleTop, titleLeft + tw, f.height - Margin);
    auto cell = [&](int row, double from, double to, const std::string& label, const std::string& value,
                    double height = Text) {
        const double top = titleTop + TitleRowHeight * row;
        p.line(titleLeft + from, top, titleLeft + from, top + TitleRowHeight, true);
        p.text(titleLeft + from + 0.8, top + 2.4, label, 2.0);
        p.fitted(titleLeft + from + 9, top + TitleRowHeight - 1.6, value, height, to - from - 10);
    };
    for (int r = 1; r < TitleRows; ++r)
        p.line(titleLeft, titleTop + TitleRowHeight * r, titleLeft + tw, titleTop + TitleRowHeight * r, true);
    cell(0, 0, tw, "名称", "レンズ要素図（ISO 10110）", 3.5);
    cell(1, 0, 70, "社名", in.customer[0]);
    cell(1, 70, 115, "担当", in.customer[1]);
    cell(1, 115, tw, "電話", in.customer[2]);
    cell(2, 0, 70, "図番", in.codes.drawingNumber);
    cell(2, 70, 115, "尺度", d.scaleText);
    cell(2, 115, tw, "用紙", d.paper + " 横");
    cell(3, 0, tw, "出典", in.source);
    cell(4, 0, 70, "日付", in.date);
    cell(4, 70, tw, "作成", "Siravox");

    // The verdict box above the title block.
    const double boxWidth = tw;
    std::vector<std::string> verdictLines;
    for (const std::string& line : in.verdict)
        for (const std::string& l : p.wrap(line, Text, boxWidth - 4))
            verdictLines.push_back(l);
    const double boxHeight = 6 + 4 * static_cast<double>(verdictLines.size()) + 1;
    const double boxTop = titleTop - 3 - boxHeight;
    p.rect(titleLeft, boxTop, titleLeft + boxWidth, titleTop - 3, true);
    p.text(titleLeft + 2, boxTop + 4.5, "製作性の判定（Siravox）", Text);
    double vy = boxTop + 9;
    for (const std::string& l : verdictLines) {
        p.text(titleLeft + 2, vy, l);
        vy += 4;
    }

    // Each aspheric side's ISO 10110-12 block in the right column.
    const double columnRight = f.width - Margin - 5;
    const double columnWidth = columnRight - f.columnLeft;
    double cy = Margin + 6;
    for (const auto& [side, name] : {std::pair{&in.left, "左面（面 1）"}, std::pair{&in.right, "右面（面 2）"}}) {
        if (!side->present || !side->aspheric)
            continue;
        const SurfacePrescription& pr = side->prescription;
        p.text(f.columnLeft, cy, std::string(name) + "　非球面（ISO 10110-12）", 3.0);
        cy += 5;
        std::vector<std::string> lines{
            std::string(IsoEquationText) + "　（i = 1 … 20）",
            "z：頂点からの光軸方向のサグ量（mm、R が正の面では曲率中心の側を正）　h：光軸からの高さ（mm）",
            "係数はレンズの値のとおり",
            "R = " + RadiusText(pr.Radius) + "　　K = " + ShortestText(pr.K),
        };
        std::string terms;
        int inLine = 0;
        for (size_t i = 1; i <= 20; ++i) {
            if (pr.A[i] == 0)
                continue;
            terms += (inLine ? "　　" : "") + IsoCoefficientText(pr, i);
            if (++inLine == 3) {
                lines.push_back(terms);
                terms.clear();
                inLine = 0;
            }
        }
        if (!terms.empty())
            lines.push_back(terms);
        lines.push_back("最適球面 R = " +
                        (std::isfinite(side->bestFitRadius) ? ShownDecimal(side->bestFitRadius, LengthDecimals) : Dash) +
                        "　　サグ表の間隔 " + ShownDecimal(side->sagStep, LengthDecimals) + " mm");
        for (const std::string& line : lines)
            for (const std::string& l : p.wrap(line, 2.2, columnWidth)) {
                p.text(f.columnLeft, cy, l, 2.2);
                cy += 3.6;
            }
        // The sag table in as many column groups as the width holds.
        const double groupWidth = 46;
        const int groups = std::max(1, static_cast<int>(columnWidth / groupWidth));
        const size_t count = side->sagRows.size();
        const size_t perGroup = (count + static_cast<size_t>(groups) - 1) / static_cast<size_t>(groups);
        const int decimals = SagStepDecimals(side->sagStep);
        cy += 1;
        const double headY = cy;
        for (int g = 0; g < groups && static_cast<size_t>(g) * perGroup < count; ++g) {
            const double gx = f.columnLeft + groupWidth * g;
            p.text(gx + 11, headY, "h", 2.2, PaperItem::Anchor::Right);
            p.text(gx + 28, headY, "z", 2.2, PaperItem::Anchor::Right);
            p.text(gx + 42, headY, "Δ (µm)", 2.2, PaperItem::Anchor::Right);
            p.line(gx, headY + 1, gx + groupWidth - 3, headY + 1, true);
            for (size_t r = 0; r < perGroup && static_cast<size_t>(g) * perGroup + r < count; ++r) {
                const SagRow& row = side->sagRows[static_cast<size_t>(g) * perGroup + r];
                const double ry = headY + 4.4 + 3.3 * static_cast<double>(r);
                const auto cells = IsoSagRowTexts(row, decimals);
                p.text(gx + 11, ry, cells[0], 2.2, PaperItem::Anchor::Right);
                p.text(gx + 28, ry, cells[1], 2.2, PaperItem::Anchor::Right);
                p.text(gx + 42, ry, cells[2], 2.2, PaperItem::Anchor::Right);
            }
        }
        cy = headY + 4.4 + 3.3 * static_cast<double>(perGroup) + 4;
    }
    if (cy - 4 > boxTop - 2)
        out.overflow = true;
    // The section and the table must stay clear of the title block and the verdict box.
    if (tableLeft + 3 * fw > titleLeft && tableBottom > boxTop - 2)
        out.overflow = true;
    return out;
}

} // namespace

std::array<std::string, 3> IsoSagRowTexts(const SagRow& row, int heightDecimals)
{
    return {FormatFixed(row.Y, heightDecimals), FormatFixed(row.Z, 6),
            std::isfinite(row.departure) ? FormatFixed(row.departure, 3) : Dash};
}

std::string IsoRadiusText(const SurfacePrescription& p, bool aspheric)
{
    return (aspheric ? "ASPH " : "") + RadiusText(p.Radius == 0 ? NAN : p.Radius);
}

std::string IsoCoefficientText(const SurfacePrescription& p, size_t i)
{
    return "A" + std::to_string(i) + " = " + CoefficientText(p.A[i], p.E[i]);
}

IsoDrawing LayoutIsoSheet(const IsoSheetInput& in)
{
    const Section section = sectionOf(in);
    if (sectionFits(section, false, 1)) {
        Layout a4 = layout(in, section, false, 1);
        if (!a4.overflow)
            return std::move(a4.drawing);
    }
    for (const double scale : {1.0, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01})
        if (sectionFits(section, true, scale))
            return layout(in, section, true, scale).drawing;
    return layout(in, section, true, 0.01).drawing;
}
