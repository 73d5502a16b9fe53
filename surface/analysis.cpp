// The analysis walk of one surface.
#include "surface/analysis.h"

#include "platform/numbers.h"

#include <algorithm>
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

// The slope angle of a sample, in degrees, exactly as every walk takes it.
double angleOf(double slope)
{
    return std::atan2(slope, 1.0) * DegreesPerRadian;
}

// Whether the sample's angle is SlopeLimitDegrees or more; the slope decides wherever it
// lies clearly on one side of tan 60°, the angle itself where it does not.
bool reachesLimit(double slope)
{
    if (slope < 1.7320)
        return false;
    if (slope > 1.7321)
        return true;
    return angleOf(slope) >= SlopeLimitDegrees;
}

// Keeps every stride-th sample; the walk calls it for each one, so it stays a countdown.
class SeriesRecorder {
public:
    explicit SeriesRecorder(SideSeries* series, double lensSize) : m_series(series)
    {
        if (!m_series)
            return;
        m_series->clear();
        m_series->lensSize = lensSize;
        m_series->stride = SeriesStride(lensSize);
        m_countdown = m_series->stride;
    }
    // Angles are only worked out for the samples kept: the walk itself decides on slopes.
    // Whether the next sample() keeps a point; a sample() must follow each true answer, and a
    // false one stands for the sample() it spares (the countdown moves on).
    bool keeps(double slope)
    {
        if (!m_series)
            return false;
        if (m_countdown > 1 && (m_series->reachesLimit || !reachesLimit(slope))) {
            --m_countdown;
            return false;
        }
        return true;
    }

    void sample(double Y, double Z, double slope, double rho = NAN, double departure = NAN)
    {
        if (!m_series)
            return;
        if (--m_countdown <= 0) {
            m_countdown = m_series->stride;
            add({Y, Z, angleOf(slope), rho, departure});
        }
        if (!m_series->reachesLimit && reachesLimit(slope)) {
            m_series->reachesLimit = true;
            m_series->limitPoint = {Y, Z, angleOf(slope), rho, departure};
            add(m_series->limitPoint);
        }
    }
    void inflection(double Y, double Z, double angle, double rho = NAN, double departure = NAN)
    {
        if (!m_series)
            return;
        m_series->inflection = true;
        m_series->inflectionPoint = {Y, Z, angle, rho, departure};
        add(m_series->inflectionPoint);
    }
    void finish(double Y, double Z, double angle, const BandMoveCounts& bands, double rho = NAN,
                double departure = NAN)
    {
        if (!m_series)
            return;
        add({Y, Z, angle, rho, departure});
        m_series->finalAngle = angle;
        m_series->endZ = Z;
        m_series->bands = bands;
        m_series->analysed = true;
    }

private:
    // A sample kept for two reasons is kept once.
    void add(const SeriesPoint& p)
    {
        const int32_t n = m_series->count;
        if (n > 0 && m_series->points[static_cast<size_t>(n - 1)].Y == p.Y)
            return;
        if (n < SideSeries::MaxPoints)
            m_series->points[static_cast<size_t>(m_series->count++)] = p;
    }
    SideSeries* m_series;
    int32_t m_countdown = 0;
};

// What every walk leaves once its last sample is taken: the end sags, the edge thickness,
// the final angle and the run's own results.
void endRun(AnalysisState& state, const AnalysisInput& in, RunResult& run, double Y, double Z, double finalAngle,
            const MoveCounter& counter)
{
    if (in.side == 1) {
        state.LeftEndZ = Z;
        if (in.lensForm == 1)
            state.RightEndZ = 0;
    } else {
        state.RightEndZ = Z;
    }
    ComputeEdgeThickness(state, in.lensForm, in.thickness, state.LeftEndZ, state.RightEndZ);
    state.FinalAngle = finalAngle;
    run.finalAngleShown = TruncStep(state.FinalAngle, 1);
    run.lastY = Y;
    run.endZ = Z;
    run.moves = counter.moves;
}

template <class Evaluate>
RunResult walk(AnalysisState& state, const AnalysisInput& in, SagProfile& profile, const Evaluate& evaluate,
               SideSeries* series = nullptr)
{
    prepareVectorUnit();
    SeriesRecorder recorder(series, in.lensSize);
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
        recorder.sample(Y, Z, sample.slope);
        if (theta <= previousAngle && state.InflectionFound == 0) {
            state.InflectionFound = 1;
            run.inflectionFound = true;
            run.inflectionHeight = Y;
            recorder.inflection(Y, Z, state.FinalAngle);
        }
        previousAngle = theta;
        if (counter.test(Z, theta)) {
            TallyBandMove(run.bands, counter.moves, Y);
            RecordProfilePoint(profile, counter.moves, Y, Z);
        }
    }

    endRun(state, in, run, Y, Z, theta * DegreesPerRadian, counter);
    recorder.finish(Y, Z, state.FinalAngle, run.bands);
    return run;
}

SurfaceShape shapeOf(const AnalysisInput& in)
{
    return SurfaceShape{1.0 / in.radius, in.K, in.coefficients};
}

