// The analysis walk of one surface.
#include "surface/analysis.h"

#include "platform/numbers.h"

#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

void ComputeEdgeThickness(AnalysisState& state, int32_t lensForm, double T, double zL, double zR)
{
    double edge = 0;
    switch (lensForm) {
    case 0: edge = T - zL - zR; break;
    case 1: edge = T - zL; break;
    case 2: edge = (T + zR) - zL; break;
    case 3: edge = T + zL + zR; break;
    default: return;
    }
    state.EdgeThickness = TruncStep(edge, 4);
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void clearUpperVectorHalves()
{
    _mm256_zeroupper();
}
#endif

// Code run before the walk (the toolkit's start-up, as a rule) can leave the upper halves of
// the AVX registers in use; every SSE instruction of the walk and of libm's cos and atan2 then
// pays a transition penalty, nine times the walk's own time. Clearing them once costs nothing.
void prepareVectorUnit()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx"))
        clearUpperVectorHalves();
#endif
}

template <class Evaluate>
RunResult walk(AnalysisState& state, const AnalysisInput& in, SagProfile& profile, const Evaluate& evaluate)
{
    prepareVectorUnit();
    RunResult run;
    const double h = in.lensSize * 0.5;
    state.InflectionFound = 0;
    double previousAngle = 0.0;
    MoveCounter counter;
    profile.Count = 0;  // a run that counts no move must not leave an older surface's points behind

    double Y = 0.0;
    double Z = 0.0;
    double theta = 0.0;
    for (int64_t i = 1; Y <= h; ++i) {
        Y = static_cast<double>(i) * 0.0001;
        const Sample sample = evaluate(Y);
        Z = sample.Z;
        theta = std::atan2(sample.slope, 1.0);
        state.FinalAngle = theta * DegreesPerRadian;
        if (theta <= previousAngle && state.InflectionFound == 0) {
            state.InflectionFound = 1;
            run.inflectionFound = true;
            run.inflectionHeight = Y;
        }
        previousAngle = theta;
        if (counter.test(Z, theta)) {
            TallyBandMove(run.bands, counter.moves, Y);
            RecordProfilePoint(profile, counter.moves, Y, Z);
        }
    }

    if (in.side == 1) {
        state.LeftEndZ = Z;
        if (in.lensForm == 1)
            state.RightEndZ = 0;
    } else {
        state.RightEndZ = Z;
    }
    ComputeEdgeThickness(state, in.lensForm, in.thickness, state.LeftEndZ, state.RightEndZ);
    state.FinalAngle = theta * DegreesPerRadian;
    run.finalAngleShown = TruncStep(state.FinalAngle, 1);
    run.lastY = Y;
    run.endZ = Z;
    run.moves = counter.moves;
    return run;
}

SurfaceShape shapeOf(const AnalysisInput& in)
{
    return SurfaceShape{1.0 / in.radius, in.K, in.coefficients};
}

} // namespace

// The fast evaluation may differ from the literal one in the last bit of a sample, so a
// sample landing exactly on a band edge, a move threshold or an angle tie can count
// differently; the two walks are shown equal on a table of surfaces, not in general.
RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    state.AnalysisSide = input.side;
    return walk(state, input, profile, FastEvaluator(shapeOf(input)));
}

RunResult AnalyseSurfaceLiteral(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    state.AnalysisSide = input.side;
    const SurfaceShape shape = shapeOf(input);
    return walk(state, input, profile, [&shape](double Y) { return EvaluateLiteral(shape, Y); });
}
