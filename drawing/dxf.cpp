// The section written with dxflib.
#include "drawing/dxf.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/utf8.h"
#include "surface/sagtable.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

struct Side {
    std::vector<std::pair<double, double>> points;  // (X, Y) from −h to h
};

constexpr double Spacing = 0.01;  // mm between neighbouring points along the curve, at most

// The side from −h to h: convex sides bulge outward from their vertex, concave ones inward; the
// whole surface, A1 included, as the rim sag and the sag table describe it. Where the curve is
// steep, points are added between the even heights until none are more than 0.01 mm apart.
Side sidePoints(const std::optional<SurfaceShape>& shape, double vertex, double outward, double h)
{
    Side side;
    if (!shape) {
        for (const double Y : DxfHeights(h))
            side.points.emplace_back(vertex, Y);
        return side;
    }
    const FastEvaluator sag(*shape);
    auto at = [&](double Y) { return std::pair{vertex + outward * SurfaceSample(*shape, sag, std::fabs(Y)).Z, Y}; };
    const std::vector<double> heights = DxfHeights(h);
    side.points.push_back(at(heights.front()));
    for (size_t i = 1; i < heights.size(); ++i) {
        const auto start = side.points.back();
        const auto end = at(heights[i]);
        for (int n = 1; n <= 1 << 20; n *= 2) {
            // n pieces between the two heights; taken when every piece is short enough.
            std::vector<std::pair<double, double>> piece;
            auto last = start;
            bool fits = true;
            for (int k = 1; fits && k <= n; ++k) {
                const auto p = k == n ? end : at(heights[i - 1] + (heights[i] - heights[i - 1]) * k / n);
                fits = std::hypot(p.first - last.first, p.second - last.second) <= Spacing || !std::isfinite(p.first);
                piece.push_back(p);
                last = p;
            }
            if (fits || n == 1 << 20) {
                side.points.insert(side.points.end(), piece.begin(), piece.end());
                break;
            }
        }
    }
    return side;
}

std::string shownLength(double v)
{
    return ShownDecimal(v, LengthDecimals);
}

const char* const Center = "CENTER";
const char* const TextStyle = "unicode";
const char* const TextFont = "IPAPGothic";

// Far more than a section at 0.01 mm can need (a 2 m lens is some 10 MB).
constexpr size_t MaxDxfSize = size_t{1} << 30;

// A folder only this process uses, removed with what is in it.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "siravox-dxf-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data()))
            throw DxfError("一時フォルダーを作れません");
        m_path = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A dimension: the points it measures between (13/14), the line it is drawn on, its text.
struct Dimension {
    std::string block;          // *D1, *D2, …
    unsigned long record = 0;   // the block record's handle
    double x1, y1, x2, y2;      // the measured points
    double lineAt;              // X of a vertical dimension's line, Y of a horizontal one's
    bool vertical;
    std::string text;           // as the entity says it: <> is the measurement
    double measurement() const { return vertical ? std::fabs(y2 - y1) : std::fabs(x2 - x1); }
    // The text as drawn in the block: <> replaced by the measurement.
    std::string shown() const
    {
        std::string out = text;
        const size_t at = out.find("<>");
        if (at != std::string::npos)
            out.replace(at, 2, ShownDecimal(measurement(), LengthDecimals));
        return out;
    }
};

std::string tolerance(double v)
{
    return std::isfinite(v) && v > 0 ? " %%p" + ShownDecimal(v, LengthDecimals) : std::string();
}

} // namespace

std::string DxfText(const std::string& utf8)
{
    std::string out;
    for (const char32_t code : Utf8CodePoints(utf8)) {
        if (code == '^') {
            out += "^ ";
        } else if (code == 0x3000) {
            out += "  ";
        } else if (code == 0x2212) {
            out += '-';
        } else if (code < 0x80) {
            out += code < 0x20 ? ' ' : static_cast<char>(code);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(code));
            out += buf;
        }
    }
    return out;
}

