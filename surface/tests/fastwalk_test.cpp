// The fast walk against the literal one: the same discrete results, continuous ones to 1e-12.
#include "surface/analysis.h"

#include "platform/numbers.h"
#include "surfaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectClose(double fast, double literal)
{
    if (std::isnan(literal)) {
        EXPECT_TRUE(std::isnan(fast));
        return;
    }
    EXPECT_LE(std::fabs(fast - literal), 1e-12 * std::max(1.0, std::fabs(literal)));
}

// Equal, or both not a number.
void expectSame(double fast, double literal)
{
    if (std::isnan(literal))
        EXPECT_TRUE(std::isnan(fast));
    else
        EXPECT_EQ(fast, literal);
}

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

        EXPECT_EQ(fast.bands, literal.bands);
        EXPECT_EQ(fast.moves, literal.moves);
        EXPECT_EQ(fast.inflectionFound, literal.inflectionFound);
        EXPECT_EQ(fast.inflectionHeight, literal.inflectionHeight);
        EXPECT_EQ(TruncStep(fast.inflectionHeight, 1), TruncStep(literal.inflectionHeight, 1));
        expectSame(fast.finalAngleShown, literal.finalAngleShown);
        expectSame(fastState.EdgeThickness, literalState.EdgeThickness);
        EXPECT_EQ(fast.lastY, literal.lastY);
        expectClose(fast.endZ, literal.endZ);
        expectClose(fastState.FinalAngle, literalState.FinalAngle);
        ASSERT_EQ(fastProfile->Count, literalProfile->Count);
        for (int32_t n = 1; n <= fastProfile->Count; ++n) {
            ASSERT_EQ(fastProfile->Y(n), literalProfile->Y(n)) << "point " << n;
            expectClose(fastProfile->Z(n), literalProfile->Z(n));
        }
    }
}

TEST(FastWalk, SamplesAgreeToDoublePrecision)
{
    for (const SurfaceCase& c : surfaceTable()) {
        SCOPED_TRACE(c.name);
        const SurfaceShape shape{1.0 / c.input.radius, c.input.K, c.input.coefficients};
        const FastEvaluator fast(shape);
        for (double y = 0.0001; y <= c.input.lensSize * 0.5; y += 0.37) {
            const Sample f = fast(y);
            const Sample l = EvaluateLiteral(shape, y);
            expectClose(f.Z, l.Z);
            expectClose(f.slope, l.slope);
        }
    }
}

} // namespace
