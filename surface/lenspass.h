// Both sides of a lens walked together on the analysis grid: the thickness of the whole lens,
// not only at its rim, and the heights a change of size would have to stay below.
#pragma once

#include "surface/analysis.h"
#include "surface/sag.h"

#include <cmath>
#include <cstdint>
#include <optional>

struct LensPassInput {
    SurfaceShape left;
    std::optional<SurfaceShape> right;  // none for 平凸
    LensForm lensForm = LensForm::Biconvex;
    double thickness = 0;               // centre thickness (mm)
    double lensSize = 0;                // mm
    double toolRadius = NAN;            // mm; none: no tool to compare with
};

// What a side gives away on the grid, up to the walk's last sample (the first beyond the rim).
struct LensPassSide {
    double first60 = NAN;          // Y of the first sample whose slope angle is 60° or more
    double firstBelowTool = NAN;   // Y of the first sample (up to the rim) locally concave tighter than the tool
};

struct LensPass {
    // The smallest thickness over Y = i × 0.0001 from the centre to the rim (the last grid
    // height not beyond h), and the first height whose thickness is within 1e-9 mm of it.
    // Thicknesses are the real surfaces', A1 included (the walk leaves A1 out).
    double thinnest = NAN;
    double thinnestHeight = 0;
    double rimThickness = NAN;     // at rimHeight
    bool rimIncluded = false;      // a side has an A1 term: the walk's edge thickness is not the rim's
    double crossingHeight = NAN;   // the first grid height where the thickness is 0 or less
    // The smallest thickness strictly inside (0 < Y < h) less the centre thickness: what the
    // centre thickness must make up for.
    double interiorOffset = NAN;
    double rimHeight = 0;          // the last grid height not beyond h
    LensPassSide left;
    LensPassSide right;
};

// One pass over the grid with the walk's own sag evaluation (so the thickness at the rim is the
// walk's), memory independent of the lens size.
LensPass WalkLens(const LensPassInput& input);
