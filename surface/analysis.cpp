// The analysis walk of one surface.
#include "surface/analysis.h"

#include "platform/numbers.h"
#include "surface/blockkernels.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

bool ReachesSlopeLimit(double slope)
{
    // The slope decides wherever it lies clearly on one side of tan 60°, the angle itself where not.
    if (slope < 1.7320)
        return false;
    if (slope > 1.7321)
        return true;
    return std::atan2(slope, 1.0) * DegreesPerRadian >= SlopeLimitDegrees;
}

double FormThickness(LensForm form, double T, double zL, double zR)
{
    if (!IsLensForm(form))
        return NAN;
    // The sags are combined first: T − (zL − zR) is exactly T where the sides are alike, where
    // (T + zR) − zL may fall an ulp short and truncate a whole 0.0001 mm away.
    return T - (OutwardSign(form, LensSide::Left) * zL + OutwardSign(form, LensSide::Right) * zR);
}

void ComputeEdgeThickness(AnalysisState& state, LensForm form, double T, double zL, double zR)
{
    const double edge = FormThickness(form, T, zL, zR);
    if (!IsLensForm(form))
        return;
    state.EdgeThickness = TruncThickness(edge);
}

namespace {

#include "surface/lanes.h"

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
        if (m_countdown > 1 && (m_series->reachesLimit || !ReachesSlopeLimit(slope))) {
            --m_countdown;
            return false;
        }
        return true;
    }

    // Whether a whole block of samples passes without a point kept (the countdown moves on then).
    bool passes(const double (&slope)[FastEvaluator::Block])
    {
        if (!m_series)
            return true;
        if (m_countdown <= FastEvaluator::Block)
            return false;
        if (!m_series->reachesLimit)
            for (double m : slope)
                if (!(m < 1.7320))
                    return false;
        m_countdown -= FastEvaluator::Block;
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
        if (!m_series->reachesLimit && ReachesSlopeLimit(slope)) {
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
        if (in.lensForm == LensForm::PlanoConvex)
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

    if (std::isnan(Z)) {
        // The sample beyond the rim lies outside the surface (a sphere just wider than the
        // lens): the rim itself ends the walk instead.
        const Sample rim = evaluate(h);
        Y = h;
        Z = rim.Z;
        theta = std::atan2(rim.slope, 1.0);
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
// Does the angle fail to increase from the previous sample's slope to this one's? The rise
// of the angle is about (slope − previous)/(1 + slope·previous); it is weighed here against
// 1e-12 × (1 + the larger square), which keeps a division out of every sample.
bool angleDidNotIncrease(double previous, double slope)
{
    if (slope == previous)
        return true;  // the same angle
    const double rise = slope - previous;
    const double clear = 1e-12 * (1.0 + std::max(slope * slope, previous * previous));
    if (rise > clear)
        return false;
    if (rise < -clear)
        return true;
    return std::atan2(slope, 1.0) <= std::atan2(previous, 1.0);
}

// The move counter's test, w = (20 + Z) − 20 cos θ against the threshold, without cos θ:
// with A = 20 + Z − threshold and cos θ = 1/√(1 + slope²), w reaches the threshold where
// A ≥ 20 cos θ, for A > 0 where A²(1 + slope²) ≥ 20². Taken so where the answer is clear by
// a margin, by the counter's own test (atan2, then cos) elsewhere.
bool countsAMove(MoveCounter& counter, double Z, double slope)
{
    const double margin = 1e-12 * (1.0 + std::fabs(ContactRadius + Z));
    const double A = (ContactRadius + Z) - counter.threshold;
    if (A < -margin)
        return false;  // w − threshold < A whatever the angle
    if (A > margin) {
        const double secant2 = 1.0 + slope * slope;
        const double v = A * A * secant2 - ContactRadius * ContactRadius;
        // |A − 20 cos θ| ≥ |v| / ((A + 20)(1 + slope²)), so this keeps w two margins clear.
        const double clear = 2.0 * margin * (A + ContactRadius) * secant2;
        if (v > clear)
            return counter.count();
        if (v < -clear)
            return false;
    }
    return counter.test(Z, std::atan2(slope, 1.0));
}

// Whether no sample of a block can count a move: countsAMove's clear "no" for every one, against
// the threshold as it stands before the block (it rises only with a move).
bool noMoveIn(const MoveCounter& counter, const double (&Z)[FastEvaluator::Block],
              const double (&slope)[FastEvaluator::Block])
{
    const Lanes radius = Broadcast(ContactRadius);
    const Lanes threshold = Broadcast(counter.threshold);
    LaneMask maybe = radius < radius;
    for (int first = 0; first < FastEvaluator::Block; first += LaneCount) {
        const Lanes top = radius + Load(Z + first);
        const Lanes margin = 1e-12 * (1.0 + Absolute(top));
        const Lanes A = top - threshold;
        const Lanes m = Load(slope + first);
        const Lanes secant2 = 1.0 + m * m;
        const Lanes v = A * A * secant2 - ContactRadius * ContactRadius;
        const Lanes clear = 2.0 * margin * (A + radius) * secant2;
        maybe |= ~((A < -margin) | ((A > margin) & (v < -clear)));
    }
    return !Any(maybe);
}

// Whether every sample's angle clearly rises over the one before: angleDidNotIncrease's clear
// "no" for each, the first against the slope before the block.
bool risesThroughout(double before, const double (&slope)[FastEvaluator::Block])
{
    double previous[FastEvaluator::Block];
    previous[0] = before;
    for (int k = 1; k < FastEvaluator::Block; ++k)
        previous[k] = slope[k - 1];
    const Lanes one = Broadcast(1.0);
    LaneMask maybe = one < one;
    for (int first = 0; first < FastEvaluator::Block; first += LaneCount) {
        const Lanes m = Load(slope + first);
        const Lanes p = Load(previous + first);
        const Lanes m2 = m * m;
        const Lanes p2 = p * p;
        const Lanes clear = 1e-12 * (1.0 + Choose(m2 < p2, p2, m2));
        maybe |= ~(m - p > clear);
    }
    return !Any(maybe);
}

// The figures of the samples up to the rim, gathered as the walk passes them.
class FigureTracker {
public:
    // fit: the best-fit sphere's height (Øe/2); fitSag: the sag there.
    FigureTracker(const AnalysisInput& in, double h, double fit, double fitSag)
        : m_h(h), m_R(BestFitRadius(fit, fitSag)),
          m_terms{fitSag == 0 ? 0.0 : 1.0 / m_R, // a flat best fit: S = S′ = 0
                  -OutwardSign(in.lensForm, in.side == 1 ? LensSide::Left : LensSide::Right), fit}
    {
        for (int k = 0; k < FastEvaluator::Block; ++k) {
            m_extremes.low[k] = HUGE_VAL;
            m_extremes.high[k] = -HUGE_VAL;
            m_extremes.steepest[k] = 0;
            m_extremes.inside[k] = m_extremes.noDeparture[k] = m_extremes.noSlope[k] = 0;
        }
    }

    // The block's departures and the extremes of the figures; and whether a sample of the block
    // may be more curved than every concave one before it.
    void prepare(const double (&Y)[FastEvaluator::Block], const double (&Z)[FastEvaluator::Block],
                 const double (&slope)[FastEvaluator::Block], const double (&second)[FastEvaluator::Block])
    {
        m_candidate = PrepareFigures(m_terms, m_curvature * (1.0 + 1e-12), m_extremes, Y, Z, slope, second, departure);
    }

    // Whether a sample of the prepared block may be the most curved so far.
    bool candidate() const { return m_candidate; }

    // Sample k of the prepared block, in walk order.
    void take(double Y, double slope, double second)
    {
        if (!m_candidate || !(Y <= m_h))
            return;
        // Within 1e-12 counts as a tie: a sphere's equal radii keep the first sample.
        const double k = curvature(slope, second);
        if (k > m_curvature * (1.0 + 1e-12)) {
            m_curvature = k;
            m_height = Y;
        }
    }

    // The local radius of a sample where it is locally concave; no number elsewhere.
    double rho(double slope, double second) const
    {
        const double k = curvature(slope, second);
        return k > 0 ? 1.0 / k : NAN;
    }

    SideFigures figures() const
    {
        SideFigures f;
        if (m_curvature > 0) {
            f.localRadiusMin = 1.0 / m_curvature;
            f.localRadiusHeight = m_height;
        }
        f.bfsRadius = m_R;
        double low = HUGE_VAL, high = -HUGE_VAL, steepest = 0;
        long long noDeparture = 0, noSlope = 0;
        bool any = false;
        for (int k = 0; k < FastEvaluator::Block; ++k) {
            low = std::min(low, m_extremes.low[k]);
            high = std::max(high, m_extremes.high[k]);
            steepest = std::max(steepest, m_extremes.steepest[k]);
            noDeparture += m_extremes.noDeparture[k];
            noSlope += m_extremes.noSlope[k];
            any = any || m_extremes.inside[k] != 0;
        }
        if (any && noDeparture == 0)
            f.departurePv = (high - low) * 1000.0;
        if (any && noSlope == 0)
            f.departureSlopeMax = steepest * 1000.0;
        return f;
    }

    double departure[FastEvaluator::Block]{};

private:
    // The local curvature where the side is locally concave (Z″ against the side's sign), 0 elsewhere.
    double curvature(double slope, double second) const
    {
        const double x = m_terms.sign * second;
        const double cosine = 1.0 / std::sqrt(1.0 + slope * slope);
        return 0.5 * (x + std::fabs(x)) * (cosine * cosine * cosine);
    }

    double m_h;
    double m_R;
    FigureTerms m_terms;
    bool m_candidate = false;
    double m_curvature = 0;
    double m_height = NAN;
    FigureExtremes m_extremes;
};

// The walk of the fast evaluation: samples evaluated a block at a time, side by side, then
// taken one by one in order, as every walk takes them.
RunResult fastWalk(AnalysisState& state, const AnalysisInput& in, SagProfile& profile, SideSeries* series,
                   WalkWatch* watch = nullptr)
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
    double Ys[B], Zs[B], slopes[B], seconds[B];
    const double fit = BestFitHeight(in);
    FigureTracker figures(in, h, fit, evaluate(fit).Z);
    // Sample k of the block in all but its move, the slope before it given.
    auto takeFigures = [&](int k, double before) {
        const double Y = Ys[k];
        const double Z = Zs[k];
        figures.take(Y, slopes[k], seconds[k]);
        // The local radius and departure are worked out only for the samples kept.
        if (recorder.keeps(slopes[k]))
            recorder.sample(Y, Z, slopes[k], figures.rho(slopes[k], seconds[k]), figures.departure[k] * 1000.0);
        if (state.InflectionFound == 0 && angleDidNotIncrease(before, slopes[k])) {
            state.InflectionFound = 1;
            run.inflectionFound = true;
            run.inflectionHeight = Y;
            recorder.inflection(Y, Z, angleOf(slopes[k]), figures.rho(slopes[k], seconds[k]),
                                figures.departure[k] * 1000.0);
        }
    };
    auto takeMove = [&](int k) {
        if (countsAMove(counter, Zs[k], slopes[k])) {
            TallyBandMove(run.bands, counter.moves, Ys[k]);
            RecordProfilePoint(profile, counter.moves, Ys[k], Zs[k]);
        }
    };

    double Y = 0.0;
    double Z = 0.0;
    double slope = 0.0;  // the previous sample's, 0 before the first (an angle of 0)
    double second = 0.0;
    int last = 0;  // the block index of the last sample taken
    for (int64_t first = 1; Y <= h; first += B) {
        for (int k = 0; k < B; ++k)
            Ys[k] = static_cast<double>(first + k) * 0.0001;
        evaluate.evaluate(Ys, Zs, slopes, seconds);
        if (watch)
            watch->samples(in, first, Ys, Zs, slopes, seconds);
        figures.prepare(Ys, Zs, slopes, seconds);
        if (Ys[B - 1] <= h) {
            // The whole block is taken. Most blocks count no move, find no inflection, keep no
            // point and hold no sharper curvature: those pass without a sample taken alone.
            // The move counter is apart from the rest, so it may take its samples after them.
            const bool inflectionPossible = state.InflectionFound == 0 && !risesThroughout(slope, slopes);
            if (inflectionPossible || figures.candidate() || !recorder.passes(slopes)) {
                double before = slope;
                for (int k = 0; k < B; ++k) {
                    takeFigures(k, before);
                    before = slopes[k];
                }
            }
            if (!noMoveIn(counter, Zs, slopes))
                for (int k = 0; k < B; ++k)
                    takeMove(k);
            last = B - 1;
            Y = Ys[last];
            Z = Zs[last];
            slope = slopes[last];
            second = seconds[last];
            continue;
        }
        for (int k = 0; k < B && Y <= h; ++k) {
            Y = Ys[k];
            Z = Zs[k];
            second = seconds[k];
            last = k;
            takeFigures(k, slope);
            slope = slopes[k];
            takeMove(k);
        }
    }

    if (std::isnan(Z)) {
        // As in the scalar walk: the rim ends a walk whose last sample lies outside the surface.
        const Sample rim = evaluate(h);
        Y = h;
        Z = rim.Z;
        slope = rim.slope;
        second = NAN;
    }
    endRun(state, in, run, Y, Z, angleOf(slope), counter);
    run.figures = figures.figures();
    recorder.finish(Y, Z, state.FinalAngle, run.bands, figures.rho(slope, second), figures.departure[last] * 1000.0);
    if (series)
        series->figures = run.figures;
    return run;
}

} // namespace

double BestFitHeight(const AnalysisInput& in)
{
    const double h = in.lensSize * 0.5;
    const double e = in.effectiveDiameter * 0.5;
    return e > 0 && e < h ? e : h;
}

double BestFitRadius(double h, double rimSag)
{
    if (rimSag == 0)
        return NAN;
    // |R| ≥ h exactly (h² + z² ≥ 2|z|h); rounding must not put the rim outside the sphere.
    const double R = (h * h + rimSag * rimSag) / (2 * rimSag);
    return std::fabs(R) < h ? std::copysign(h, R) : R;
}

double BestFitSag(double R, double Y)
{
    if (std::isnan(R))
        return 0;
    const double t = 1.0 - (Y / R) * (Y / R);
    return Y * Y / (R * (1.0 + std::sqrt(t < 0 && t > -1e-12 ? 0.0 : t)));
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

RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile, SideSeries* series,
                         WalkWatch* watch)
{
    state.AnalysisSide = input.side;
    return fastWalk(state, input, profile, series, watch);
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
