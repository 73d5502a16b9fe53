// Sag and slope of the sampled profile (terms 2 … 20), literal and fast.
#pragma once

#include <array>
#include <cstddef>

// Effective coefficients of the surface being analysed, held a_2 … a_20, then a_1.
struct ActiveCoefficients {
    std::array<double, 20> values{};

    double& a(int i) { return values[static_cast<size_t>(i == 1 ? 19 : i - 2)]; }
    double a(int i) const { return values[static_cast<size_t>(i == 1 ? 19 : i - 2)]; }
};

// What the walk needs of a surface: curvature c = 1/R (1/mm), conic K and the coefficients.
struct SurfaceShape {
    double c = 0;
    double K = 0;
    ActiveCoefficients coefficients;
};

struct Sample {
    double Z;      // sag (mm)
    double slope;  // dZ/dY
};

// The conic part of the sag at Y, literally: t = 1 − (1+K)c²Y², s = pow(t, 0.5), z = c·Y²/(1 + s).
struct ConicPart {
    double t;
    double s;
    double z;  // mm
};
ConicPart EvaluateConic(double c, double K, double Y);

// The slope at Y from the conic part's intermediate values t = 1 − (1+K)c²Y² and s = √t,
// every power by a general power function.
double ComputeSlope(const SurfaceShape& shape, double Y, double t, double s);

// The sag and slope at Y exactly as written: every power by a general power function.
// The reference the fast evaluation is held to.
Sample EvaluateLiteral(const SurfaceShape& shape, double Y);

// The same sample with powers by repeated multiplication and zero terms skipped
// (adding an exact zero changes nothing); agrees with the literal form to a few ulps.
class FastEvaluator {
public:
    explicit FastEvaluator(const SurfaceShape& shape);
    Sample operator()(double Y) const;

    // Several samples at once, each bit for bit what operator() gives: the same operations
    // in the same order, laid out so that the compiler can run them side by side.
    // With them the second derivative Z″: c / t^(3/2) of the conic and Σ i(i−1)·a_i·Y^(i−2).
    static constexpr int Block = 8;
    void evaluate(const double (&Y)[Block], double (&Z)[Block], double (&slope)[Block],
                  double (&second)[Block]) const;

private:
    double m_c;
    double m_c2;
    double m_onePlusK;
    double m_a2;
    double m_twoA2;
    int m_last;                    // highest order with a non-zero coefficient
    std::array<double, 21> m_a{};  // a_i by order
    std::array<double, 21> m_ia{}; // i × a_i by order
    std::array<double, 21> m_iia{}; // (i − 1) × i × a_i by order
};