std::vector<double> DxfHeights(double h)
{
    const int m = std::max(1, static_cast<int>(std::ceil(h / 0.01 - 1e-9)));
    std::vector<double> out;
    out.reserve(2 * static_cast<size_t>(m) + 1);
    for (int k = -m; k <= m; ++k)
        out.push_back(k == -m ? -h : k == m ? h : k == 0 ? 0.0 : h * k / m);
    return out;
}

namespace {

// A side's X at a height, from its points (−h … h, rising).
double xAt(const Side& side, double Y)
{
    const auto& p = side.points;
    const auto it = std::lower_bound(p.begin(), p.end(), Y, [](const auto& a, double y) { return a.second < y; });
    if (it == p.begin())
        return p.front().first;
    if (it == p.end())
        return p.back().first;
    const auto& b = *it;
    const auto& a = *(it - 1);
    return b.second == a.second ? b.first : a.first + (Y - a.second) / (b.second - a.second) * (b.first - a.first);
}

// The section as DXF, stage by stage: its geometry and dimensions first, then the header, the
// tables, the dimensions' blocks and the entities.
class SectionDxf {
public:
    // The geometry; throws DxfError for a lens that cannot be drawn.
    explicit SectionDxf(const DxfLens& lens) : m_lens(lens), m_h(lens.lensSize / 2), m_T(lens.thickness)
    {
        if (!(m_h > 0) || !std::isfinite(m_h) || m_h > 1000 || !std::isfinite(m_T))
            throw DxfError("断面を描けません（外径 " + FloatToStr(lens.lensSize) + "、中心厚 " + FloatToStr(m_T) + "）");
        // A side's sag runs into the glass where it bulges out: +Z on the left, −Z on the right.
        m_left = sidePoints(lens.left, 0.0, OutwardSign(lens.lensForm, LensSide::Left), m_h);
        m_right = sidePoints(lens.lensForm == LensForm::PlanoConvex ? std::nullopt : lens.right, m_T,
                             -OutwardSign(lens.lensForm, LensSide::Right), m_h);
        m_xmax = m_T;
        for (const Side* side : {&m_left, &m_right})
            for (const auto& [x, y] : side->points) {
                if (!std::isfinite(x))
                    throw DxfError("断面を描けません（サグ量が数値にならない高さがあります）");
                m_xmin = std::min(m_xmin, x);
                m_xmax = std::max(m_xmax, x);
            }
        m_height = std::max(0.5, std::min(2.5, m_h / 8));
        placeDimensions();
    }

