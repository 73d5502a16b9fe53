#include "surface/lenspass.h"

#include "platform/numbers.h"
#include "surface/analysis.h"

#include <algorithm>

double FormThickness(int32_t lensForm, double T, double zL, double zR)
{
    switch (lensForm) {
    case 0: return T - zL - zR;
    case 1: return T - zL;
    case 2: return (T + zR) - zL;
    case 3: return T + zL + zR;
    default: return NAN;
    }
}

namespace {

// One side's samples, a block at a time, with what the pass watches on it.
class SidePass {
public:
    SidePass(const SurfaceShape& shape, double sign, double toolRadius)
        : m_evaluate(shape), m_sign(sign), m_bar(toolRadius > 0 && std::isfinite(toolRadius) ? 1.0 / toolRadius : NAN)
    {
    }

    void evaluate(const double (&Y)[FastEvaluator::Block])
    {
        m_evaluate.evaluate(Y, Z, slope, second);
    }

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

private:
    FastEvaluator m_evaluate;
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
    SidePass left(in.left, in.lensForm != 3 ? -1.0 : 1.0, in.toolRadius);
    std::optional<SidePass> right;
    if (in.right && in.lensForm != 1)
        right.emplace(*in.right, in.lensForm == 0 ? -1.0 : 1.0, in.toolRadius);

    constexpr int B = FastEvaluator::Block;
    double Y[B];
    bool beyond = false;  // the walk's last sample, the first beyond the rim, has been taken
    // The rim is known only once passed: each sample inside joins the interior when the next comes.
    double previous = NAN;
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
            const double t = FormThickness(in.lensForm, in.thickness, left.Z[k], right ? right->Z[k] : 0.0);
            out.rimHeight = Y[k];
            if (!std::isnan(previous) && !(previous - in.thickness >= out.interiorOffset))
                out.interiorOffset = previous - in.thickness;
            previous = first + k >= 1 ? t : NAN;
            if (std::isnan(out.thinnest) || t < out.thinnest) {
                out.thinnest = t;
                out.thinnestHeight = Y[k];
            }
            // Judged on the thickness as it is shown, truncated to 0.0001 mm.
            if (std::isnan(out.crossingHeight) && TruncStep(t, 4) <= 0)
                out.crossingHeight = Y[k];
        }
    }
    return out;
}
