// Small surface fixtures shared by the surface tests and the benchmark.
#pragma once

#include "surface/analysis.h"

#include <string>
#include <vector>

// The name labels each case in SCOPED_TRACE output.
struct SurfaceCase {
    std::string name;
    AnalysisInput input;
};

// Every fixture uses thickness 5, and all other fields, the coefficients included, keep their
// defaults.
inline AnalysisInput sphere(double radius, double lensSize, double K = 0)
{
    AnalysisInput in;
    in.radius = radius;
    in.K = K;
    in.lensSize = lensSize;
    in.thickness = 5;
    return in;
}

// The input is taken by value, a later pair with the same order overwrites an earlier one, and an
// empty list returns the input unchanged.
inline AnalysisInput withTerms(AnalysisInput in, std::initializer_list<std::pair<int, double>> terms)
{
    for (const auto& [order, a] : terms)
        in.coefficients.a(order) = a;
    return in;
}

// Spheres, conics, strong even and odd aspheres, an inflection and a steep surface.
inline std::vector<SurfaceCase> surfaceTable()
{
    // Each call builds a fresh vector, so a test cannot alter the cases that another test sees.
    return {
        {"sphere R50 on 20", sphere(50, 20)},
        {"sphere R30 on 40", sphere(30, 40)},
        {"paraboloid R40 on 60", sphere(40, 60, -1)},
        {"hyperboloid R25 on 50", sphere(25, 50, -2.5)},
        {"oblate ellipsoid R80 on 30", sphere(80, 30, 0.8)},
        {"even asphere on 50", withTerms(sphere(45, 50, -0.7), {{4, -2.1e-6}, {6, 3.3e-9}, {8, -1.2e-12},
                                                                 {10, 4.0e-16}, {20, 1e-34}})},
        {"odd asphere on 40", withTerms(sphere(60, 40, -0.3), {{3, 1.5e-5}, {5, -4.2e-8}, {7, 2.0e-11}, {19, 1e-31}})},
        {"all orders on 30", withTerms(sphere(55.235668, 30, -0.15855025),
                                       {{2, 1e-4}, {3, -2e-6}, {4, 3e-7}, {5, -1e-8}, {6, 2e-10}, {7, -3e-12},
                                        {8, 1e-14}, {9, -5e-16}, {10, 1e-17}, {11, -2e-19}, {12, 3e-21},
                                        {13, -1e-23}, {14, 2e-25}, {15, -3e-27}, {16, 1e-29}, {17, -1e-31},
                                        {18, 1e-33}, {19, -1e-35}, {20, 1e-37}})},
        {"inflection on 40", withTerms(sphere(40, 40), {{4, -3e-5}})},
        {"negative first slope", withTerms(sphere(-100, 20), {{4, 1e-5}})},
        {"steep surface on 36", sphere(18.5, 36)},
        {"flat plate", withTerms(sphere(1e9, 30), {})},
        {"radius 1e-160, plano-convex", [] {
             // The lambda is invoked on the spot so that this entry can also set lensForm, which
             // sphere leaves at its default.
             AnalysisInput in = sphere(1e-160, 10);
             in.lensForm = LensForm::PlanoConvex;
             return in;
         }()},
        {"100 mm asphere", withTerms(sphere(120, 100, -0.9), {{4, 2.5e-8}, {6, -1.1e-12}, {8, 3.0e-17}})},
    };
}
