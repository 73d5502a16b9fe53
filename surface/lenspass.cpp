// Both sides of a lens walked together on the analysis grid.
#include "surface/lenspass.h"

#include "platform/numbers.h"
#include "surface/analysis.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Sags computed in a different order differ by an ulp or two; thicknesses closer than this are one.
constexpr double ThicknessNoise = 1e-9;  // mm

// One side's samples, a block at a time, with what the pass watches on it.
class SidePass {
public:
    SidePass(const SurfaceShape& shape, double sign, double toolRadius)
        : m_evaluate(shape), m_a1(shape.coefficients.a(1)), m_sign(sign),
          m_bar(toolRadius > 0 && std::isfinite(toolRadius) ? 1.0 / toolRadius : NAN)
    {
    }

    // The walk's samples, and the real surface's sags with A1 for the thickness.
    void evaluate(const double (&Y)[FastEvaluator::Block])
    {
        m_evaluate.evaluate(Y, Z, slope, second);
        for (int k = 0; k < FastEvaluator::Block; ++k)
            surfaceZ[k] = m_a1 != 0 ? Z[k] + m_a1 * Y[k] : Z[k];
    }

    bool hasA1() const { return m_a1 != 0; }

    // Sample k at height Y, a sample of the walk (i ≥ 1); inside: not beyond the rim.
    void watch(int k, double Y, bool inside, LensPassSide& out) const
    {
        if (std::isnan(out.first60) && ReachesSlopeLimit(slope[k]))
            out.first60 = Y;
        if (inside && std::isnan(out.firstBelowTool) && !std::isnan(m_bar)) {
            // κ = sign·Z″·cos³θ where the side is locally concave, as the walk's figures take it.
            const double x = m_sign * second[k];
            if (x > 0) {
                const double cosine = 1.0 / std::sqrt(1.0 + slope[k] * slope[k]);
                if (x * (cosine * cosine * cosine) > m_bar)
                    out.firstBelowTool = Y;
            }
        }
    }

    double Z[FastEvaluator::Block]{};
    double slope[FastEvaluator::Block]{};
    double second[FastEvaluator::Block]{};
    double surfaceZ[FastEvaluator::Block]{};

private:
    FastEvaluator m_evaluate;
    double m_a1;
    double m_sign;
    double m_bar;  // 1 / tool radius
};

} // namespace

LensPass WalkLens(const LensPassInput& in)
{
    LensPass out;
    const double h = in.lensSize * 0.5;
    if (!(h > 0) || !std::isfinite(h))
        return out;
    // Curvature signs as the walk's figures have them: −1 where a side is convex at its vertex.
    SidePass left(in.left, -OutwardSign(in.lensForm, LensSide::Left), in.toolRadius);
    std::optional<SidePass> right;
    if (in.right && in.lensForm != LensForm::PlanoConvex)
        right.emplace(*in.right, -OutwardSign(in.lensForm, LensSide::Right), in.toolRadius);

    out.rimIncluded = left.hasA1() || (right && right->hasA1());

    constexpr int B = FastEvaluator::Block;
    double Y[B];
    bool beyond = false;  // the walk's last sample, the first beyond the rim, has been taken
    // The rim is known only once passed: each sample inside joins the interior when the next comes.
    double previous = NAN;
    // The heights that may still be the thinnest point's: each thinner than every one before it,
    // within 1e-9 mm of the thinnest so far (the first of them once the rim is passed).
    std::vector<std::pair<double, double>> candidates;
    for (int64_t first = 0; !beyond; first += B) {
        for (int k = 0; k < B; ++k)
            Y[k] = static_cast<double>(first + k) * 0.0001;
        left.evaluate(Y);
        if (right)
            right->evaluate(Y);
        for (int k = 0; k < B && !beyond; ++k) {
            const bool inside = Y[k] <= h;
            beyond = !inside;
            if (first + k >= 1) {
                left.watch(k, Y[k], inside, out.left);
                if (right)
                    right->watch(k, Y[k], inside, out.right);
            }
            if (!inside)
                break;
            const double t = FormThickness(in.lensForm, in.thickness, left.surfaceZ[k], right ? right->surfaceZ[k] : 0.0);
            out.rimHeight = Y[k];
            out.rimThickness = t;
            if (!std::isnan(previous) && !(previous - in.thickness >= out.interiorOffset))
                out.interiorOffset = previous - in.thickness;
            previous = first + k >= 1 ? t : NAN;
            if (std::isnan(out.thinnest) || t < out.thinnest) {
                out.thinnest = t;
                while (!candidates.empty() && candidates.front().second > t + ThicknessNoise)
                    candidates.erase(candidates.begin());
                candidates.emplace_back(Y[k], t);
            }
            // Judged on the thickness as it is shown, truncated to 0.0001 mm.
            if (std::isnan(out.crossingHeight) && TruncThickness(t) <= 0)
                out.crossingHeight = Y[k];
        }
    }
    if (!candidates.empty())
        out.thinnestHeight = candidates.front().first;
    return out;
}
