// The section written with dxflib.
#include "drawing/dxf.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "surface/sagtable.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <filesystem>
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

// A radius as the screens show it; a plane (a radius of 1E30 or more, or none) as ∞, written as
// DXF writes a character outside its code page.
std::string shownRadius(double r)
{
    return IsPlaneRadius(r) || !std::isfinite(r) ? "\\U+221E" : ShownDecimal(r, RadiusDecimals);
}

const char* const Dashed = "DASHED";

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

} // namespace

std::vector<double> DxfHeights(double h)
{
    const int m = std::max(1, static_cast<int>(std::ceil(h / 0.01 - 1e-9)));
    std::vector<double> out;
    out.reserve(2 * static_cast<size_t>(m) + 1);
    for (int k = -m; k <= m; ++k)
        out.push_back(k == -m ? -h : k == m ? h : k == 0 ? 0.0 : h * k / m);
    return out;
}

void WriteLensDxf(const std::string& path, const DxfLens& lens)
{
    const double h = lens.lensSize / 2;
    const double T = lens.thickness;
    if (!(h > 0) || !std::isfinite(h) || h > 1000 || !std::isfinite(T))
        throw DxfError("断面を描けません（外径 " + FloatToStr(lens.lensSize) + "、中心厚 " + FloatToStr(T) + "）");
    // Left: convex for 両凸, 平凸 and メニスカス, runs to +Z; right: convex for 両凸 only.
    const Side left = sidePoints(lens.left, 0.0, lens.lensForm == 3 ? -1.0 : 1.0, h);
    const Side right = sidePoints(lens.lensForm == 1 ? std::nullopt : lens.right, T, lens.lensForm == 0 ? -1.0 : 1.0, h);
    for (const Side* side : {&left, &right})
        for (const auto& [x, y] : side->points)
            if (!std::isfinite(x))
                throw DxfError("断面を描けません（サグ量が数値にならない高さがあります）");

    try {
        CheckOutputPath(path);
    } catch (const FileError& e) {
        throw DxfError(e.what());
    }
    // dxflib writes only to a file by name: one in a folder of our own, then read back and
    // handed to the one writer like every other output.
    const PrivateFolder folder;
    const std::string temporary = folder.path() + "/section.dxf";
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(temporary.c_str(), DL_Codes::AC1015));
    if (!dw || dw->openFailed())
        throw DxfError(ValidUtf8(path) + " に書き込めません（一時ファイルを作れません）");
    dxf.writeHeader(*dw);
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);  // millimetres
    dw->sectionEnd();

    dw->sectionTables();
    dxf.writeVPort(*dw);
    double dash[] = {2.0, -1.0};
    dw->tableLinetypes(4);
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData(Dashed, "Dashed __ __ __", 0, 2, 3.0, dash));
    dw->tableEnd();
    dw->tableLayers(5);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 100, "CONTINUOUS", 1.0));
    dxf.writeLayer(*dw, DL_LayerData("PROFILE", 0), DL_Attributes("", DL_Codes::white, 50, "CONTINUOUS", 1.0));
    dxf.writeLayer(*dw, DL_LayerData("EDGE", 0), DL_Attributes("", DL_Codes::white, 35, "CONTINUOUS", 1.0));
    dxf.writeLayer(*dw, DL_LayerData("AXIS", 0), DL_Attributes("", DL_Codes::red, 18, Dashed, 1.0));
    dxf.writeLayer(*dw, DL_LayerData("DIM", 0), DL_Attributes("", DL_Codes::green, 18, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 2.5, 0.625, 0.625, 0.625, 2.5);
    // dxflib's own table adds a *Paper_Space0 that no block has; readers drop it as orphaned.
    dw->dxfString(0, "TABLE");
    dw->dxfString(2, "BLOCK_RECORD");
    dw->dxfHex(5, 1);
    dw->dxfString(100, "AcDbSymbolTable");
    dw->dxfInt(70, 2);
    for (const auto& [name, handle, layout] : {std::tuple{"*Model_Space", 0x1F, 0x22}, std::tuple{"*Paper_Space", 0x1B, 0x1E}}) {
        dw->dxfString(0, "BLOCK_RECORD");
        dw->dxfHex(5, handle);
        dw->dxfString(100, "AcDbSymbolTableRecord");
        dw->dxfString(100, "AcDbBlockTableRecord");
        dw->dxfString(2, name);
        dw->dxfHex(340, layout);
    }
    dw->tableEnd();
    dw->sectionEnd();

    dw->sectionBlocks();
    dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Model_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space");
    dw->sectionEnd();

    dw->sectionEntities();
    const DL_Attributes profile("PROFILE", 256, -1, "BYLAYER", 1.0);
    for (const Side* side : {&left, &right}) {
        dxf.writePolyline(*dw, DL_PolylineData(static_cast<int>(side->points.size()), 0, 0, 0), profile);
        for (const auto& [x, y] : side->points)
            dxf.writeVertex(*dw, DL_VertexData(x, y, 0.0, 0.0));
        dxf.writePolylineEnd(*dw);
    }
    const DL_Attributes edge("EDGE", 256, -1, "BYLAYER", 1.0);
    for (const bool top : {true, false}) {
        const auto& l = top ? left.points.back() : left.points.front();
        const auto& r = top ? right.points.back() : right.points.front();
        dxf.writeLine(*dw, DL_LineData(l.first, l.second, 0.0, r.first, r.second, 0.0), edge);
    }
    dxf.writeLine(*dw, DL_LineData(-1.0, 0.0, 0.0, T + 1.0, 0.0, 0.0), DL_Attributes("AXIS", 256, -1, "BYLAYER", 1.0));
    const DL_Attributes dim("DIM", 256, -1, "BYLAYER", 1.0);
    const double height = std::max(0.5, std::min(2.5, h / 8));
    auto text = [&](double x, double y, const std::string& s) {
        dxf.writeText(*dw, DL_TextData(x, y, 0.0, x, y, 0.0, height, 1.0, 0, 0, 0, s, "Standard", 0.0), dim);
    };
    const double right_x = std::max(left.points.back().first, right.points.back().first);
    text(right_x + 2 * height, h - height, "D " + shownLength(lens.lensSize));
    text(right_x + 2 * height, h - 2.5 * height, "T " + shownLength(T));
    text(right_x + 2 * height, h - 4 * height, "R1 " + shownRadius(lens.leftRadius));
    if (lens.lensForm != 1)
        text(right_x + 2 * height, h - 5.5 * height, "R2 " + shownRadius(lens.rightRadius));
    dw->sectionEnd();

    // No OBJECTS section: dxflib's names owners that are not there; readers make their own.
    dw->dxfEOF();
    dw->close();
    dw.reset();
    // The writer tells of no failure: a file that does not end with EOF was cut short.
    std::string bytes;
    try {
        bytes = ReadFileBytes(temporary, MaxDxfSize);
    } catch (const FileError& e) {
        throw DxfError(ValidUtf8(path) + " に書き込めません（" + e.what() + "）");
    }
    if (bytes.size() > MaxDxfSize || bytes.size() < 8 || bytes.find("EOF", bytes.size() - 8) == std::string::npos)
        throw DxfError(ValidUtf8(path) + " に書き込めません（一時ファイルが途中で切れています）");
    try {
        WriteOutputFile(path, bytes);
    } catch (const FileError& e) {
        throw DxfError(e.what());
    }
}
