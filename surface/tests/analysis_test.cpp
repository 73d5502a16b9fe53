// The analysis walk: angles, inflection, end sags, edge thickness, moves and profiles.
#include "surface/analysis.h"

#include "platform/numbers.h"
#include "surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Bundles the state AnalyseSurface updates, the profile it fills and its result, so a test can
// read all three from one run.
struct Run {
    AnalysisState state;
    SagProfile profile;
    RunResult result;
};

std::unique_ptr<Run> analyse(const AnalysisInput& in, AnalysisState state = {})
{
    auto run = std::make_unique<Run>();
    // The seeded state is copied in first, so a test can preset earlier figures such as the other
    // side's end sag before the walk updates them.
    run->state = state;
    run->result = AnalyseSurface(run->state, in, run->profile);
    return run;
}

int total(const BandMoveCounts& bands)
{
    return std::accumulate(bands.begin(), bands.end(), 0);
}

TEST(Slope, SphereAtTheRim)
{
    const SurfaceShape shape{1.0 / 50, 0, {}};
    // t = 1 − c²Y² with c = 1/50 and Y = 10, which gives 1 − 100/2500 = 0.96.
    const double t = 1.0 - (1.0 / 2500) * 100;
    // The sphere's slope is cY/√t = 0.2/0.9798 ≈ 0.20412, and both evaluators must give it to
    // double precision.
    EXPECT_DOUBLE_EQ(ComputeSlope(shape, 10, t, std::sqrt(t)), 0.2041241452319315);
    EXPECT_DOUBLE_EQ(FastEvaluator(shape)(10).slope, 0.2041241452319315);
    EXPECT_DOUBLE_EQ(EvaluateLiteral(shape, 10).Z, 1.0102051443364382);
}

TEST(AnalyseSurface, SphereOnA20mmLens)
{
    AnalysisInput in = sphere(50, 20);
    in.lensForm = LensForm::Biconvex;
    in.thickness = 5;
    auto run = analyse(in);
    EXPECT_FALSE(run->result.inflectionFound);
    EXPECT_EQ(run->state.InflectionFound, 0);
    // The walk's last sample lies one 0.0001 mm step beyond the rim at 10 mm.
    EXPECT_DOUBLE_EQ(run->result.lastY, 10.0001);
    EXPECT_NEAR(run->state.FinalAngle, 11.5370857, 1e-6);
    // The angle shown keeps one decimal, so 11.537 becomes 115 × 0.1.
    EXPECT_EQ(run->result.finalAngleShown, 115 * 0.1);
    EXPECT_EQ(FloatToStr(run->result.finalAngleShown), "11.5");
    const double endZ = EvaluateLiteral(SurfaceShape{1.0 / 50, 0, {}}, 10.0001).Z;
    EXPECT_DOUBLE_EQ(run->state.LeftEndZ, endZ);
    // 両凸, right side not run yet.
    EXPECT_EQ(run->state.EdgeThickness, static_cast<int32_t>((5 - run->state.LeftEndZ) * 10000) * 0.0001);
    EXPECT_EQ(run->state.AnalysisSide, 1);
}

TEST(AnalyseSurface, BandsAndProfileAgreeWithTheMoveCount)
{
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        auto run = analyse(c.input);
        EXPECT_EQ(run->profile.Count, run->result.moves);
        // On a 100 mm lens a move at the sample beyond the rim (Y ≥ 50) belongs to no band.
        if (c.input.lensSize < 100)
            EXPECT_EQ(total(run->result.bands), run->result.moves);
        else
            EXPECT_LE(run->result.moves - total(run->result.bands), 1);
        // Bands beyond the rim stay empty; the rim band only gets the last samples.
        const int rimBand = static_cast<int>(c.input.lensSize * 0.5);
        for (int k = rimBand + 1; k < 50; ++k)
            EXPECT_EQ(run->result.bands[static_cast<size_t>(k)], 0) << "band " << k;
        for (int32_t n = 2; n <= run->profile.Count; ++n)
            ASSERT_GT(run->profile.Y(n), run->profile.Y(n - 1));
    }
}