// The angle walk's two sequential decisions taken on slopes, with the angles the walk takes
// (atan2, then cos) worked out only where a slope cannot decide. Both functions are within
// an ulp or two, so an answer more than 1e-12 clear of the boundary is theirs too.
//
// Does the angle fail to increase from the previous sample's slope to this one's?
bool angleDidNotIncrease(double previous, double slope)
{
    if (slope == previous)
        return true;  // the same angle
    const double rise = (slope - previous) / (1.0 + std::max(slope * slope, previous * previous));
    if (rise > 1e-12)
        return false;
    if (rise < -1e-12)
        return true;
    return std::atan2(slope, 1.0) <= std::atan2(previous, 1.0);
}

// The move counter's test with cos θ taken as 1/√(1 + slope²), which is cos(atan slope).
bool countsAMove(MoveCounter& counter, double Z, double slope, double cosine)
{
    const double w = (ContactRadius + Z) - cosine * ContactRadius;
    const double margin = 1e-12 * (1.0 + std::fabs(ContactRadius + Z));
    if (w >= counter.threshold + margin)
        return counter.count();
    if (w < counter.threshold - margin)
        return false;
    return counter.test(Z, std::atan2(slope, 1.0));
}

// The figures of the samples up to the rim, gathered as the walk passes them.
class FigureTracker {
public:
    FigureTracker(const AnalysisInput& in, double h, double rimSag)
        : m_h(h), m_R(BestFitRadius(h, rimSag)), m_inverseR(rimSag == 0 ? 0.0 : 1.0 / m_R),
          m_convex(in.side == 1 ? in.lensForm != 3 : in.lensForm == 0)
    {
    }

    // Per sample, side by side: the local curvature where the side is locally concave (else 0),
    // the departure and its slope.
    void prepare(const double (&Y)[FastEvaluator::Block], const double (&Z)[FastEvaluator::Block],
                 const double (&slope)[FastEvaluator::Block], const double (&second)[FastEvaluator::Block],
                 const double (&cosine)[FastEvaluator::Block])
    {
        // Locally concave: Z″ against the side's sign; the curvature is 0 elsewhere.
        const double sign = m_convex ? -1.0 : 1.0;
        // Branch-free arithmetic, so that the samples run side by side: (x + |x|)/2 is x where
        // x > 0 and 0 elsewhere.
        for (int k = 0; k < FastEvaluator::Block; ++k) {
            const double signedSecond = sign * second[k];
            curvature[k] = 0.5 * (signedSecond + std::fabs(signedSecond)) * (cosine[k] * cosine[k] * cosine[k]);
        }
        // S = Y²/(R(1 + u)) and S′ = Y/(R u) with u = √(1 − Y²/R²).
        for (int k = 0; k < FastEvaluator::Block; ++k) {
            const double y = Y[k] * m_inverseR;
            const double u = std::sqrt(1.0 - y * y);
            departure[k] = Z[k] - Y[k] * y / (1.0 + u);
            departureSlope[k] = std::fabs(slope[k] - y / u);
        }
        // The block's extremes over the samples up to the rim; a departure that is no number,
        // or a slope departure that is not finite, is counted apart.
        double low = HUGE_VAL, high = -HUGE_VAL, steepest = 0;
        int noDeparture = 0, noSlope = 0, inside = 0;
        for (int k = 0; k < FastEvaluator::Block; ++k) {
            const bool in = Y[k] <= m_h;
            const double D = departure[k];
            const double Ds = departureSlope[k];
            inside += in;
            noDeparture += in && D != D;
            noSlope += in && !(Ds < HUGE_VAL);
            low = in && D < low ? D : low;
            high = in && D > high ? D : high;
            steepest = in && Ds > steepest ? Ds : steepest;
        }
        if (inside == 0)
            return;
        m_any = true;
        m_noDeparture += noDeparture;
        m_noSlope += noSlope;
        m_low = std::min(m_low, low);
        m_high = std::max(m_high, high);
        m_slope = std::max(m_slope, steepest);
    }

    // Sample k of the prepared block, in walk order.
    void take(int k, double Y)
    {
        if (!(Y <= m_h))
            return;
        // Within 1e-12 counts as a tie: a sphere's equal radii keep the first sample.
        if (curvature[k] > m_curvature * (1.0 + 1e-12)) {
            m_curvature = curvature[k];
            m_height = Y;
        }
    }

    // The local radius of sample k where it is locally concave; no number elsewhere.
    double rho(int k) const { return curvature[k] > 0 ? 1.0 / curvature[k] : NAN; }

    SideFigures figures() const
    {
        SideFigures f;
        if (m_curvature > 0) {
            f.localRadiusMin = 1.0 / m_curvature;
            f.localRadiusHeight = m_height;
        }
        f.bfsRadius = m_R;
        if (m_any && m_noDeparture == 0)
            f.departurePv = (m_high - m_low) * 1000.0;
        if (m_any && m_noSlope == 0)
            f.departureSlopeMax = m_slope * 1000.0;
        return f;
    }

