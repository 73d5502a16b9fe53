// The fast walk against the literal one: the same discrete results, continuous ones to 1e-12.
#include "surface/analysis.h"
#include "surface/blockkernels.h"
#include "surface/lenspass.h"

#include "platform/numbers.h"
#include "surfaces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// Passes when fast is within 1e-12 of literal, relative to literal but never tighter than 1e-12
// absolute: a literal of 5000 allows 5e-9, while one of 0.3 allows 1e-12. A not-a-number fast
// against a finite literal fails, because the comparison with a NaN difference is false.
void expectClose(double fast, double literal)
{
    // NaN is handled first because a NaN difference makes EXPECT_LE fail even when both sides are
    // NaN.
    if (std::isnan(literal)) {
        EXPECT_TRUE(std::isnan(fast));
        return;
    }
    EXPECT_LE(std::fabs(fast - literal), 1e-12 * std::max(1.0, std::fabs(literal)));
}

// Equal, or both not a number.
void expectSame(double fast, double literal)
{
    // The branch is needed because EXPECT_EQ fails on two NaNs, since NaN never equals itself.
    if (std::isnan(literal))
        EXPECT_TRUE(std::isnan(fast));
    else
        EXPECT_EQ(fast, literal);
}

// Each table surface gets its own state and profile for each walk, so neither run can see what the
// other wrote.
TEST(FastWalk, MatchesTheLiteralWalk)
{
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        AnalysisState fastState;
        AnalysisState literalState;
        auto fastProfile = std::make_unique<SagProfile>();
        auto literalProfile = std::make_unique<SagProfile>();
        const RunResult fast = AnalyseSurface(fastState, c.input, *fastProfile);
        const RunResult literal = AnalyseSurfaceLiteral(literalState, c.input, *literalProfile);

        // Discrete results must match exactly, while the continuous end sag and final angle only
        // need to be close.
        EXPECT_EQ(fast.bands, literal.bands);
        EXPECT_EQ(fast.moves, literal.moves);
        EXPECT_EQ(fast.inflectionFound, literal.inflectionFound);
        EXPECT_EQ(fast.inflectionHeight, literal.inflectionHeight);
        // The inflection height is also compared after TruncStep, the only form the random test
        // compares against the literal walk.
        EXPECT_EQ(TruncStep(fast.inflectionHeight, 1), TruncStep(literal.inflectionHeight, 1));
        expectSame(fast.finalAngleShown, literal.finalAngleShown);
        expectSame(fastState.EdgeThickness, literalState.EdgeThickness);
        EXPECT_EQ(fast.lastY, literal.lastY);
        expectClose(fast.endZ, literal.endZ);
        expectClose(fastState.FinalAngle, literalState.FinalAngle);
        // ASSERT ends the test on a count mismatch, so the loop below never reads past the shorter
        // profile.
        ASSERT_EQ(fastProfile->Count, literalProfile->Count);
        // Profile points are indexed from 1 to Count inclusive.
        for (int32_t n = 1; n <= fastProfile->Count; ++n) {
            // The heights must agree bit for bit, while the sags need only be close.
            ASSERT_EQ(fastProfile->Y(n), literalProfile->Y(n)) << "point " << n;
            expectClose(fastProfile->Z(n), literalProfile->Z(n));
        }
    }
}

// Everything a run gives, bit for bit: the block walk against the walk of one sample at a time.
void expectIdentical(const RunResult& a, const AnalysisState& as, const SagProfile& ap, const RunResult& b,
                     const AnalysisState& bs, const SagProfile& bp)
{
    // Every field is compared exactly, and expectSame lets NaN on both sides count as equal.
    EXPECT_EQ(a.bands, b.bands);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.inflectionFound, b.inflectionFound);
    EXPECT_EQ(a.inflectionHeight, b.inflectionHeight);
    expectSame(a.finalAngleShown, b.finalAngleShown);
    expectSame(as.FinalAngle, bs.FinalAngle);
    expectSame(as.EdgeThickness, bs.EdgeThickness);
    EXPECT_EQ(a.lastY, b.lastY);
    expectSame(a.endZ, b.endZ);
    // The count is asserted first so the loop indexes only points that both profiles hold.
    ASSERT_EQ(ap.Count, bp.Count);
    for (int32_t n = 1; n <= ap.Count; ++n) {
        ASSERT_EQ(ap.Y(n), bp.Y(n)) << "point " << n;
        expectSame(ap.Z(n), bp.Z(n));
    }
}