    // The document's bytes. dxflib writes only to a file by name: one in a folder of our own,
    // read back for the one writer like every other output.
    std::string bytes()
    {
        const PrivateFolder folder;
        const std::string temporary = folder.path() + "/section.dxf";
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(temporary.c_str(), DL_Codes::AC1015));
        if (!dw || dw->openFailed())
            throw DxfError("一時ファイルを作れません");
        header(dxf, *dw);
        tables(dxf, *dw);
        blocks(dxf, *dw);
        entities(dxf, *dw);
        // No OBJECTS section: dxflib's names owners that are not there; readers make their own.
        dw->dxfEOF();
        dw->close();
        dw.reset();
        // The writer tells of no failure: a file that does not end with EOF was cut short.
        std::string bytes;
        try {
            bytes = ReadFileBytes(temporary, MaxDxfSize);
        } catch (const FileError& e) {
            throw DxfError(e.what());
        }
        if (bytes.size() > MaxDxfSize || bytes.size() < 8 || bytes.find("EOF", bytes.size() - 8) == std::string::npos)
            throw DxfError("一時ファイルが途中で切れています");
        return bytes;
    }

private:
    // Ø, each side's Øe, the centre thickness and the edge thickness for reference.
    void placeDimensions()
    {
        const double h = m_h, height = m_height;
        const auto& leftTop = m_left.points.back();
        const auto& rightTop = m_right.points.back();
        m_dimensions.push_back({"", 0, leftTop.first, -h, leftTop.first, h, m_xmin - 4 * height, true,
                                "%%c<>" + tolerance(m_lens.sizeTolerance)});
        const double leftE = m_lens.leftEffective / 2, rightE = m_lens.rightEffective / 2;
        if (leftE > 0 && leftE <= h)
            m_dimensions.push_back({"", 0, xAt(m_left, -leftE), -leftE, xAt(m_left, leftE), leftE, m_xmin - 2 * height, true,
                                    "%%ce <>"});
        if (rightE > 0 && rightE <= h)
            m_dimensions.push_back({"", 0, xAt(m_right, -rightE), -rightE, xAt(m_right, rightE), rightE,
                                    m_xmax + 2 * height, true, "%%ce <>"});
        m_dimensions.push_back({"", 0, 0.0, 0.0, m_T, 0.0, -h - 2 * height, false, "<>" + tolerance(m_lens.thicknessTolerance)});
        // The edge for reference, as the sheet states it: the CAD program is not to round it again.
        if (rightTop.first > leftTop.first)
            m_dimensions.push_back({"", 0, leftTop.first, h, rightTop.first, h, h + 2 * height, false,
                                    std::isfinite(m_lens.edgeThickness) ? "(" + shownLength(m_lens.edgeThickness) + ")"
                                                                        : std::string("(<>)")});
        for (size_t i = 0; i < m_dimensions.size(); ++i)
            m_dimensions[i].block = "*D" + std::to_string(i + 1);
    }

    void header(DL_Dxf& dxf, DL_WriterA& dw) const
    {
        dxf.writeHeader(dw);
        dw.dxfString(9, "$INSUNITS");
        dw.dxfInt(70, 4);  // millimetres
        dw.dxfString(9, "$MEASUREMENT");
        dw.dxfInt(70, 1);  // metric
        // The drawing's own dimension settings, as the dimension style says them: some CAD
        // programs (LibreCAD) rebuild dimensions from these and not from the style.
        const double H = m_height;
        const std::pair<const char*, double> reals[] = {{"$DIMSCALE", 1.0}, {"$DIMTXT", H},        {"$DIMASZ", H},
                                                        {"$DIMEXO", 0.25 * H}, {"$DIMEXE", 0.5 * H}, {"$DIMGAP", 0.3 * H},
                                                        {"$TEXTSIZE", H}};
        for (const auto& [name, value] : reals) {
            dw.dxfString(9, name);
            dw.dxfReal(40, value);
        }
        const std::pair<const char*, int> ints[] = {{"$DIMDEC", 4}, {"$DIMZIN", 8},  {"$DIMTAD", 1},  {"$DIMTIH", 0},
                                                    {"$DIMTOH", 0}, {"$DIMLUNIT", 2}, {"$DIMDSEP", '.'}};
        for (const auto& [name, value] : ints) {
            dw.dxfString(9, name);
            dw.dxfInt(70, value);
        }
        dw.dxfString(9, "$DIMSTYLE");
        dw.dxfString(2, "Standard");
        dw.dxfString(9, "$DIMTXSTY");
        dw.dxfString(7, TextStyle);
        dw.dxfString(9, "$TEXTSTYLE");
        dw.dxfString(7, TextStyle);
        dw.sectionEnd();
    }

