// Both sides of a lens walked together, on the walks themselves.
#include "surface/lenspass.h"

#include "platform/numbers.h"

#include <algorithm>

namespace {

// Sags computed in a different order differ by an ulp or two; thicknesses closer than this are one.
constexpr double ThicknessNoise = 1e-9;  // mm

} // namespace

LensPassWatch::LensPassWatch(LensForm form, double lensSize, double toolRadius)
    : m_form(form), m_h(lensSize * 0.5), m_bar(toolRadius > 0 && std::isfinite(toolRadius) ? 1.0 / toolRadius : NAN)
{
    if (!(m_h > 0) || !std::isfinite(m_h) || m_h > 1e6)
        return;
    m_left.assign(static_cast<size_t>(std::floor(m_h * 10000.0)) + 3, NAN);
    m_left[0] = 0;  // the vertex
    // A thickness that falls all the way out records every sample: grown once, not copied as it grows.
    m_out.records.reserve(m_left.size());
}

void LensPassWatch::watchSide(LensSide side, int k, double Y, bool inside, const double (&slope)[FastEvaluator::Block],
                              const double (&second)[FastEvaluator::Block])
{
    LensPassSide& out = side == LensSide::Left ? m_out.left : m_out.right;
    if (std::isnan(out.first60) && ReachesSlopeLimit(slope[k]))
        out.first60 = Y;
    if (inside && std::isnan(out.firstBelowTool) && !std::isnan(m_bar)) {
        // κ = sign·Z″·cos³θ where the side is locally concave, as the walk's figures take it.
        const double x = -OutwardSign(m_form, side) * second[k];
        if (x > 0) {
            const double cosine = 1.0 / std::sqrt(1.0 + slope[k] * slope[k]);
            if (x * (cosine * cosine * cosine) > m_bar)
                out.firstBelowTool = Y;
        }
    }
}

void LensPassWatch::offset(size_t i, double Y, double o)
{
    m_out.rim = o;
    m_out.rimHeight = Y;
    if (!std::isnan(m_previous) && !(m_previous >= m_out.interior))
        m_out.interior = m_previous;
    m_previous = i >= 1 ? o : NAN;
    if (std::isnan(m_out.smallest) || o < m_out.smallest) {
        m_out.smallest = o;
        m_out.records.emplace_back(Y, o);
        while (!m_candidates.empty() && m_candidates.front().second > o + ThicknessNoise)
            m_candidates.erase(m_candidates.begin());
        m_candidates.emplace_back(Y, o);
    }
}

void LensPassWatch::samples(const AnalysisInput& in, const double (&Y)[FastEvaluator::Block],
                            const double (&Z)[FastEvaluator::Block], const double (&slope)[FastEvaluator::Block],
                            const double (&second)[FastEvaluator::Block])
{
    if (m_left.empty())
        return;
    const LensSide side = in.side == 1 ? LensSide::Left : LensSide::Right;
    const double a1 = in.coefficients.a(1);
    if (a1 != 0)
        m_out.rimIncluded = true;
    const double sL = OutwardSign(m_form, LensSide::Left), sR = OutwardSign(m_form, LensSide::Right);
    const bool planoConvex = m_form == LensForm::PlanoConvex;
    for (int k = 0; k < FastEvaluator::Block; ++k) {
        const double y = Y[k];
        // The walk's samples run from i = 1; the watch ends with the first beyond the rim.
        const auto i = static_cast<size_t>(std::llround(y * 10000.0));
        const bool inside = y <= m_h;
        if (inside && i >= m_left.size())
            break;  // no grid holds such a height
        watchSide(side, k, y, inside, slope, second);
        if (!inside)
            break;
        const double z = a1 != 0 ? Z[k] + a1 * y : Z[k];
        if (side == LensSide::Left) {
            m_left[i] = z;
            if (planoConvex) {
                if (i == 1)
                    offset(0, 0.0, -(sL * 0.0));
                offset(i, y, -(sL * z));
            }
        } else {
            m_rightWalked = true;
            if (i == 1)
                offset(0, 0.0, -(sL * 0.0 + sR * 0.0));
            offset(i, y, -(sL * m_left[i] + sR * z));
        }
    }
}

LensPassOffsets LensPassWatch::result()
{
    m_out.complete = !m_out.records.empty() && (m_form == LensForm::PlanoConvex || m_rightWalked);
    if (!m_candidates.empty())
        m_out.smallestHeight = m_candidates.front().first;
    // Handed over, not copied: a lens of 100 mm keeps half a million records.
    return std::move(m_out);
}

LensPass PassAt(const LensPassOffsets& o, double T)
{
    LensPass p;
    p.left = o.left;
    p.right = o.right;
    p.rimHeight = o.rimHeight;
    p.rimIncluded = o.rimIncluded;
    if (!o.complete)
        return p;
    p.thinnest = T + o.smallest;
    p.thinnestHeight = o.smallestHeight;
    p.interiorOffset = o.interior;
    p.rimThickness = T + o.rim;
    // Judged on the thickness as it is shown, truncated to 0.0001 mm: it falls with the offset, so
    // the first height where it is 0 or less is the first record where it is. Each record is a new
    // smallest offset: the records fall, and the first is found by halving.
    const auto first = std::partition_point(o.records.begin(), o.records.end(),
                                            [T](const std::pair<double, double>& r) { return TruncThickness(T + r.second) > 0; });
    if (first != o.records.end())
        p.crossingHeight = first->first;
    return p;
}
