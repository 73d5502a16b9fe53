// Both sides of a lens walked together on the analysis grid: the thickness of the whole lens,
// not only at its rim, and the heights a change of size would have to stay below.
#pragma once

#include "surface/sag.h"

#include <cmath>
#include <cstdint>
#include <optional>

// The axial thickness at Y from the centre thickness and both sides' sags there, with the signs
// of the lens form, as the edge thickness is taken at the rim; not a number for a form that is
// none of the four.
double FormThickness(int32_t lensForm, double thickness, double zLeft, double zRight);

struct LensPassInput {
    SurfaceShape left;
    std::optional<SurfaceShape> right;  // none for 平凸
    int32_t lensForm = 0;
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
    // height not beyond h), the first on ties, and its height.
    double thinnest = NAN;
    double thinnestHeight = 0;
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