// Random surfaces: spheres and conics of either sign with up to eight terms, odd and even,
// some strong enough to bend the slope back or pass 60°. The block walk decides as the walk of
// one sample at a time does, and both agree with the literal walk on every discrete result.
TEST(FastWalk, RandomSurfacesDecideAlike)
{
    // A fixed seed makes every run draw the same 40 surfaces, so a failure can be reproduced.
    std::mt19937_64 random(20261213);
    // Each call builds a new distribution but draws from the one shared engine, so the order of
    // the calls fixes every value.
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // The three profiles are allocated once and reused for all 40 surfaces.
    auto profiles = std::array{std::make_unique<SagProfile>(), std::make_unique<SagProfile>(), std::make_unique<SagProfile>()};
    for (int n = 0; n < 40; ++n) {
        AnalysisInput in;
        in.lensSize = uniform(10, 24);
        // About 80% of the radii are positive, and the magnitude is at least 0.52 of the lens
        // size: a 20 mm lens gives |R| of at least 10.4, above the 10 mm semi-diameter.
        in.radius = (uniform(0, 1) < 0.8 ? 1 : -1) * uniform(in.lensSize * 0.52, 300);
        // Half the surfaces are spheres with K of 0, and the rest draw K from [-3, 0.5).
        in.K = uniform(0, 1) < 0.5 ? 0 : uniform(-3, 0.5);
        // Truncating [0, 9) gives 0 to 8 draws, and a repeated order overwrites, so there can be
        // fewer distinct terms.
        const int terms = static_cast<int>(uniform(0, 9));
        for (int t = 0; t < terms; ++t) {
            // Truncating [3, 13) gives orders 3 through 12.
            const int order = static_cast<int>(uniform(3, 13));
            // The magnitude is about 10^(−1 − 1.3·order ± 1); for order 4 that is 10^(−6.2 ± 1),
            // near 6e-7.
            in.coefficients.a(order) = uniform(-1, 1) * std::pow(10.0, -1.0 - 1.3 * order + uniform(-1, 1));
        }
        in.side = uniform(0, 1) < 0.5 ? 1 : 2;
        SCOPED_TRACE("surface " + std::to_string(n) + " R " + std::to_string(in.radius));
        AnalysisState block, scalar, literal;
        const RunResult b = AnalyseSurface(block, in, *profiles[0]);
        const RunResult s = AnalyseSurfaceScalar(scalar, in, *profiles[1]);
        const RunResult l = AnalyseSurfaceLiteral(literal, in, *profiles[2]);
        // Only the block and scalar walks are held to bitwise equality, while the literal walk is
        // checked on the discrete results alone.
        expectIdentical(b, block, *profiles[0], s, scalar, *profiles[1]);
        EXPECT_EQ(b.bands, l.bands);
        EXPECT_EQ(b.inflectionFound, l.inflectionFound);
        // Against the literal walk, the inflection height is compared only after truncation.
        EXPECT_EQ(TruncStep(b.inflectionHeight, 1), TruncStep(l.inflectionHeight, 1));
        expectSame(b.finalAngleShown, l.finalAngleShown);
    }
}

TEST(FastWalk, TheTableDecidesAsOneSampleAtATime)
{
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        AnalysisState block, scalar;
        auto bp = std::make_unique<SagProfile>();
        auto sp = std::make_unique<SagProfile>();
        const RunResult b = AnalyseSurface(block, c.input, *bp);
        const RunResult s = AnalyseSurfaceScalar(scalar, c.input, *sp);
        expectIdentical(b, block, *bp, s, scalar, *sp);
    }
}

TEST(FastWalk, SamplesAgreeToDoublePrecision)
{
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        const SurfaceShape shape{1.0 / c.input.radius, c.input.K, c.input.coefficients};
        const FastEvaluator fast(shape);
        // Heights run from 0.0001 mm in steps of 0.37 up to half the lens size; a 20 mm lens gives
        // about 28 samples.
        for (double y = 0.0001; y <= c.input.lensSize * 0.5; y += 0.37) {
            const Sample f = fast(y);
            const Sample l = EvaluateLiteral(shape, y);
            expectClose(f.Z, l.Z);
            expectClose(f.slope, l.slope);
        }
    }
}

} // namespace