TEST(AnalyseSurface, FirstOrderTermDoesNotEnterTheProfile)
{
    const AnalysisInput plain = withTerms(sphere(45, 50, -0.7), {{4, -2.1e-6}});
    AnalysisInput withA1 = plain;
    // a(1) is stored in the last slot of ActiveCoefficients, and the walk must ignore it entirely.
    withA1.coefficients.a(1) = -0.05;
    auto a = analyse(plain);
    auto b = analyse(withA1);
    EXPECT_EQ(a->result.bands, b->result.bands);
    EXPECT_EQ(a->result.endZ, b->result.endZ);
    EXPECT_EQ(a->state.FinalAngle, b->state.FinalAngle);
    EXPECT_EQ(a->state.EdgeThickness, b->state.EdgeThickness);
    EXPECT_EQ(a->result.inflectionFound, b->result.inflectionFound);
}

TEST(AnalyseSurface, SteepRegionCountsOneMovePerSample)
{
    auto run = analyse(sphere(18.5, 36));
    const int32_t n = run->profile.Count;
    // Requiring more than 100 points makes sure the window of 50 steps below starts past the first
    // point.
    ASSERT_GT(n, 100);
    // Near the rim w outruns the threshold: every sample counts, 0.0001 mm apart.
    for (int32_t i = n - 50; i <= n; ++i)
        EXPECT_NEAR(run->profile.Y(i) - run->profile.Y(i - 1), 0.0001, 1e-9);
    // The rim is at 18 mm on a 36 mm lens and the last sample is one step beyond it; radius 18.5
    // keeps 18.0001 inside the sphere.
    EXPECT_DOUBLE_EQ(run->profile.Y(n), 18.0001);
}

TEST(AnalyseSurface, NoMoveBelowTheFirstStep)
{
    // A radius of 1e9 is almost flat, so no sample produces a move and neither the bands nor the
    // profile get an entry.
    auto run = analyse(sphere(1e9, 20));
    EXPECT_EQ(run->result.moves, 0);
    EXPECT_EQ(total(run->result.bands), 0);
    EXPECT_EQ(run->profile.Count, 0);
}

TEST(AnalyseSurface, InflectionIsReportedOnceAtTheFirstFall)
{
    // The angle rises, then falls from about 13 mm; the fall is reported once.
    auto run = analyse(withTerms(sphere(40, 40), {{4, -3e-5}}));
    ASSERT_TRUE(run->result.inflectionFound);
    EXPECT_EQ(run->state.InflectionFound, 1);
    const double y = run->result.inflectionHeight;
    const SurfaceShape shape{1.0 / 40, 0, withTerms(sphere(40, 40), {{4, -3e-5}}).coefficients};
    // atan2 against 1 is the slope angle, and at the reported height it must not exceed the angle
    // one step earlier.
    const double before = std::atan2(EvaluateLiteral(shape, y - 0.0001).slope, 1.0);
    const double at = std::atan2(EvaluateLiteral(shape, y).slope, 1.0);
    EXPECT_LE(at, before);
    EXPECT_GT(y, 5.0);
}

TEST(AnalyseSurface, NegativeFirstSlopeIsAnInflectionAtHeightZero)
{
    // A negative radius makes the slope negative from the first sample, 0.0001, so the walk
    // reports the inflection there.
    auto run = analyse(withTerms(sphere(-100, 20), {{4, 1e-5}}));
    ASSERT_TRUE(run->result.inflectionFound);
    EXPECT_DOUBLE_EQ(run->result.inflectionHeight, 0.0001);
    EXPECT_EQ(FloatToStr(TruncStep(run->result.inflectionHeight, 1)), "0");
}

TEST(AnalyseSurface, PlanoConvexLeftRunZeroesTheRightSag)
{
    AnalysisState before;
    // A preset right sag shows whether the left run overwrites it.
    before.RightEndZ = 0.7;
    AnalysisInput in = sphere(50, 20);
    in.lensForm = LensForm::PlanoConvex;
    auto run = analyse(in, before);
    // With one flat side, the left run sets the right sag to zero, and the thickness is 5 −
    // LeftEndZ cut to 0.0001.
    EXPECT_EQ(run->state.RightEndZ, 0.0);
    EXPECT_EQ(run->state.EdgeThickness, TruncStep(5 - run->state.LeftEndZ, 4));

    in.lensForm = LensForm::Biconvex;
    auto other = analyse(in, before);
    EXPECT_EQ(other->state.RightEndZ, 0.7);
}

