// The sag table's rows and its CSV.
#include "surface/sagtable.h"

#include "platform/numbers.h"
#include "surface/analysis.h"

#include <cmath>
#include <numbers>

namespace {

// The heights of a table: multiples of the step below the rim, then the rim itself.
std::vector<double> heights(double h, double step)
{
    std::vector<double> out;
    if (!(h > 0) || !(step > 0) || !std::isfinite(h) || !std::isfinite(step))
        return {0.0};
    for (int64_t k = 0;; ++k) {
        const double Y = static_cast<double>(k) * step;
        if (!(Y < h - 1e-9))
            break;
        out.push_back(Y);
    }
    out.push_back(h);
    return out;
}

} // namespace

double DefaultSagStep(double h)
{
    for (const double step : {0.5, 1.0, 2.0, 5.0})
        if (heights(h, step).size() <= 30)
            return step;
    return 5.0;
}

Sample SurfaceSample(const SurfaceShape& shape, const FastEvaluator& evaluate, double Y)
{
    Sample s = evaluate(Y);
    const double a1 = shape.coefficients.a(1);
    if (a1 != 0) {
        s.Z += a1 * Y;
        s.slope += a1;
    }
    return s;
}

double SagTableBestFit(const SurfaceShape& shape, double h, double fit)
{
    const FastEvaluator evaluate(shape);
    if (!(fit > 0 && fit < h))
        fit = h;
    return BestFitRadius(fit, SurfaceSample(shape, evaluate, fit).Z);
}

std::vector<SagRow> SagTableRows(const SurfaceShape& shape, double h, double step, double fit)
{
    const FastEvaluator evaluate(shape);
    // The best-fit sphere through the vertex and the surface's sag at exactly Øe/2 (or h); the
    // rows beyond Øe measured from the same sphere.
    const double R = SagTableBestFit(shape, h, fit);
    std::vector<SagRow> rows;
    for (const double Y : heights(h, step)) {
        const Sample s = SurfaceSample(shape, evaluate, Y);
        rows.push_back({Y, s.Z, std::atan(s.slope) * 180.0 / std::numbers::pi, (s.Z - BestFitSag(R, Y)) * 1000.0});
    }
    return rows;
}

size_t SagRowCount(double h, double step)
{
    if (!(h > 0) || !(step > 0) || !std::isfinite(h) || !std::isfinite(step))
        return 1;
    const double below = std::ceil((h - 1e-9) / step);
    return below + 1 > static_cast<double>(MaxSagRows) ? MaxSagRows + 1 : heights(h, step).size();
}

double SmallestSagStep(double h)
{
    // Two significant digits, rounded up until the rows fit.
    double step = h / static_cast<double>(MaxSagRows - 1);
    const double unit = std::pow(10.0, std::floor(std::log10(step)) - 1);
    step = std::ceil(step / unit) * unit;
    while (SagRowCount(h, step) > MaxSagRows)
        step += unit;
    return step;
}

int SagStepDecimals(double step)
{
    for (int decimals = 3; decimals < 12; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled))
            return decimals;
    }
    return 12;
}

std::string SagTableCsv(const std::vector<SagSide>& sides, int heightDecimals)
{
    std::string out = "\xef\xbb\xbfside,Y_mm,Z_mm,slope_deg,departure_um\r\n";
    for (const SagSide& side : sides)
        for (const SagRow& r : side.rows)
            out += side.side + "," + FormatFixed(r.Y, heightDecimals) + "," + FormatFixed(r.Z, 6) + "," +
                   FormatFixed(r.slopeDegrees, 4) + "," +
                   // Beyond the best-fit sphere's reach (past its Øe) there is no departure.
                   (std::isfinite(r.departure) ? FormatFixed(r.departure, 3) : std::string()) + "\r\n";
    return out;
}

std::string SagTableCsv(const SagTableDocument& document)
{
    std::vector<SagSide> sides;
    for (const SagTableSide& s : document.sides)
        sides.push_back({s.left ? "left" : "right", s.rows});
    return SagTableCsv(sides, SagStepDecimals(document.step));
}
