// The drawing sheet: frame, lens section, dimensions, tables, title block and notes.
#include "drawing/sheet.h"

#include "drawing/notes.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The axis row and the first vertex column, in sheet pixels; the frame's dashed axis lines cross
// at 490, 185.
constexpr double AxisY = 185;
constexpr double VertexX = 490;
// How far from the canvas a coordinate may go; a huge magnification plots off the sheet.
constexpr double FarOff = 1e7;

std::string intText(int32_t value)
{
    return std::to_string(value);
}

// The full-width digits of the table labels.
std::string fullWidth(int n)
{
    // Callers pass 1 to 20, each decimal digit mapped to its full-width form: 12 gives "１２".
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string out;
    for (char c : std::to_string(n))
        out += digits[c - '0'];
    return out;
}

// Half an em for a one-byte character, an em for any other.
int estimatedWidth(const std::string& text, int points)
{
    // Only UTF-8 lead bytes are counted: an ASCII byte adds half an em, a byte of 0xC0 or above a
    // whole em, and continuation bytes nothing. At 10 points an em is 13.33, so "Ｒ1" is about 20
    // pixels wide.
    const double em = points * 96.0 / 72;
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            width += em / 2;
        else if (c >= 0xc0)
            width += em;
    }
    return static_cast<int>(width);
}

// Appends ops to the caller's list, passing every coordinate through SheetPixel. It also keeps the
// current point size and the right end of the last text, which unit() places by.
class Canvas {
public:
    Canvas(DisplayList& ops, std::function<int(const std::string&, int)> measure)
        : m_ops(ops), m_measure(measure ? std::move(measure) : estimatedWidth)
    {
    }

    void pen(Rgb colour, int width, PenStyle style)
    {
        SheetOp op{SheetOp::Kind::Pen};
        op.colour = colour;
        op.width = width;
        op.style = style;
        m_ops.push_back(op);
    }
    void brush(Rgb colour)
    {
        SheetOp op{SheetOp::Kind::Brush};
        op.colour = colour;
        m_ops.push_back(op);
    }
    void font(int size)
    {
        SheetOp op{SheetOp::Kind::Font};
        op.width = size;
        m_ops.push_back(op);
        // Kept in step with the Font op, so measurement uses the size the renderer will draw.
        m_points = size;
    }
    void line(double x1, double y1, double x2, double y2) { shape(SheetOp::Kind::Line, x1, y1, x2, y2); }
    void rect(double x1, double y1, double x2, double y2) { shape(SheetOp::Kind::Rect, x1, y1, x2, y2); }
    void pixel(double x, double y, Rgb colour)
    {
        SheetOp op{SheetOp::Kind::Pixel, SheetPixel(x), SheetPixel(y)};
        op.colour = colour;
        m_ops.push_back(op);
    }
    void text(double x, double y, std::string s)
    {
        SheetOp op{SheetOp::Kind::Text, SheetPixel(x), SheetPixel(y)};
        op.text = std::move(s);
        m_lastTextEnd = op.x1 + (op.text.empty() ? 0 : m_measure(op.text, m_points));
        m_ops.push_back(std::move(op));
    }
    void number(double x, double y, double value) { text(x, y, FloatToStr(value)); }
    // A value the lens holds as typed or imported, at the screens' precision.
    void shown(double x, double y, double value, int decimals) { text(x, y, ShownDecimal(value, decimals)); }
    // A unit after the value just written: at its place, or one space after a value that
    // would otherwise run under it.
    void unit(double x, double y, std::string s)
    {
        // A value written at 320 and measuring 25 pixels ends at 345, past 330, so its unit starts
        // one space after 345. A value 8 pixels wide ends at 328 and leaves its unit at 330.
        text(m_lastTextEnd > x ? m_lastTextEnd + m_measure(" ", m_points) : x, y, std::move(s));
    }

private:
    void shape(SheetOp::Kind kind, double x1, double y1, double x2, double y2)
    {
        m_ops.push_back(SheetOp{kind, SheetPixel(x1), SheetPixel(y1), SheetPixel(x2), SheetPixel(y2)});
    }

    DisplayList& m_ops;
    std::function<int(const std::string&, int)> m_measure;
    int m_points = 10;
    double m_lastTextEnd = 0;
};

// Where the left profile ends; the edge lines and both dimensions start from it.
struct Rim {
    double x;       // of the last plotted point
    double yUpper;
    double yLower;
};