TEST(AnalyseSurface, RightRunKeepsTheLeftSag)
{
    AnalysisState before;
    before.LeftEndZ = 0.25;
    AnalysisInput in = sphere(50, 20);
    in.side = 2;
    in.lensForm = LensForm::Meniscus;
    auto run = analyse(in, before);
    EXPECT_EQ(run->state.AnalysisSide, 2);
    EXPECT_EQ(run->state.LeftEndZ, 0.25);
    // For this form the right sag is added to the thickness and the preset left sag, 0.25, is
    // subtracted.
    EXPECT_EQ(run->state.EdgeThickness, TruncStep((5 + run->state.RightEndZ) - 0.25, 4));
}

TEST(AnalyseSurface, NoNumberBeyondTheRimFlowsThrough)
{
    // A sphere of radius 10 on a 20 mm lens: the sample beyond the rim lies outside it.
    auto run = analyse(sphere(10, 20));
    // Past the rim t is negative, and the resulting not-a-number flows into every figure checked
    // below.
    EXPECT_TRUE(std::isnan(run->state.LeftEndZ));
    EXPECT_TRUE(std::isnan(run->state.FinalAngle));
    EXPECT_TRUE(std::isnan(run->state.EdgeThickness));
    EXPECT_TRUE(std::isnan(run->result.finalAngleShown));
}

TEST(ComputeEdgeThickness, ByLensForm)
{
    // Thickness 5, left sag 0.3 and right sag 0.2: form 0 subtracts both, 1 only the left, 2 adds
    // the right and subtracts the left, and 3 adds both, each truncated to 0.0001.
    const struct {
        int32_t form;
        double expected;
    } cases[] = {
        {0, TruncStep(5.0 - 0.3 - 0.2, 4)},
        {1, TruncStep(5.0 - 0.3, 4)},
        {2, TruncStep((5.0 + 0.2) - 0.3, 4)},
        {3, TruncStep(5.0 + 0.3 + 0.2, 4)},
        {-1, 9.0},  // no form chosen: left as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        AnalysisState state;
        state.EdgeThickness = 9.0;
        ComputeEdgeThickness(state, FormOf(c.form), 5.0, 0.3, 0.2);
        EXPECT_EQ(state.EdgeThickness, c.expected);
    }
    AnalysisState exact;
    // 1.5 − 0.49995 = 1.00005, which is cut, not rounded, to 1.0000.
    ComputeEdgeThickness(exact, LensForm::PlanoConvex, 1.5, 0.49995, 0);
    EXPECT_EQ(exact.EdgeThickness, 10000 * 0.0001);  // 1.00005 truncates to 1.0
}

TEST(TallyBandMove, BandEdges)
{
    BandMoveCounts bands{};
    // 0.0001 and 0.9999 fall in band 0, 1.0 in band 1, 12.3456 in band 12 and 49.9999 in band 49;
    // 50.0 and 50.0001 lie past band 49 and are not counted, leaving 5.
    for (double y : {0.0001, 0.9999, 1.0, 12.3456, 49.9999, 50.0, 50.0001})
        TallyBandMove(bands, 1, y);
    EXPECT_EQ(bands[0], 2);
    EXPECT_EQ(bands[1], 1);
    EXPECT_EQ(bands[12], 1);
    EXPECT_EQ(bands[49], 1);
    EXPECT_EQ(std::accumulate(bands.begin(), bands.end(), 0), 5);
}

TEST(SagProfile, PointsBeyondTheCapacityAreDropped)
{
    SagProfile profile;
    profile.record(1, 0.5, 0.01);
    // Index Capacity + 1 lies past the storage and is dropped, leaving Count at 1.
    profile.record(SagProfile::Capacity + 1, 60, 1);
    EXPECT_EQ(profile.Count, 1);
    EXPECT_EQ(profile.Y(1), 0.5);
}

} // namespace

