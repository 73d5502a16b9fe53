// Sag and slope of the sampled profile.
#include "surface/sag.h"

#include "surface/blockkernels.h"

#include <cmath>

// Differentiates the conic part as N over D. D equals (1 + s)² because s² = t, and q = 1/√t. P
// adds i·a_i·Y^(i−1) from order 2, so a_1 never enters. At Y = 0, t = 1 and N = 0, so the slope is
// 0.
double ComputeSlope(const SurfaceShape& shape, double Y, double t, double s)
{
    const double c = shape.c;
    const double K = shape.K;
    const double c2 = c * c;
    const double Y2 = Y * Y;
    // For t < 0, outside the conic, q is not a number and so is the slope.
    const double q = std::pow(t, -0.5);
    const double N = 2.0 * c * Y * (1.0 + s) + (c * Y2 * q) * ((1.0 + K) * c2 * Y);
    const double D = (2.0 - (1.0 + K) * c2 * Y2) + 2.0 * s;  // (1 + s)²
    double P = 2.0 * shape.coefficients.a(2) * Y;
    for (int i = 3; i <= 20; ++i)
        P += i * shape.coefficients.a(i) * std::pow(Y, i - 1);
    return N / D + P;
}

ConicPart EvaluateConic(double c, double K, double Y)
{
    const double c2 = c * c;
    const double Y2 = Y * Y;
    const double t = 1.0 - (1.0 + K) * c2 * Y2;
    // s comes from pow rather than sqrt, and FastEvaluator reproduces pow's result for t = −∞. Y =
    // 0 gives t = 1, s = 1 and z = 0.
    const double s = std::pow(t, 0.5);
    return {t, s, c * Y2 / (1.0 + s)};
}

Sample EvaluateLiteral(const SurfaceShape& shape, double Y)
{
    const ConicPart conic = EvaluateConic(shape.c, shape.K, Y);
    double Z = conic.z;
    // a_1 sits in the last slot of ActiveCoefficients and is left out here; SurfaceSample adds it.
    for (int i = 2; i <= 20; ++i)
        Z += shape.coefficients.a(i) * std::pow(Y, i);
    return {Z, ComputeSlope(shape, Y, conic.t, conic.s)};
}

FastEvaluator::FastEvaluator(const SurfaceShape& shape)
    : m_c(shape.c), m_c2(shape.c * shape.c), m_onePlusK(1.0 + shape.K), m_a2(shape.coefficients.a(2)),
      m_twoA2(2.0 * shape.coefficients.a(2)), m_last(2)
{
    for (int i = 2; i <= 20; ++i) {
        m_a[static_cast<size_t>(i)] = shape.coefficients.a(i);
        m_ia[static_cast<size_t>(i)] = i * shape.coefficients.a(i);
        m_iia[static_cast<size_t>(i)] = (i - 1) * m_ia[static_cast<size_t>(i)];
        // m_last starts at 2, so when every order above 2 is zero the loop in operator() runs no
        // iterations.
        if (shape.coefficients.a(i) != 0.0)
            m_last = i;
    }
}

Sample FastEvaluator::operator()(double Y) const
{
    const double Y2 = Y * Y;
    const double t = 1.0 - m_onePlusK * m_c2 * Y2;
    // pow(−∞, 0.5) is +∞ where sqrt gives not a number (a radius below about 1e−154).
    const double s = t == -HUGE_VAL ? HUGE_VAL : std::sqrt(t);
    const double q = 1.0 / s;
    double Z = m_c * Y2 / (1.0 + s);
    const double N = 2.0 * m_c * Y * (1.0 + s) + (m_c * Y2 * q) * (m_onePlusK * m_c2 * Y);
    const double D = (2.0 - m_onePlusK * m_c2 * Y2) + 2.0 * s;
    double P = m_twoA2 * Y;
    // Z skips a zero a_2 because adding zero changes nothing, while P adds 2a_2·Y unconditionally,
    // as the literal form does.
    if (m_a2 != 0.0)
        Z += m_a2 * Y2;
    // power = Y^(i−1) on entry to order i
    double power = Y2;
    for (int i = 3; i <= m_last; ++i) {
        const double a = m_a[static_cast<size_t>(i)];
        if (a != 0.0) {
            P += m_ia[static_cast<size_t>(i)] * power;
            Z += a * (power * Y);
        }
        // power advances even for skipped orders, so it stays Y^(i−1).
        power *= Y;
    }
    return {Z, N / D + P};
}

void FastEvaluator::evaluate(const double (&Ys)[Block], double (&Zs)[Block], double (&slopes)[Block],
                             double (&seconds)[Block]) const
{
    static_assert(Block == KernelBlock);
    const EvaluatorTerms terms{m_c, m_c2, m_onePlusK, m_a2, m_twoA2, m_last, m_a.data(), m_ia.data(), m_iia.data()};
    EvaluateBlock(terms, Ys, Zs, slopes, seconds);
}
