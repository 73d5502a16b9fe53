// The ISO drawing's table and asphere blocks as texts.
#include "drawing/isotable.h"

#include "drawing/sheet.h"
#include "platform/numbers.h"

#include <cmath>

namespace {

// Builds one side's rows in a fixed order: R, Øe, form, centring, imperfections, the optional
// laser row, then coating and chamfer. Because the laser test looks at both sides' codes, either
// both side fields get a laser row or neither does, so the left and right fields keep the same
// rows.
std::vector<IsoTableRow> sideRows(const IsoSheetInput& in, const IsoSideInput& side, const IsoSideCodes& codes)
{
    const double e = side.effectiveDiameter;
    // The Øe value is left empty when it is NaN (the input's default) or not positive, so that row
    // stays blank.
    std::vector<IsoTableRow> rows{
        {"R", IsoRadiusText(side.prescription, side.aspheric, side.outward), false},
        {"Øe", std::isfinite(e) && e > 0 ? ShownDecimal(e, LengthDecimals) : std::string(), false},
        {"面形状", codes.form, true},
        {"偏心", codes.centring, true},
        {"キズ", codes.imperfections, true},
    };
    // The laser row only where a side has a threshold.
    if (!in.codes.left.laser.empty() || !in.codes.right.laser.empty())
        rows.push_back({"レーザー", codes.laser, true});
    rows.push_back({"コート", codes.coating, false});
    rows.push_back({"面取り", codes.chamfer, false});
    return rows;
}

} // namespace

std::array<std::string, 3> IsoSagRowTexts(const SagRow& row, int heightDecimals)
{
    // A non-finite departure prints as a dash, so a row with no Δ still has three cells.
    return {FormatFixed(row.Y, heightDecimals), FormatFixed(row.Z, 6),
            std::isfinite(row.departure) ? FormatFixed(row.departure, 3) : std::string("―")};
}

std::string IsoRadiusText(const SurfacePrescription& p, bool aspheric, double outward)
{
    // A radius of exactly 0 is turned into NaN, so it takes the plane branch below and gets no CX
    // or CC suffix.
    const double r = p.Radius == 0 ? NAN : p.Radius;
    const bool plane = IsPlaneRadius(r) || !std::isfinite(r);
    // The suffix is left off for a plane and also when outward is 0, the default argument.
    // Otherwise its sign picks the suffix: R 30 with outward +1 gives RadiusText(30) followed by "
    // CX", and outward −1 gives " CC".
    return (aspheric ? "ASPH " : "") + RadiusText(r) + (plane || outward == 0 ? "" : outward > 0 ? " CX" : " CC");
}

std::string IsoCoefficientText(const SurfacePrescription& p, size_t i)
{
    // The index labels the term and also indexes both A and E, so callers keep i within 1 to 20,
    // as IsoAsphere's loop does.
    return "A" + std::to_string(i) + " = " + CoefficientText(p.A[i], p.E[i]);
}

std::array<IsoTableField, 3> IsoTable(const IsoSheetInput& in)
{
    // An imported element names each side's surface in the design.
    auto head = [&](int number, const IsoSideInput& side, const char* typed) {
        // Only an imported element whose side came from a design surface gets the "面 n（設計の面 m）"
        // heading; a hand-typed side keeps the typed label.
        return in.imported && side.designSurface > 0
                   ? "面 " + std::to_string(number) + "（設計の面 " + std::to_string(side.designSurface) + "）"
                   : std::string(typed);
    };
    // The fields run left side, material, right side. The glass array is read as 0 maker, 1 name,
    // 2 nd and 3 νd, and the name is shown through ShownGlassName together with nd.
    return {{
        {head(1, in.left, "左面（面 1）"), sideRows(in, in.left, in.codes.left)},
        {"材料",
         {{"硝材", ShownGlassName(in.glass[1], in.glass[2]), true},
          {"メーカー", in.glass[0], true},
          {"nd", in.glass[2], false},
          {"νd", in.glass[3], false},
          {"応力", in.codes.stress, true},
          {"泡", in.codes.bubbles, true},
          {"脈理", in.codes.inhomogeneity, true}}},
        {head(2, in.right, "右面（面 2）"), sideRows(in, in.right, in.codes.right)},
    }};
}

std::optional<IsoAsphereBlock> IsoAsphere(const IsoSideInput& side, const std::string& head)
{
    // A spherical side and an absent side both give no block.
    if (!side.present || !side.aspheric)
        return std::nullopt;
    const SurfacePrescription& p = side.prescription;
    IsoAsphereBlock b;
    b.heading = head + "　非球面（ISO 10110-12）";
    b.lines = {
        std::string(IsoEquationText) + "　（i = 1 … 20）",
        "z：頂点からの光軸方向のサグ量（mm、R が正の面では曲率中心の側を正）　h：光軸からの高さ（mm）",
        "係数はレンズの値のとおり",
        "R = " + RadiusText(p.Radius) + "　　K = " + ShortestText(p.K),
    };
    std::string terms;
    int inLine = 0;
    // Non-zero terms from A1 to A20 are packed three to a line. With A4, A6, A8 and A10 set, the
    // first line holds A4, A6 and A8, and A10 starts a second line.
    for (size_t i = 1; i <= 20; ++i) {
        if (p.A[i] == 0)
            continue;
        terms += (inLine ? "　　" : "") + IsoCoefficientText(p, i);
        if (++inLine == 3) {
            b.lines.push_back(terms);
            terms.clear();
            inLine = 0;
        }
    }
    // Flushes the last, partly filled line, which exists whenever the number of terms is not a
    // multiple of three.
    if (!terms.empty())
        b.lines.push_back(terms);
    // The PV line appears only for a positive tolerance; 0 means none is given.
    if (side.pv > 0)
        b.lines.push_back("形状の許容差 PV ±" + std::to_string(side.pv) + " µm");
    const double e = side.effectiveDiameter;
    // A NaN best-fit radius prints as a dash. The Øe clause is added only when Øe is a positive
    // finite number, the same test the table row uses.
    b.lines.push_back("最適球面 R = " +
                      (std::isfinite(side.bestFitRadius) ? ShownDecimal(side.bestFitRadius, LengthDecimals) : "―") +
                      (std::isfinite(e) && e > 0 ? "（Øe " + ShownDecimal(e, LengthDecimals) + " の縁を通る）" : "") +
                      "　　サグ表の間隔 " + ShownDecimal(side.sagStep, LengthDecimals) + " mm");
    // Heights are printed to the decimals that fit the step, so they match the spacing stated on
    // the line above.
    const int decimals = SagStepDecimals(side.sagStep);
    for (const SagRow& r : side.sagRows)
        b.rows.push_back(IsoSagRowTexts(r, decimals));
    return b;
}
