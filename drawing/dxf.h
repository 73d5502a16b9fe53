// The lens's meridional section as DXF for the maker's CAD: millimetres, true scale, the
// optical axis along X, the left vertex at (0, 0) and the right one at (thickness, 0).
#pragma once

#include "surface/sag.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct DxfLens {
    double lensSize = 0;   // mm
    double thickness = 0;  // mm
    int lensForm = 0;      // 0 両凸, 1 平凸 (the right side a plane), 2 メニスカス, 3 両凹
    SurfaceShape left;
    std::optional<SurfaceShape> right;  // none for 平凸
    double leftRadius = 0;              // R as entered, for the texts
    double rightRadius = 0;
};

class DxfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the section: layer PROFILE one polyline per side through both halves (points at most
// 0.01 mm apart, the vertex and both rim points among them), EDGE the edges between the rims,
// AXIS the axis (dashed), DIM the lens size, thickness and radii as texts. ASCII DXF (R2000),
// written whole or not at all; DxfError when it cannot be.
void WriteLensDxf(const std::string& path, const DxfLens& lens);

// The heights of a side's polyline: −h … h, evenly at most 0.01 mm apart, 0 and ±h exact.
std::vector<double> DxfHeights(double h);