#if defined(__x86_64__)
// The AVX build of the block kernels gives the baseline build's bits, figures included.
TEST(FastWalk, BothBuildsOfTheBlockKernelsAgree)
{
    // The test is compiled only for x86-64 and is skipped at run time when the processor lacks
    // AVX.
    if (!KernelsUseAvx())
        GTEST_SKIP() << "no AVX on this processor";
    std::mt19937_64 random(7);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int n = 0; n < 200; ++n) {
        // Indices 0 and 1 stay zero, and orders 2 to 20 are filled below.
        std::array<double, 21> a{}, ia{}, iia{};
        // last ends as the highest order drawn, or 2 when none is drawn.
        int last = 2;
        for (int i = 2; i <= 20; ++i) {
            // Each order from 2 to 20 is kept with probability 0.4.
            if (uniform(0, 1) < 0.4) {
                a[static_cast<size_t>(i)] = uniform(-1, 1) * std::pow(10.0, -1.3 * i);
                last = i;
            }
            // ia holds i·a_i and iia holds i·(i−1)·a_i, the coefficients of the first and second
            // derivatives of a_i·Y^i; for i = 4 they are 4a and 12a.
            ia[static_cast<size_t>(i)] = i * a[static_cast<size_t>(i)];
            iia[static_cast<size_t>(i)] = (i - 1) * ia[static_cast<size_t>(i)];
        }
        // The curvature is ±1 over a radius drawn from [5, 200), with each sign equally likely.
        const double c = 1.0 / (uniform(0, 1) < 0.5 ? 1 : -1) / uniform(5, 200);
        // The third value is 1 plus a draw from [-3, 1), so it lies in [-2, 2).
        const EvaluatorTerms terms{c, c * c, 1.0 + uniform(-3, 1), a[2], 2 * a[2], last, a.data(), ia.data(), iia.data()};
        // Some blocks run past the conic's reach, where the values are no numbers.
        double Y[KernelBlock];
        const double start = uniform(0, 60);
        for (int k = 0; k < KernelBlock; ++k)
            Y[k] = start + 0.0001 * k;
        // Index 0 receives the baseline kernels' output and index 1 the AVX kernels' output, both
        // from the same inputs.
        double Z[2][KernelBlock], slope[2][KernelBlock], second[2][KernelBlock], departure[2][KernelBlock];
        BaselineKernels::EvaluateBlock(terms, Y, Z[0], slope[0], second[0]);
        AvxKernels::EvaluateBlock(terms, Y, Z[1], slope[1], second[1]);
        // The third figure value, start + 0.0004, is the height of the block's fifth sample.
        const FigureTerms figures{1.0 / uniform(-300, 300), uniform(0, 1) < 0.5 ? -1.0 : 1.0, start + 0.0004};
        FigureExtremes extremes[2]{};
        const double bar = uniform(0, 0.1);
        const bool candidate[2] = {
            BaselineKernels::PrepareFigures(figures, bar, extremes[0], Y, Z[0], slope[0], second[0], departure[0]),
            AvxKernels::PrepareFigures(figures, bar, extremes[1], Y, Z[1], slope[1], second[1], departure[1])};
        SCOPED_TRACE("block " + std::to_string(n));
        EXPECT_EQ(candidate[0], candidate[1]);
        // Each lane of every output array and each extreme must match bit for bit.
        for (int k = 0; k < KernelBlock; ++k) {
            expectSame(Z[1][k], Z[0][k]);
            expectSame(slope[1][k], slope[0][k]);
            expectSame(second[1][k], second[0][k]);
            expectSame(departure[1][k], departure[0][k]);
            expectSame(extremes[1].low[k], extremes[0].low[k]);
            expectSame(extremes[1].high[k], extremes[0].high[k]);
            expectSame(extremes[1].steepest[k], extremes[0].steepest[k]);
            EXPECT_EQ(extremes[1].noDeparture[k], extremes[0].noDeparture[k]);
            EXPECT_EQ(extremes[1].noSlope[k], extremes[0].noSlope[k]);
        }
    }
}
#endif

namespace {

// The thickness offsets of a lens from every sample evaluated on its own, the rim's and the
// smallest's first height, the interior's (neither the vertex nor the rim).
struct Reference {
    // The fields start as NaN so that the first sample seen sets them; smallestHeight starts at 0.
    double smallest = NAN, smallestHeight = 0, rim = NAN, interior = NAN;
    std::vector<std::pair<double, double>> offsets;