// Red pixels at the vertex and at every recorded point, mirrored about the axis.
// sign is +1 when the sag runs to the right of the vertex, −1 to the left.
Rim plotProfile(Canvas& c, double vertexX, double sign, const SagProfile* profile, double s)
{
    // Without a profile, the rim stays at the vertex on the axis.
    Rim rim{vertexX, AxisY, AxisY};
    auto plot = [&](double dx, double dy) {
        // Z runs along the axis and Y up from it. The upper point is above the axis because sheet
        // y grows downward.
        rim = {vertexX + sign * dx, AxisY - dy, AxisY + dy};
        c.pixel(rim.x, rim.yUpper, Red);
        c.pixel(rim.x, rim.yLower, Red);
    };
    plot(0, 0);
    if (profile)
        for (int32_t i = 1; i <= profile->Count; ++i)
            plot(s * profile->Z(i), s * profile->Y(i));
    return rim;
}

void lensSection(Canvas& c, const SheetInput& in, Rim& rim)
{
    const double s = in.magnification;
    const int32_t form = in.spec.LensForm;
    // A form of 3 or more plots the left surface leftward from the vertex.
    rim = plotProfile(c, VertexX, form >= 3 ? -1.0 : 1.0, in.left.profile, s);

    c.font(10);
    c.pen(Red, 1, PenStyle::Solid);
    // An edge thickness that is no number has no edge to draw; its lines would cross the sheet.
    const bool edgeKnown = std::isfinite(in.edgeThickness);
    // The edge lines run from the rim for the scaled edge thickness.
    const double edgeEnd = rim.x + s * in.edgeThickness;
    if (edgeKnown) {
        c.line(rim.x, rim.yUpper, edgeEnd, rim.yUpper);
        c.line(rim.x, rim.yLower, edgeEnd, rim.yLower);
    }

    // Form 0 plots the right profile back toward the left, form 1 closes the edge with a vertical
    // line, and forms 2 and above plot it rightward. A negative form draws nothing more.
    const double rightVertex = VertexX + s * in.spec.Thickness;
    if (form == 0)
        plotProfile(c, rightVertex, -1.0, in.right.profile, s);
    else if (form == 1 && edgeKnown)
        c.line(edgeEnd, rim.yUpper, edgeEnd, rim.yLower);
    else if (form >= 2)
        plotProfile(c, rightVertex, 1.0, in.right.profile, s);
}

// Both dimensions hang off the left rim at fixed pixel distances, whatever the scale.
void dimensions(Canvas& c, const SheetInput& in, const Rim& rim)
{
    const double s = in.magnification;
    c.pen(Black, 1, PenStyle::DashDotDot);
    c.font(10);
    // The extension lines run 100 pixels left of the rim; the diameter's value stands 20 pixels
    // further left, at a fixed height.
    c.line(rim.x, rim.yUpper, rim.x - 100, rim.yUpper);
    c.line(rim.x, rim.yLower, rim.x - 100, rim.yLower);
    c.pen(Black, 1, PenStyle::Solid);
    c.line(rim.x - 100, rim.yUpper, rim.x - 100, rim.yLower);
    c.shown(rim.x - 120, 180, in.spec.LensSize, LengthDecimals);
    const double rightVertex = VertexX + s * in.spec.Thickness;
    // The thickness dimension hangs 35 pixels under the lower rim, with its value 45 pixels under
    // it.
    const double below = rim.yLower + 35;
    c.line(VertexX, AxisY, VertexX, below);
    c.line(rightVertex, AxisY, rightVertex, below);
    c.line(VertexX, below, rightVertex, below);
    c.shown(510, rim.yLower + 45, in.spec.Thickness, LengthDecimals);
}

struct SideSheetFigures {
    const SurfacePrescription& p;
    int32_t asu, kuse, pv;
    double nt;
};