    void tables(DL_Dxf& dxf, DL_WriterA& dw)
    {
        dw.sectionTables();
        dxf.writeVPort(dw);
        // The axis as a chain line, its dashes in proportion to the lens as its texts are.
        const double H = m_height;
        double chain[] = {4 * H, -0.8 * H, 0.6 * H, -0.8 * H};
        dw.tableLinetypes(4);
        dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
        dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
        dxf.writeLinetype(dw, DL_LinetypeData(Center, "Center ____ _ ____ _", 0, 4, 6.2 * H, chain));
        dw.tableEnd();
        dw.tableLayers(6);
        dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 100, "CONTINUOUS", 1.0));
        dxf.writeLayer(dw, DL_LayerData("PROFILE", 0), DL_Attributes("", DL_Codes::white, 50, "CONTINUOUS", 1.0));
        dxf.writeLayer(dw, DL_LayerData("EDGE", 0), DL_Attributes("", DL_Codes::white, 35, "CONTINUOUS", 1.0));
        dxf.writeLayer(dw, DL_LayerData("AXIS", 0), DL_Attributes("", DL_Codes::red, 18, Center, 1.0));
        dxf.writeLayer(dw, DL_LayerData("DIM", 0), DL_Attributes("", DL_Codes::green, 18, "CONTINUOUS", 1.0));
        dxf.writeLayer(dw, DL_LayerData("TABLE", 0), DL_Attributes("", DL_Codes::white, 18, "CONTINUOUS", 1.0));
        dw.tableEnd();
        const unsigned long style = textStyle(dw);
        dxf.writeView(dw);
        dxf.writeUcs(dw);
        dw.tableAppid(1);
        dxf.writeAppid(dw, "ACAD");
        dw.tableEnd();
        dimensionStyle(dw, style);
        blockRecords(dw);
        dw.sectionEnd();
    }

    // The head of a table of one record.
    static void tableOfOne(DL_WriterA& dw, const char* name)
    {
        dw.dxfString(0, "TABLE");
        dw.dxfString(2, name);
        dw.handle();
        dw.dxfString(100, "AcDbSymbolTable");
        dw.dxfInt(70, 1);
    }

    // The one text style. LibreCAD takes a style's name for its font (its unicode font has the
    // Japanese), ezdxf and TrueType readers the font it names (IPA P Gothic): no one name serves
    // both, so the style is named for the one and names the other. Its handle.
    static unsigned long textStyle(DL_WriterA& dw)
    {
        tableOfOne(dw, "STYLE");
        dw.dxfString(0, "STYLE");
        const unsigned long handle = dw.handle();
        dw.dxfString(100, "AcDbSymbolTableRecord");
        dw.dxfString(100, "AcDbTextStyleTableRecord");
        dw.dxfString(2, TextStyle);
        dw.dxfInt(70, 0);
        dw.dxfReal(40, 0.0);
        dw.dxfReal(41, 1.0);
        dw.dxfReal(50, 0.0);
        dw.dxfInt(71, 0);
        dw.dxfReal(42, 2.5);
        dw.dxfString(3, TextFont);
        dw.dxfString(4, "");
        dw.dxfString(1001, "ACAD");
        dw.dxfString(1000, TextFont);
        dw.dxfInt(1071, 0);
        dw.tableEnd();
        return handle;
    }

    // The dimension style as the blocks draw: their text height and arrows, four decimals with
    // trailing zeros dropped (as the sheet shows lengths), a point for the decimal separator.
    void dimensionStyle(DL_WriterA& dw, unsigned long style) const
    {
        const double H = m_height;
        tableOfOne(dw, "DIMSTYLE");
        dw.dxfString(100, "AcDbDimStyleTable");
        dw.dxfInt(71, 0);
        dw.dxfString(0, "DIMSTYLE");
        dw.handle(105);
        dw.dxfString(100, "AcDbSymbolTableRecord");
        dw.dxfString(100, "AcDbDimStyleTableRecord");
        dw.dxfString(2, "Standard");
        dw.dxfInt(70, 0);
        dw.dxfReal(41, H);         // DIMASZ
        dw.dxfReal(42, 0.25 * H);  // DIMEXO
        dw.dxfReal(43, 1.5 * H);   // DIMDLI
        dw.dxfReal(44, 0.5 * H);   // DIMEXE
        dw.dxfInt(73, 0);          // DIMTIH: along the line
        dw.dxfInt(74, 0);          // DIMTOH
        dw.dxfInt(77, 1);          // DIMTAD: above the line
        dw.dxfInt(78, 8);          // DIMZIN: no trailing zeros
        dw.dxfReal(140, H);        // DIMTXT
        dw.dxfReal(141, H);        // DIMCEN
        dw.dxfReal(147, 0.3 * H);  // DIMGAP
        dw.dxfInt(171, 4);         // DIMALTD
        dw.dxfInt(172, 1);         // DIMTOFL
        dw.dxfInt(271, 4);         // DIMDEC
        dw.dxfInt(272, 4);         // DIMTDEC
        dw.dxfInt(278, '.');       // DIMDSEP
        dw.dxfInt(283, 0);
        dw.dxfInt(284, 8);
        dw.dxfHex(340, static_cast<int>(style));  // DIMTXSTY
        dw.tableEnd();
    }

    // dxflib's own table adds a *Paper_Space0 that no block has (readers drop it as orphaned),
    // and its dimension writers leave out each dimension's anonymous block, without which readers
    // drop the dimension: the records are written here.
    void blockRecords(DL_WriterA& dw)
    {
        dw.dxfString(0, "TABLE");
        dw.dxfString(2, "BLOCK_RECORD");
        dw.dxfHex(5, 1);
        dw.dxfString(100, "AcDbSymbolTable");
        dw.dxfInt(70, 2 + static_cast<int>(m_dimensions.size()));
        for (const auto& [name, handle, layout] : {std::tuple{"*Model_Space", 0x1F, 0x22}, std::tuple{"*Paper_Space", 0x1B, 0x1E}}) {
            dw.dxfString(0, "BLOCK_RECORD");
            dw.dxfHex(5, handle);
            dw.dxfString(100, "AcDbSymbolTableRecord");
            dw.dxfString(100, "AcDbBlockTableRecord");
            dw.dxfString(2, name);
            dw.dxfHex(340, layout);
        }
        for (Dimension& d : m_dimensions) {
            dw.dxfString(0, "BLOCK_RECORD");
            d.record = dw.handle();
            dw.dxfString(100, "AcDbSymbolTableRecord");
            dw.dxfString(100, "AcDbBlockTableRecord");
            dw.dxfString(2, d.block);
            dw.dxfHex(340, 0);
        }
        dw.tableEnd();
    }

    void blocks(DL_Dxf& dxf, DL_WriterA& dw) const
    {
        dw.sectionBlocks();
        dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, "*Model_Space");
        dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, "*Paper_Space");
        for (const Dimension& d : m_dimensions)
            dimensionBlock(dxf, dw, d);
        dw.sectionEnd();
    }

    // A dimension's anonymous block: its line, the extension lines from the measured points,
    // the arrows and the text.
    void dimensionBlock(DL_Dxf& dxf, DL_WriterA& dw, const Dimension& d) const
    {
        const double height = m_height;
        const DL_Attributes dim("DIM", 256, -1, "BYLAYER", 1.0);
        dw.dxfString(0, "BLOCK");
        dw.handle();
        dw.dxfHex(330, static_cast<int>(d.record));
        dw.dxfString(100, "AcDbEntity");
        dw.dxfString(8, "0");
        dw.dxfString(100, "AcDbBlockBegin");
        dw.dxfString(2, d.block);
        dw.dxfInt(70, 1);  // anonymous
        dw.coord(10, 0.0, 0.0);
        dw.dxfString(3, d.block);
        dw.dxfString(1, "");
        const double q1x = d.vertical ? d.lineAt : d.x1, q1y = d.vertical ? d.y1 : d.lineAt;
        const double q2x = d.vertical ? d.lineAt : d.x2, q2y = d.vertical ? d.y2 : d.lineAt;
        dxf.writeLine(dw, DL_LineData(q1x, q1y, 0.0, q2x, q2y, 0.0), dim);
        for (const auto& [px, py, qx, qy] : {std::tuple{d.x1, d.y1, q1x, q1y}, std::tuple{d.x2, d.y2, q2x, q2y}}) {
            const double length = std::hypot(qx - px, qy - py);
            if (!(length > 0))
                continue;
            const double ux = (qx - px) / length, uy = (qy - py) / length;
            dxf.writeLine(dw,
                          DL_LineData(px + ux * height * 0.25, py + uy * height * 0.25, 0.0, qx + ux * height * 0.5,
                                      qy + uy * height * 0.5, 0.0),
                          dim);
        }
        const double length = std::hypot(q2x - q1x, q2y - q1y);
        if (length > 0) {
            const double ux = (q2x - q1x) / length, uy = (q2y - q1y) / length;
            const double a = std::min(height, length / 3), w = a / 6;
            for (const auto& [tx, ty, sx, sy] : {std::tuple{q1x, q1y, ux, uy}, std::tuple{q2x, q2y, -ux, -uy}}) {
                const double bx = tx + sx * a, by = ty + sy * a;
                dxf.writeSolid(dw,
                               DL_SolidData(tx, ty, 0.0, bx - sy * w, by + sx * w, 0.0, bx + sy * w, by - sx * w, 0.0,
                                            bx + sy * w, by - sx * w, 0.0),
                               dim);
            }
        }
        const double mx = (q1x + q2x) / 2 - (d.vertical ? height * 0.4 : 0.0);
        const double my = (q1y + q2y) / 2 + (d.vertical ? 0.0 : height * 0.4);
        dxf.writeText(dw, DL_TextData(mx, my, 0.0, mx, my, 0.0, height, 1.0, 0, 1, 1, DxfText(d.shown()), TextStyle,
                                      d.vertical ? M_PI / 2 : 0.0),
                      dim);
        dw.dxfString(0, "ENDBLK");
        dw.handle();
        dw.dxfHex(330, static_cast<int>(d.record));
        dw.dxfString(100, "AcDbEntity");
        dw.dxfString(8, "0");
        dw.dxfString(100, "AcDbBlockEnd");
    }

    void entities(DL_Dxf& dxf, DL_WriterA& dw) const
    {
        dw.sectionEntities();
        outline(dxf, dw);
        for (const Dimension& d : m_dimensions)
            dimensionEntity(dw, d);
        texts(dxf, dw);
        dw.sectionEnd();
    }

    // Both sides, the edge between the rims, the chamfers and the axis.
    void outline(DL_Dxf& dxf, DL_WriterA& dw) const
    {
        const DL_Attributes profile("PROFILE", 256, -1, "BYLAYER", 1.0);
        for (const Side* side : {&m_left, &m_right}) {
            dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(side->points.size()), 0, 0, 0), profile);
            for (const auto& [x, y] : side->points)
                dxf.writeVertex(dw, DL_VertexData(x, y, 0.0, 0.0));
            dxf.writePolylineEnd(dw);
        }
        const DL_Attributes edge("EDGE", 256, -1, "BYLAYER", 1.0);
        for (const bool top : {true, false}) {
            const auto& l = top ? m_left.points.back() : m_left.points.front();
            const auto& r = top ? m_right.points.back() : m_right.points.front();
            dxf.writeLine(dw, DL_LineData(l.first, l.second, 0.0, r.first, r.second, 0.0), edge);
        }
        // A chamfer at 45°: from the surface at h − w to the edge, w in from the rim.
        const double h = m_h;
        for (const auto& [side, w, inward] :
             {std::tuple{&m_left, m_lens.leftChamfer, 1.0}, std::tuple{&m_right, m_lens.rightChamfer, -1.0}}) {
            if (!(w > 0) || w >= h)
                continue;
            for (const double sign : {1.0, -1.0}) {
                const double rimX = sign > 0 ? side->points.back().first : side->points.front().first;
                dxf.writeLine(dw, DL_LineData(xAt(*side, sign * (h - w)), sign * (h - w), 0.0, rimX + inward * w, sign * h, 0.0),
                              edge);
            }
        }
        dxf.writeLine(dw, DL_LineData(-1.0, 0.0, 0.0, m_T + 1.0, 0.0, 0.0), DL_Attributes("AXIS", 256, -1, "BYLAYER", 1.0));
    }

    // The DIMENSION entity of a dimension, naming its block.
    void dimensionEntity(DL_WriterA& dw, const Dimension& d) const
    {
        const bool v = d.vertical;
        const double height = m_height;
        dw.dxfString(0, "DIMENSION");
        dw.handle();
        dw.dxfString(100, "AcDbEntity");
        dw.dxfString(8, "DIM");
        dw.dxfString(100, "AcDbDimension");
        dw.dxfString(2, d.block);
        dw.coord(10, v ? d.lineAt : d.x2, v ? d.y2 : d.lineAt);
        dw.coord(11, v ? d.lineAt - height * 0.4 : (d.x1 + d.x2) / 2, v ? (d.y1 + d.y2) / 2 : d.lineAt + height * 0.4);
        dw.dxfInt(70, 32);  // linear, its block its own
        dw.dxfInt(71, 5);
        dw.dxfReal(42, d.measurement());
        dw.dxfString(1, d.text);
        dw.dxfString(3, "Standard");
        dw.dxfString(100, "AcDbAlignedDimension");
        dw.coord(13, d.x1, d.y1);
        dw.coord(14, d.x2, d.y2);
        dw.dxfReal(50, v ? 90.0 : 0.0);
        dw.dxfString(100, "AcDbRotatedDimension");
    }

    // The size, the radii, the table and the source, right of the right side's Øe dimension.
    void texts(DL_Dxf& dxf, DL_WriterA& dw) const
    {
        const double height = m_height, h = m_h;
        const DL_Attributes table("TABLE", 256, -1, "BYLAYER", 1.0);
        auto text = [&](double x, double y, const std::string& s) {
            dxf.writeText(dw, DL_TextData(x, y, 0.0, x, y, 0.0, height, 1.0, 0, 0, 0, DxfText(s), TextStyle, 0.0), table);
        };
        const double textX = m_xmax + 6 * height;
        text(textX, h - height, "D " + shownLength(m_lens.lensSize));
        text(textX, h - 2.5 * height, "T " + shownLength(m_T));
        text(textX, h - 4 * height, "R1 " + RadiusText(m_lens.leftRadius));
        double lineY = h - 5.5 * height;
        if (m_lens.lensForm != LensForm::PlanoConvex) {
            text(textX, lineY, "R2 " + RadiusText(m_lens.rightRadius));
            lineY -= 1.5 * height;
        }
        for (const std::string& line : m_lens.table) {
            lineY -= 1.5 * height;
            text(textX, lineY, line);
        }
        if (!m_lens.source.empty()) {
            lineY -= 3 * height;
            text(textX, lineY, "出典：" + m_lens.source);
        }
    }

    const DxfLens& m_lens;
    double m_h, m_T;
    Side m_left, m_right;
    double m_xmin = 0, m_xmax = 0;
    double m_height = 2.5;  // text height (mm)
    std::vector<Dimension> m_dimensions;
};

} // namespace

void WriteLensDxf(const std::string& path, const DxfLens& lens)
{
    SectionDxf section(lens);
    try {
        CheckOutputPath(path);
    } catch (const FileError& e) {
        throw DxfError(e.what());
    }
    std::string bytes;
    try {
        bytes = section.bytes();
    } catch (const DxfError& e) {
        throw DxfError(ValidUtf8(path) + " に書き込めません（" + e.what() + "）");
    }
    try {
        WriteOutputFile(path, bytes);
    } catch (const FileError& e) {
        throw DxfError(e.what());
    }
}
