// What a maker checks: local radius and departure from the best-fit sphere against an
// independent computation in long double, and the sag table's heights and step.
#include "surface/analysis.h"
#include "surface/sagtable.h"

#include "platform/numbers.h"
#include "surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Real = long double;

// The surface's sag and its derivatives in long double, straight from the formula.
struct Exact {
    Real c, K;
    std::vector<std::pair<int, Real>> terms;  // the orders that are not 0
    explicit Exact(const AnalysisInput& in) : c(1.0L / in.radius), K(in.K)
    {
        for (int i = 2; i <= 20; ++i)
            if (in.coefficients.a(i) != 0)
                terms.emplace_back(i, in.coefficients.a(i));
    }
    Real t(Real Y) const { return 1 - (1 + K) * c * c * Y * Y; }
    // Σ f(i) a_i Y^(i−d): powers by repeated multiplication, exact enough in long double.
    template <class F>
    Real sum(Real Y, int d, F f) const
    {
        Real out = 0;
        for (const auto& [i, a] : terms) {
            Real power = 1;
            for (int k = 0; k < i - d; ++k)
                power *= Y;
            out += f(i) * a * power;
        }
        return out;
    }
    Real Z(Real Y) const { return c * Y * Y / (1 + std::sqrt(t(Y))) + sum(Y, 0, [](int) { return 1; }); }
    Real slope(Real Y) const { return c * Y / std::sqrt(t(Y)) + sum(Y, 1, [](int i) { return i; }); }
    Real second(Real Y) const
    {
        return c / (t(Y) * std::sqrt(t(Y))) + sum(Y, 2, [](int i) { return i * (i - 1); });
    }
};

// The figures computed independently over the walk's samples up to the rim.
SideFigures independent(const AnalysisInput& in)
{
    const Exact e(in);
    const bool convex = in.side == 1 ? in.lensForm != LensForm::Biconcave : in.lensForm == LensForm::Biconvex;
    const Real h = in.lensSize / 2.0;
    const Real Zh = e.Z(h);
    const Real R = (h * h + Zh * Zh) / (2 * Zh);
    SideFigures f;
    f.bfsRadius = static_cast<double>(R);
    Real low = 1e300L, high = -1e300L, slope = 0, rho = 1e300L;
    for (int64_t i = 1;; ++i) {
        const double Y = static_cast<double>(i) * 0.0001;
        if (Y > in.lensSize * 0.5)
            break;
        const Real u = std::sqrt(1 - (Y / R) * (Y / R));
        const Real D = e.Z(Y) - Y * Y / (R * (1 + u));
        low = std::min(low, D);
        high = std::max(high, D);
        slope = std::max(slope, std::fabs(e.slope(Y) - Y / (R * u)));
        const Real second = e.second(Y);
        if (convex ? second < 0 : second > 0) {
            const Real r = std::pow(1 + e.slope(Y) * e.slope(Y), 1.5L) / std::fabs(second);
            if (r < rho * (1 - 1e-12L)) {
                rho = r;
                f.localRadiusHeight = Y;
            }
        }
    }
    if (rho < 1e300L)
        f.localRadiusMin = static_cast<double>(rho);
    f.departurePv = static_cast<double>((high - low) * 1000);
    f.departureSlopeMax = static_cast<double>(slope * 1000);
    return f;
}

SideFigures walked(const AnalysisInput& in, RunResult* run = nullptr)
{
    auto profile = std::make_unique<SagProfile>();
    AnalysisState state;
    const RunResult r = AnalyseSurface(state, in, *profile);
    if (run)
        *run = r;
    return r.figures;
}

void expectNear(double got, double want, double relative, double absolute = 0)
{
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << got;
        return;
    }
    EXPECT_NEAR(got, want, std::max(absolute, relative * std::fabs(want)));
}

TEST(Figures, AgainstAnIndependentComputation)
{
    AnalysisInput concave = sphere(80, 20);
    concave.side = 2;
    concave.lensForm = LensForm::Meniscus;  // the right side of a meniscus is concave
    AnalysisInput bent = withTerms(sphere(40, 30), {{4, -2e-5}});
    const struct {
        const char* name;
        AnalysisInput input;
    } rows[] = {
        {"convex sphere", sphere(30, 20)},
        {"concave sphere", concave},
        {"paraboloid", sphere(40, 60, -1)},
        {"hyperboloid with terms", withTerms(sphere(25, 40, -2.5), {{4, 1e-6}, {6, -2e-9}, {5, 3e-8}})},
        {"bent back: an inflection", bent},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SideFigures want = independent(row.input);
        const SideFigures got = walked(row.input);
        expectNear(got.localRadiusMin, want.localRadiusMin, 1e-9);
        expectNear(got.localRadiusHeight, want.localRadiusHeight, 0, 1e-12);
        expectNear(got.bfsRadius, want.bfsRadius, 1e-12);
        expectNear(got.departurePv, want.departurePv, 1e-7, 1e-6);
        expectNear(got.departureSlopeMax, want.departureSlopeMax, 1e-7, 1e-6);
    }
}

