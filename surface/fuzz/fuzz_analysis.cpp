// The analysis of one surface on arbitrary prescriptions: no crash, no undefined behaviour, the
// fast samples as the literal ones, band totals equal to the move count.
#include "platform/numbers.h"
#include "surface/analysis.h"
#include "surface/prescription.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool sameOrBothNaN(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Within 1e-12 of the literal value, measured against the size of the terms summed: with
// arbitrary coefficients the terms may cancel, and an ulp of a term then exceeds the result.
bool close(double fast, double literal, double scale)
{
    if (sameOrBothNaN(fast, literal))
        return true;
    if (!std::isfinite(fast) || !std::isfinite(literal) || !std::isfinite(scale))
        return std::isnan(scale) || std::isinf(scale);
    return std::fabs(fast - literal) <= 1e-12 * std::max({1.0, std::fabs(literal), scale});
}

// Σ |term| of the sag and of the slope at Y, literally.
std::pair<double, double> termScales(const SurfaceShape& shape, double Y)
{
    const ConicPart conic = EvaluateConic(shape.c, shape.K, Y);
    double sag = std::fabs(conic.z);
    const double c2 = shape.c * shape.c;
    double slope = std::fabs(2.0 * shape.c * Y * (1.0 + conic.s)) +
                   std::fabs(shape.c * Y * Y * std::pow(conic.t, -0.5) * (1.0 + shape.K) * c2 * Y);
    for (int i = 2; i <= 20; ++i) {
        sag += std::fabs(shape.coefficients.a(i) * std::pow(Y, i));
        slope += std::fabs(i * shape.coefficients.a(i) * std::pow(Y, i - 1));
    }
    return {sag, slope};
}

SagProfile& profile()
{
    static const auto p = std::make_unique<SagProfile>();
    return *p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    SurfacePrescription p;
    p.Radius = in.ConsumeFloatingPoint<double>();
    p.K = in.ConsumeFloatingPoint<double>();
    for (size_t i = 1; i <= 20; ++i) {
        p.A[i] = in.ConsumeFloatingPoint<double>();
        p.E[i] = static_cast<double>(in.ConsumeIntegralInRange<int>(-400, 400));
    }
    AnalysisInput a;
    a.side = in.ConsumeBool() ? 1 : 2;
    a.radius = p.Radius;
    a.K = p.K;
    for (int i = 1; i <= 20; ++i)
        a.coefficients.a(i) = p.effective(i);
    // Small lenses the range check admits, so that a run stays short.
    a.lensSize = 10.0 + in.ConsumeIntegralInRange<int>(0, 40) * 0.1;
    a.lensForm = FormOf(in.ConsumeIntegralInRange<int>(-1, 4));
    a.thickness = in.ConsumeFloatingPoint<double>();

    (void)ComputeEdgeSag(p, a.lensSize);
    AnalysisState state;
    const RunResult run = AnalyseSurface(state, a, profile());
    int total = 0;
    for (int32_t band : run.bands)
        total += band;
    check(total == run.moves);
    check(profile().Count == std::min(run.moves, SagProfile::Capacity));

    const SurfaceShape shape{1.0 / a.radius, a.K, a.coefficients};
    const FastEvaluator fast(shape);
    for (int step = 1; step <= 200; ++step) {
        const double Y = static_cast<double>(static_cast<int64_t>(step * (a.lensSize * 0.5 / 200) * 10000 + 1)) * 0.0001;
        const Sample f = fast(Y);
        const Sample l = EvaluateLiteral(shape, Y);
        const auto [sagScale, slopeScale] = termScales(shape, Y);
        check(close(f.Z, l.Z, sagScale));
        check(close(f.slope, l.slope, slopeScale));
    }
    return 0;
}
