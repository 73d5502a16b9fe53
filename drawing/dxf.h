// The lens's meridional section as DXF for the maker's CAD: millimetres, true scale, the
// optical axis along X, the left vertex at (0, 0) and the right one at (thickness, 0).
#pragma once

#include "surface/sag.h"
#include "lens/lensform.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct DxfLens {
    double lensSize = 0;   // mm
    double thickness = 0;  // mm
    LensForm lensForm = LensForm::Biconvex;  // 平凸: the right side a plane
    SurfaceShape left;
    std::optional<SurfaceShape> right;  // none for 平凸
    double leftRadius = 0;              // R as entered, for the texts
    double rightRadius = 0;
    // What makes the section a drawing; a value that is no number is left out.
    double leftEffective = NAN;       // each side's Øe (mm), dimensioned on its side
    double rightEffective = NAN;
    double edgeThickness = NAN;       // the thickness at the rim (mm) as the sheet shows it, for reference
    double sizeTolerance = NAN;       // ± mm after Ø
    double thicknessTolerance = NAN;  // ± mm after the centre thickness
    double leftChamfer = NAN;         // protective chamfer widths (mm), drawn at 45°
    double rightChamfer = NAN;
    std::vector<std::string> table;   // the three-field table and the asphere blocks, a line each (UTF-8)
    std::string source;               // the lens or design file and element; empty: none named
};

class DxfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the section: layer PROFILE one polyline per side through both halves (points at most
// 0.01 mm apart, the vertex and both rim points among them), EDGE the edges between the rims and
// the chamfers, AXIS the axis (dashed), DIM dimension entities (Ø, Øe of each side, the centre
// thickness, the edge thickness for reference), each with its anonymous block of lines, arrows and
// text, TABLE the lens size, thickness and radii and the table's lines as texts. ASCII DXF (R2000),
// text outside ASCII as \U+XXXX in a text style a CAD program draws Japanese with; the dimension
// style as the blocks draw (text height, arrows, decimals); the axis in CENTER; written whole or
// not at all; DxfError when it cannot be.
void WriteLensDxf(const std::string& path, const DxfLens& lens);

// The text as a DXF of code page ANSI_1252 holds it: every character outside ASCII as \U+XXXX, a
// caret as "^ " (a caret alone starts a control code), an ideographic space as two spaces and a
// minus sign as a hyphen (CAD fonts lack both).
std::string DxfText(const std::string& utf8);

// The heights of a side's polyline: −h … h, evenly at most 0.01 mm apart, 0 and ±h exact.
std::vector<double> DxfHeights(double h);
