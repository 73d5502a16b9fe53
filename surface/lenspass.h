// The whole lens's thickness, learnt as the walks of its two sides pass their samples: the left
// walk keeps its sags, the right walk pairs them with its own. What a change of size would have
// to stay below comes with it.
#pragma once

#include "lens/lensform.h"
#include "surface/analysis.h"
#include "surface/sag.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// What a side gives away on the grid, up to the walk's last sample (the first beyond the rim).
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
    // Each height whose offset is below every one before it, with the offset: where the surfaces
    // first come within any thickness of each other.
    std::vector<std::pair<double, double>> records;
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
    LensPassWatch(LensForm form, double lensSize, double toolRadius);
    void samples(const AnalysisInput& input, const double (&Y)[FastEvaluator::Block], const double (&Z)[FastEvaluator::Block],
                 const double (&slope)[FastEvaluator::Block], const double (&second)[FastEvaluator::Block]) override;
    // After the walks, once: what they gave (handed over).
    LensPassOffsets result();

private:
    void watchSide(LensSide side, int k, double Y, bool inside, const double (&slope)[FastEvaluator::Block],
                   const double (&second)[FastEvaluator::Block]);
    void offset(size_t i, double Y, double o);

    LensForm m_form;
    double m_h;
    double m_bar;                  // 1 / tool radius; no number without a tool
    std::vector<double> m_left;    // the left side's real sags by grid index, kept for the right walk
    bool m_rightWalked = false;
    double m_previous = NAN;       // the offset of the sample before, which joins the interior once passed
    LensPassOffsets m_out;
    std::vector<std::pair<double, double>> m_candidates;  // heights that may still be the smallest's
};