// Coefficient table, sag box and accuracy box of one side; dx moves them right.
void sideTables(Canvas& c, const SideSheetFigures& f, double dx)
{
    c.line(dx + 70, 48, dx + 70, 382);
    c.line(dx + 110, 50, dx + 110, 382);
    c.line(dx + 240, 50, dx + 240, 382);
    // 23 lines, 15 pixels apart from 48, make 22 rows. Row r's text stands at 50 + 15r, 2 pixels
    // under its line: R, K, then A1 to A20.
    for (int k = 0; k <= 22; ++k)
        c.line(dx + 70, 48 + 15 * k, dx + 240, 48 + 15 * k);

    auto rowY = [](int r) { return 50.0 + 15 * r; };
    c.text(dx + 82, rowY(0), "Ｒ");
    c.text(dx + 82, rowY(1), "Ｋ");
    for (int i = 1; i <= 20; ++i)
        c.text(dx + (i <= 9 ? 79 : 75), rowY(i + 1), "Ａ" + fullWidth(i));
    // A plane radius is written as text; any other radius as its value.
    if (IsPlaneRadius(f.p.Radius))
        c.text(dx + 117, rowY(0), RadiusText(f.p.Radius));
    else
        c.shown(dx + 117, rowY(0), f.p.Radius, RadiusDecimals);
    c.number(dx + 117, rowY(1), f.p.K);
    // A and E are read from index 1 to 20.
    for (size_t i = 1; i <= 20; ++i)
        c.number(dx + 117, rowY(static_cast<int>(i) + 1), f.p.A[i]);
    for (int i = 1; i <= 20; ++i)
        c.text(dx + 200, rowY(i + 1), "Ｅ－");
    for (size_t i = 1; i <= 20; ++i)
        c.number(dx + 220, rowY(static_cast<int>(i) + 1), f.p.E[i]);

    c.line(dx + 250, 48, dx + 250, 78);
    c.line(dx + 360, 48, dx + 360, 78);
    c.line(dx + 305, 63, dx + 305, 78);
    for (int y : {48, 63, 78})
        c.line(dx + 250, y, dx + 360, y);
    c.text(dx + 263, 50, "垂下量（ＳＡＧ）");
    c.text(dx + 255, 65, "Ｙ（半径）");
    c.number(dx + 312, 65, f.p.EdgeSag);

    c.line(dx + 250, 93, dx + 250, 168);
    c.line(dx + 360, 93, dx + 360, 168);
    c.line(dx + 305, 108, dx + 305, 168);
    for (int y : {93, 108, 123, 138, 153, 168})
        c.line(dx + 250, y, dx + 360, y);
    c.text(dx + 293, 95, "精度");
    c.text(dx + 269, 110, "アス");
    c.text(dx + 269, 125, "クセ");
    c.font(8);
    c.text(dx + 255, 142, "ニュートン");
    // Back to 10 points before the values, so their units are measured at the drawn size.
    c.font(10);
    c.text(dx + 255, 155, "ＰＶ値±");
    // Each unit starts 10 (15) pixels after its value, or after a longer value.
    c.text(dx + 320, 110, intText(f.asu));
    c.unit(dx + 330, 110, "本");
    c.text(dx + 320, 125, intText(f.kuse));
    c.unit(dx + 330, 125, "本");
    c.number(dx + 320, 140, f.nt);
    c.unit(dx + 330, 140, "本");
    c.text(dx + 320, 155, intText(f.pv));
    c.unit(dx + 335, 155, "μｍ");
}

void titleBlock(Canvas& c, const SheetInput& in)
{
    for (int y : {400, 460, 480, 480, 500, 520, 540, 560, 580})
        c.line(300, y, 600, y);
    for (int y : {420, 440})
        c.line(360, y, 600, y);
    c.line(300, 400, 300, 580);
    c.line(360, 400, 360, 460);
    c.line(420, 400, 420, 580);
    c.line(600, 400, 600, 580);

    c.font(14);
    c.text(305, 420, "硝　材");
    c.font(11);
    c.text(371, 404, "生 地");
    c.text(371, 424, "Ｎ   Ｄ");
    c.text(371, 444, "Ｖ   Ｄ");
    c.text(320, 464, "Ｍ Ｉ Ｌ規格");
    c.text(320, 484, "有   効  径");
    c.text(320, 504, "光        軸");
    c.text(320, 524, "外 径 公 差");
    c.text(320, 544, "中心厚公差");
    c.text(320, 564, "コ  バ  厚");
    c.text(430, 404, in.glass[0]);
    c.text(497, 404, ShownGlassName(in.glass[1], in.glass[2]));
    c.text(430, 424, in.glass[2]);
    c.text(430, 444, in.glass[3]);
    c.text(475, 464, "―");
    c.shown(440, 484, in.spec.Yukoukei, LengthDecimals);
    c.unit(475, 484, "ｍｍ");
    c.text(450, 504, intText(in.spec.Koujiku));
    c.unit(475, 504, "秒");
    // The "±" stands before its value but is drawn after it.
    c.shown(475, 524, in.spec.LensSeido, LengthDecimals);
    c.text(460, 524, "±");
    c.shown(475, 544, in.spec.ThicknessSeido, LengthDecimals);
    c.text(460, 544, "±");
    c.number(431, 564, in.edgeThickness);
    c.unit(475, 564, "ｍｍ");
}