    // The first height whose thickness at the centre thickness T, truncated, is 0 or less.
    double crossing(double T) const
    {
        for (const auto& [Y, o] : offsets)
            if (TruncThickness(T + o) <= 0)
                return Y;
        return NAN;
    }
};

// Each sample is evaluated on its own with FastEvaluator, and each side's first-order term a(1)·Y
// is added to its Z.
Reference referencePass(const AnalysisInput& left, const AnalysisInput* right, LensForm form)
{
    const FastEvaluator l(SurfaceShape{1.0 / left.radius, left.K, left.coefficients});
    // The right evaluator stays empty when no right surface is given, and that side's Z then
    // counts as 0.
    std::optional<FastEvaluator> r;
    if (right)
        r.emplace(SurfaceShape{1.0 / right->radius, right->K, right->coefficients});
    Reference out;
    const double h = left.lensSize / 2;
    std::vector<std::pair<double, double>>& offsets = out.offsets;
    // Each height is computed as i·0.0001 instead of by adding steps, so no rounding accumulates.
    for (int64_t i = 0;; ++i) {
        const double Y = static_cast<double>(i) * 0.0001;
        if (Y > h)
            break;
        const double zl = l(Y).Z + left.coefficients.a(1) * Y;
        const double zr = r ? r->operator()(Y).Z + right->coefficients.a(1) * Y : 0.0;
        // The offset is minus the sum of each side's sag times that side's outward sign for the
        // lens form.
        offsets.emplace_back(Y, -(OutwardSign(form, LensSide::Left) * zl + OutwardSign(form, LensSide::Right) * zr));
        if (std::isnan(out.smallest) || offsets.back().second < out.smallest)
            out.smallest = offsets.back().second;
    }
    // The rim is the last sample, the largest multiple of 0.0001 not above h; Y = 0 always yields
    // at least one sample.
    out.rim = offsets.back().second;
    // The vertex and the rim are excluded, so interior stays NaN when there are fewer than three
    // samples.
    for (size_t i = 1; i + 1 < offsets.size(); ++i)
        out.interior = std::isnan(out.interior) ? offsets[i].second : std::min(out.interior, offsets[i].second);
    // The first height within 1e-9 mm of the smallest.
    for (const auto& [Y, o] : offsets)
        if (o <= out.smallest + 1e-9) {
            out.smallestHeight = Y;
            break;
        }
    return out;
}

} // namespace

// What rides on the walks is what every sample taken alone gives, the block that holds the rim
// and the A1 term included.
TEST(LensPassWatch, RidesOnTheWalksSampleForSample)
{
    struct Lens {
        const char* name;
        LensForm form;
        AnalysisInput left, right;
    };
    // A size of 20.00037 puts h at 10.000185, so the last sample is 10.0001 and the rim falls
    // between samples.
    AnalysisInput a1 = withTerms(sphere(50, 20.00037), {{1, 0.05}, {4, 1e-6}});
    const Lens lenses[] = {
        {"meniscus of equal radii", LensForm::Meniscus, sphere(20, 20), sphere(20, 20)},
        {"biconvex aspheres, rim inside a block", LensForm::Biconvex,
         withTerms(sphere(45, 31.0013, -0.7), {{4, -2.1e-6}}), withTerms(sphere(60, 31.0013), {{6, 3e-9}})},
        {"plano-convex with A1", LensForm::PlanoConvex, a1, a1},
        {"biconcave", LensForm::Biconcave, sphere(30, 24), sphere(80, 24)},
    };
    for (const Lens& lens : lenses) {
        SCOPED_TRACE(lens.name);
        AnalysisInput left = lens.left, right = lens.right;
        left.side = 1;
        right.side = 2;
        left.lensForm = right.lensForm = lens.form;
        // The right side takes the left's size so that both walks sample the same heights.
        right.lensSize = left.lensSize;
        LensPassWatch watch(lens.form, left.lensSize, NAN);
        AnalysisState state;
        auto profile = std::make_unique<SagProfile>();
        // One state, profile and watch serve both walks, so the watch sees the left side and then
        // the right.
        AnalyseSurface(state, left, *profile, nullptr, &watch);
        const bool plano = lens.form == LensForm::PlanoConvex;
        if (!plano)
            AnalyseSurface(state, right, *profile, nullptr, &watch);
        const LensPassOffsets got = watch.result();
        const Reference want = referencePass(left, plano ? nullptr : &right, lens.form);
        ASSERT_TRUE(got.complete);
        EXPECT_EQ(got.smallest, want.smallest);
        EXPECT_EQ(got.smallestHeight, want.smallestHeight);
        EXPECT_EQ(got.rim, want.rim);
        // The rim is expected to be included only for the plano-convex lens, which walks a single
        // side.
        EXPECT_EQ(got.rimIncluded, plano);
        EXPECT_EQ(got.interior, want.interior);
        // At a centre thickness the whole lens is thick by exactly the offset, and where it is too
        // thin the surfaces cross first where the reference finds it.
        EXPECT_EQ(PassAt(got, 3).thinnest, 3 + want.smallest);
        // If smallest were −1.2, the thicknesses tried would be 3, 0, 0.6, 1.1999 and 1.2001,
        // bracketing the point where the surfaces first touch.
        for (const double T : {3.0, 0.0, -want.smallest * 0.5, -want.smallest - 0.0001, -want.smallest + 0.0001}) {
            SCOPED_TRACE(T);
            const double crossing = PassAt(got, T).crossingHeight;
            // NaN gets its own branch because EXPECT_EQ never matches NaN.
            if (std::isnan(want.crossing(T)))
                EXPECT_TRUE(std::isnan(crossing));
            else
                EXPECT_EQ(crossing, want.crossing(T));
        }
    }
}
