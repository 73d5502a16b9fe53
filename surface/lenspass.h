// The whole lens's thickness, learnt as the walks of its two sides pass their samples: the left
// walk keeps its sags, the right walk pairs them with its own. What a change of size would have
// to stay below comes with it.
#pragma once

#include "lens/lensform.h"
#include "surface/analysis.h"
#include "surface/sag.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

// What a side gives away on the grid, up to the walk's last sample (the first beyond the rim):
// what the remedies of a size go by.
struct LensPassSide {
    double first60 = NAN;          // Y of the first sample whose slope angle is 60° or more
    double firstBelowTool = NAN;   // Y of the first sample (up to the rim) locally concave tighter than the tool
};

// The thickness as an offset o(Y) = T(Y) − T from the centre thickness, −(sL·zL + sR·zR) with
// each side's outward sign and its real sag (A1 included, which the walk leaves out): the same
// for every centre thickness, so that a change of thickness needs no walk.
struct LensPassOffsets {
    bool complete = false;         // both sides walked (the left alone for 平凸)
    double smallest = NAN;         // the smallest offset over Y = i × 0.0001 from the centre to the rim
    double smallestHeight = 0;     // the first height whose offset is within 1e-9 mm of it
    // The offset at every grid height i × 0.0001 from the centre to the rim (no number where a
    // side has no sag there): where the surfaces first come within any thickness of each other.
    // Shared, not copied: a lens of 100 mm has half a million.
    std::shared_ptr<const double[]> offsets;
    size_t count = 0;
    double interior = NAN;         // the smallest offset strictly inside (0 < Y < rim)
    double rim = NAN;              // at the rim: the last grid height not beyond h
    double rimHeight = 0;
    bool rimIncluded = false;      // a side has an A1 term: the walk's edge thickness is not the rim's
    LensPassSide left;
    LensPassSide right;
};

// The pass at a centre thickness (mm).
struct LensPass {
    double thinnest = NAN;         // T + the smallest offset
    double thinnestHeight = 0;
    double crossingHeight = NAN;   // the first grid height whose thickness, truncated, is 0 or less
    double interiorOffset = NAN;   // what the centre thickness must make up for inside
    double rimThickness = NAN;
    double rimHeight = 0;
    bool rimIncluded = false;
    LensPassSide left;
    LensPassSide right;
};
LensPass PassAt(const LensPassOffsets& offsets, double thickness);

// Rides on the walks of a lens's sides: the left walk first, then the right (none for 平凸).
class LensPassWatch : public WalkWatch {
public:
    // `sides`: learn each side's LensPassSide too (left as no number without).
    LensPassWatch(LensForm form, double lensSize, double toolRadius, bool sides = true);
    void samples(const AnalysisInput& input, int64_t first, const double (&Y)[FastEvaluator::Block],
                 const double (&Z)[FastEvaluator::Block], const double (&slope)[FastEvaluator::Block],
                 const double (&second)[FastEvaluator::Block]) override;
    // After the walks, once: what they gave (handed over).
    LensPassOffsets result();

private:
    void watchSide(LensSide side, int watched, int inside, const double (&Y)[FastEvaluator::Block],
                   const double (&slope)[FastEvaluator::Block], const double (&second)[FastEvaluator::Block]);
    template <typename Count>
    void fold(size_t first, Count n);  // a count known when compiling, or an int

    LensForm m_form;
    double m_h;
    double m_bar;                  // 1 / tool radius; no number without a tool
    bool m_sides;
    double m_sL, m_sR;             // each side's outward sign
    // By grid index: the left side's real sags, each replaced by the offset as the right walk
    // passes it (the offsets at once for 平凸).
    std::shared_ptr<double[]> m_grid;
    size_t m_size = 0;
    size_t m_leftEnd = 1;          // the left walk's sags end before this index
    bool m_rightWalked = false;
    double m_pending = NAN;        // the offset of the last sample folded, which joins the interior once passed
    size_t m_candidate = 0;        // the first index within 1e-9 mm of the smallest offset so far
    LensPassOffsets m_out;
};