void detailBoxes(Canvas& c, const SheetInput& in)
{
    for (int y : {400, 420, 440, 460})
        c.line(650, y, 890, y);
    for (int x : {650, 720, 890})
        c.line(x, 400, x, 460);
    c.text(663, 404, "貴社名");
    c.text(657, 424, "担当者様");
    c.text(657, 444, "電話番号");
    c.text(733, 404, in.customer[0]);
    c.text(733, 424, in.customer[1]);
    c.text(733, 444, in.customer[2]);

    for (int y : {500, 520, 540, 560, 580})
        c.line(650, y, 890, y);
    for (int x : {650, 720, 890})
        c.line(x, 500, x, 580);
    c.text(657, 504, "社  名");
    c.text(657, 524, "担  当");
    c.text(657, 544, "住  所");
    c.text(657, 564, "電話番号");
    c.text(733, 504, in.maker[0]);
    c.text(733, 524, in.maker[1]);
    c.font(8);
    c.text(725, 547, in.maker[2]);
    c.font(10);
    c.text(733, 564, in.maker[3]);
}

void notes(Canvas& c, const SheetInput& in)
{
    c.font(10);
    double below = 205;  // where a note of the whole lens goes: under the left-hand notes
    // Each note restarts at y = 205 under its own heading, in the left or right half. below tracks
    // 20 pixels past the lowest left-hand note: a 3-line note ends at y = 265, making below 285.
    for (SheetNote note : SheetNotes(in.edgeThickness, in.leftInflection, in.leftFinalAngle, in.rightInflection,
                                     in.rightFinalAngle)) {
        // Right-side notes stand in the right half of the sheet.
        const bool right = note == SheetNote::RightInflection || note == SheetNote::RightFinalAngle;
        c.text(right ? 805 : 275, 185, "注意事項");
        double y = 205;
        for (const char* line : SheetNoteLines(note)) {
            c.text(right ? 785 : 255, y, line);
            y += 20;
        }
        if (!right)
            below = std::max(below, y + 20);
    }
    if (in.thicknessNote) {
        c.text(275, 185, "注意事項");
        // The thickness lines follow the left-hand notes, or start at 205 when there are none.
        for (const std::string& line : ThicknessNoteLines(*in.thicknessNote)) {
            c.text(255, below, line);
            below += 20;
        }
    }
}

} // namespace

// NaN maps to +FarOff, far off the sheet, where the renderers drop or clip it. Values beyond
// ±FarOff are pinned so that the cast stays in int's range. Any other value is truncated toward
// zero, so −0.5 becomes 0.
int SheetPixel(double value)
{
    if (std::isnan(value))
        return static_cast<int>(FarOff);
    if (value > FarOff)
        return static_cast<int>(FarOff);
    if (value < -FarOff)
        return -static_cast<int>(FarOff);
    return static_cast<int>(value);
}

std::string ShownGlassName(const std::string& name, const std::string& nd)
{
    // An empty name with an nd that is neither empty nor the quoted literal gets the fixed label;
    // otherwise the name is returned unchanged.
    return name.empty() && !nd.empty() && nd != "\"  \"" ? "モデル硝材" : name;
}

const std::array<std::string, 4>& MakerDetails()
{
    // A made-up maker: no real company, person, address or number.
    static const std::array<std::string, 4> details{
        "ヴェルドゥーナ光学",
        "営業部　光野 一郎",
        "東京都架空区光町１－２－３",
        "000-0000-0000",
    };
    return details;
}

DisplayList PaintSheet(const SheetInput& in)
{
    // Later ops paint over earlier ones, and text cells blank what lies under them, so the order
    // of the sections matters.
    DisplayList ops;
    Canvas c(ops, in.measure);
    c.pen(Black, 1, PenStyle::Solid);
    c.pen(Black, 2, PenStyle::Solid);
    c.brush(White);
    c.rect(55, 5, 920, 600);
    c.pen(Black, 1, PenStyle::Dash);
    c.line(490, 10, 490, 350);
    c.pen(Black, 1, PenStyle::Dash);
    c.line(440, 185, 590, 185);

    Rim rim{};
    // lensSection fills in the rim, so it must run before dimensions.
    lensSection(c, in, rim);
    dimensions(c, in, rim);

    c.font(20);
    c.text(200, 10, "Ｒ１側");
    c.text(700, 10, "Ｒ２側");
    c.font(10);
    c.pen(Black, 1, PenStyle::Solid);
    const LensSpec& s = in.spec;
    sideTables(c, {in.left.prescription, s.LeftAsu, s.LeftKuse, s.LeftPV, s.LeftNt}, 0);
    sideTables(c, {in.right.prescription, s.RightAsu, s.RightKuse, s.RightPV, s.RightNt}, 530);

    titleBlock(c, in);
    detailBoxes(c, in);
    notes(c, in);
    // Below the frame: the file the lens came from, for whoever receives the sheet.
    if (!in.source.empty()) {
        c.font(9);
        // 606 is just under the frame's lower edge.
        c.text(55, 606, "出典：" + in.source);
    }
    return ops;
}