TEST(Figures, WhatTheShapesSay)
{
    // A convex sphere: no concave sample, its own best-fit sphere, no departure.
    const SideFigures convex = walked(sphere(30, 20));
    EXPECT_TRUE(std::isnan(convex.localRadiusMin));
    EXPECT_TRUE(std::isnan(convex.localRadiusHeight));
    EXPECT_NEAR(convex.bfsRadius, 30, 1e-12);
    EXPECT_LT(convex.departurePv, 1e-6);
    // A concave sphere side: ρ = R everywhere, the first sample on the tie.
    AnalysisInput concaveInput = sphere(80, 20);
    concaveInput.side = 2;
    concaveInput.lensForm = LensForm::Biconcave;
    const SideFigures concave = walked(concaveInput);
    EXPECT_NEAR(concave.localRadiusMin, 80, 1e-9);
    EXPECT_EQ(concave.localRadiusHeight, 0.0001);
    // A paraboloid z = Y²/2R: the sphere through the rim has R + h²/4R.
    const SideFigures parabola = walked(sphere(40, 60, -1));
    EXPECT_NEAR(parabola.bfsRadius, 40 + 30.0 * 30 / (4 * 40), 1e-9);
    // Bent back: the concave region starts just past the inflection point.
    RunResult run;
    const AnalysisInput bent = withTerms(sphere(40, 30), {{4, -2e-5}});
    const SideFigures b = walked(bent, &run);
    ASSERT_TRUE(run.inflectionFound);
    ASSERT_FALSE(std::isnan(b.localRadiusMin));
    const Exact e(bent);
    // Convex up to the inflection point, concave from just past it on.
    EXPECT_GT(e.second(run.inflectionHeight - 0.0002), 0);
    EXPECT_LT(e.second(run.inflectionHeight + 0.0001), 0);
    EXPECT_GE(b.localRadiusHeight, run.inflectionHeight - 0.0001);
    // A flat rim sag: no best-fit sphere, the departure is the sag itself.
    const SideFigures flat = walked(withTerms(sphere(1e300, 20), {}));
    EXPECT_TRUE(std::isnan(flat.bfsRadius) || std::isinf(flat.bfsRadius) || flat.bfsRadius > 1e100);
}

TEST(SagTable, DefaultStepAndHeights)
{
    const struct {
        double h;
        double step;
    } steps[] = {{5, 0.5}, {14.5, 0.5}, {14.75, 1}, {20, 1}, {29, 1}, {29.5, 2}, {50, 2}};
    for (const auto& s : steps)
        EXPECT_EQ(DefaultSagStep(s.h), s.step) << s.h;

    const AnalysisInput in = withTerms(sphere(30, 20, -0.8), {{4, -2.1e-5}, {6, 3.5e-8}});
    const SurfaceShape shape{1.0 / in.radius, in.K, in.coefficients};
    const std::vector<SagRow> rows = SagTableRows(shape, 10, 3);
    ASSERT_EQ(rows.size(), 5u);
    const double heights[] = {0, 3, 6, 9, 10};
    const FastEvaluator evaluate(shape);
    const double R = BestFitRadius(10, evaluate(10).Z);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Y, heights[i]);
        EXPECT_EQ(rows[i].Z, evaluate(heights[i]).Z);
        EXPECT_NEAR(rows[i].slopeDegrees, std::atan(evaluate(heights[i]).slope) * 180 / M_PI, 1e-12);
        EXPECT_NEAR(rows[i].departure, (evaluate(heights[i]).Z - BestFitSag(R, heights[i])) * 1000, 1e-9);
    }
    // The rim's departure is 0: the best-fit sphere passes through it.
    EXPECT_NEAR(rows.back().departure, 0, 1e-9);
    // A multiple within 1e-9 mm of the rim is the rim.
    EXPECT_EQ(SagTableRows(shape, 10, 2.5 + 1e-11).size(), 5u);
    const std::string csv = SagTableCsv({{"left", SagTableRows(shape, 10, 5)}});
    EXPECT_EQ(csv, "\xef\xbb\xbfside,Y_mm,Z_mm,slope_deg,departure_um\r\n"
                   "left,0.000,0.000000,0.0000,0.000\r\n"
                   "left,5.000," + FormatFixed(evaluate(5).Z, 6) + "," +
                       FormatFixed(std::atan(evaluate(5).slope) * 180 / M_PI, 4) + "," +
                       FormatFixed((evaluate(5).Z - BestFitSag(R, 5)) * 1000, 3) + "\r\n"
                   "left,10.000," + FormatFixed(evaluate(10).Z, 6) + "," +
                       FormatFixed(std::atan(evaluate(10).slope) * 180 / M_PI, 4) + ",0.000\r\n");
}

} // namespace