// Equal, a value that is no number counting as equal to another such value.
bool same(double a, double b)
{
    // NaN compares unequal to itself, so a == b alone would fail for two not-a-number results.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The graphs' series against the walk it was recorded from.
TEST(SideSeries, FollowsTheWalk)
{
    // One profile and one series are reused across every case in the table.
    auto profile = std::make_unique<SagProfile>();
    auto series = std::make_unique<SideSeries>();
    int reaching = 0;
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        AnalysisState plain;
        // The walk runs once without a series and once with one, each on a fresh state, so the two
        // runs can be compared.
        const RunResult without = AnalyseSurface(plain, c.input, *profile);
        AnalysisState state;
        const RunResult run = AnalyseSurface(state, c.input, *profile, *series);
        // Recording changes nothing of the run.
        EXPECT_EQ(run.moves, without.moves);
        EXPECT_EQ(run.bands, without.bands);
        EXPECT_TRUE(same(state.FinalAngle, plain.FinalAngle));

        ASSERT_TRUE(series->analysed);
        ASSERT_GT(series->count, 1);
        EXPECT_LE(series->count, SideSeries::MaxPoints);
        const SeriesPoint& last = series->points[static_cast<size_t>(series->count - 1)];
        EXPECT_EQ(last.Y, run.lastY);
        EXPECT_TRUE(same(last.Z, run.endZ));
        EXPECT_TRUE(same(last.angle, state.FinalAngle));
        EXPECT_TRUE(same(series->finalAngle, state.FinalAngle));
        EXPECT_EQ(series->bands, run.bands);
        EXPECT_EQ(series->inflection, run.inflectionFound);
        if (run.inflectionFound)
            EXPECT_EQ(series->inflectionPoint.Y, run.inflectionHeight);
        if (series->reachesLimit) {
            EXPECT_GE(series->limitPoint.angle, SlopeLimitDegrees);
            ++reaching;
        }
        // In order; each kept sample a strided one, the inflection, the first at the limit or
        // the last; none kept before the limit point reaches the limit.
        for (int32_t i = 0; i < series->count; ++i) {
            const SeriesPoint& p = series->points[static_cast<size_t>(i)];
            const double Y = p.Y;
            if (i > 0)
                EXPECT_LT(series->points[static_cast<size_t>(i - 1)].Y, Y);
            const auto sample = std::llround(Y / 0.0001);
            const bool limit = series->reachesLimit && Y == series->limitPoint.Y;
            EXPECT_TRUE(sample % series->stride == 0 || Y == run.lastY ||
                        (run.inflectionFound && Y == run.inflectionHeight) || limit)
                << Y;
            if (!series->reachesLimit || Y < series->limitPoint.Y)
                EXPECT_FALSE(p.angle >= SlopeLimitDegrees) << Y;
            if (limit)
                EXPECT_EQ(p.angle, series->limitPoint.angle);
        }
    }
    // Guards the table itself, because without a surface that reaches the limit the checks above
    // on limitPoint never run.
    EXPECT_GT(reaching, 0) << "no surface of the table reaches the slope limit";
}

TEST(SideSeries, StrideKeepsTheLargestLensWithin2000Points)
{
    EXPECT_EQ(SeriesStride(100), 251);  // 500,001 samples over 1,997 places
    // The stride is the ceiling of samples over 1,997 places: a 10 mm lens has 50,001 samples, and
    // 50,001 / 1,997 ≈ 25.04 rounds up to 26.
    EXPECT_EQ(SeriesStride(10), 26);
    EXPECT_EQ(SeriesStride(0.01), 1);
    EXPECT_EQ(SeriesStride(std::nan("")), 1);
    auto profile = std::make_unique<SagProfile>();
    auto series = std::make_unique<SideSeries>();
    AnalysisState state;
    // The largest lens, 100 mm, with a conic of radius 120.
    AnalyseSurface(state, sphere(120, 100, -0.9), *profile, *series);
    EXPECT_LE(series->count, SideSeries::MaxPoints);
    // A count above 1,990 shows the stride nearly fills MaxPoints rather than thinning the series
    // too much.
    EXPECT_GT(series->count, 1990);
    series->clear();
    EXPECT_FALSE(series->analysed);
}