    double curvature[FastEvaluator::Block]{};
    double departure[FastEvaluator::Block]{};
    double departureSlope[FastEvaluator::Block]{};

private:
    double m_h;
    double m_R;
    double m_inverseR;  // 0 for a flat best fit: S = S′ = 0
    bool m_convex;
    double m_curvature = 0;
    double m_height = NAN;
    double m_low = HUGE_VAL;
    double m_high = -HUGE_VAL;
    double m_slope = 0;
    int64_t m_noDeparture = 0;  // samples whose departure is no number
    int64_t m_noSlope = 0;      // samples whose slope departure is not finite
    bool m_any = false;
};

// The walk of the fast evaluation: samples evaluated a block at a time, side by side, then
// taken one by one in order, as every walk takes them.
RunResult fastWalk(AnalysisState& state, const AnalysisInput& in, SagProfile& profile, SideSeries* series)
{
    prepareVectorUnit();
    const FastEvaluator evaluate(shapeOf(in));
    SeriesRecorder recorder(series, in.lensSize);
    RunResult run;
    const double h = in.lensSize * 0.5;
    state.InflectionFound = 0;
    MoveCounter counter;
    profile.Count = 0;

    constexpr int B = FastEvaluator::Block;
    double Ys[B], Zs[B], slopes[B], seconds[B], cosines[B];
    FigureTracker figures(in, h, evaluate(h).Z);
    double Y = 0.0;
    double Z = 0.0;
    double slope = 0.0;  // the previous sample's, 0 before the first (an angle of 0)
    int last = 0;  // the block index of the last sample taken
    for (int64_t first = 1; Y <= h; first += B) {
        for (int k = 0; k < B; ++k)
            Ys[k] = static_cast<double>(first + k) * 0.0001;
        evaluate.evaluate(Ys, Zs, slopes, seconds);
        for (int k = 0; k < B; ++k)
            cosines[k] = 1.0 / std::sqrt(1.0 + slopes[k] * slopes[k]);
        figures.prepare(Ys, Zs, slopes, seconds, cosines);
        for (int k = 0; k < B && Y <= h; ++k) {
            Y = Ys[k];
            Z = Zs[k];
            figures.take(k, Y);
            last = k;
            // The local radius and departure are worked out only for the samples kept.
            if (recorder.keeps(slopes[k]))
                recorder.sample(Y, Z, slopes[k], figures.rho(k), figures.departure[k] * 1000.0);
            if (state.InflectionFound == 0 && angleDidNotIncrease(slope, slopes[k])) {
                state.InflectionFound = 1;
                run.inflectionFound = true;
                run.inflectionHeight = Y;
                recorder.inflection(Y, Z, angleOf(slopes[k]), figures.rho(k), figures.departure[k] * 1000.0);
            }
            slope = slopes[k];
            if (countsAMove(counter, Z, slope, cosines[k])) {
                TallyBandMove(run.bands, counter.moves, Y);
                RecordProfilePoint(profile, counter.moves, Y, Z);
            }
        }
    }

    endRun(state, in, run, Y, Z, angleOf(slope), counter);
    run.figures = figures.figures();
    recorder.finish(Y, Z, state.FinalAngle, run.bands, figures.rho(last), figures.departure[last] * 1000.0);
    if (series)
        series->figures = run.figures;
    return run;
}

} // namespace

double BestFitRadius(double h, double rimSag)
{
    if (rimSag == 0)
        return NAN;
    return (h * h + rimSag * rimSag) / (2 * rimSag);
}

double BestFitSag(double R, double Y)
{
    if (std::isnan(R))
        return 0;
    return Y * Y / (R * (1.0 + std::sqrt(1.0 - (Y / R) * (Y / R))));
}

// The fast evaluation may differ from the literal one in the last bit of a sample, so a
// sample landing exactly on a band edge, a move threshold or an angle tie can count
// differently; the two walks are shown equal on a table of surfaces, not in general.
RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    state.AnalysisSide = input.side;
    return fastWalk(state, input, profile, nullptr);
}

RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile, SideSeries& series)
{
    state.AnalysisSide = input.side;
    return fastWalk(state, input, profile, &series);
}

RunResult AnalyseSurfaceScalar(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    state.AnalysisSide = input.side;
    return walk(state, input, profile, FastEvaluator(shapeOf(input)));
}

int32_t SeriesStride(double lensSize)
{
    // Samples Y = i × 0.0001 for i = 1 … up to the first beyond the rim.
    const double samples = std::floor(lensSize * 0.5 * 10000) + 1;
    if (!(samples > 0) || !std::isfinite(samples))
        return 1;
    const double room = SideSeries::MaxPoints - 3;  // the inflection, limit and last samples on top
    return static_cast<int32_t>(std::max(1.0, std::ceil(std::min(samples, 1e9) / room)));
}

RunResult AnalyseSurfaceLiteral(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    state.AnalysisSide = input.side;
    const SurfaceShape shape = shapeOf(input);
    return walk(state, input, profile, [&shape](double Y) { return EvaluateLiteral(shape, Y); });
}
