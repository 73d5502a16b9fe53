// The ISO 10110 element drawing as a list of paper items in millimetres: the section to scale
// with its dimensions, the three-field table, each aspheric side's ISO 10110-12 block, the
// notes, the verdict box and the title block, on A4 or A3 landscape.
#pragma once

#include "lens/isocodes.h"
#include "lens/lensspec.h"
#include "surface/movecount.h"
#include "surface/prescription.h"
#include "surface/sagtable.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct PaperPoint {
    double x = 0, y = 0;  // mm from the page's top-left corner, y downward
};

struct PaperItem {
    enum class Kind {
        Line,     // points[0] to points[1]
        Path,     // an open polyline through the points
        Polygon,  // closed; filled black when filled, else outlined
        Text,     // at points[0]: the baseline's left end, its centre or its right end by anchor
    };
    enum class Anchor { Left, Centre, Right };
    Kind kind = Kind::Line;
    std::vector<PaperPoint> points;
    double width = 0.25;   // line width (mm)
    bool thin = false;     // a dimension, hatch or centre line
    bool chain = false;    // the axis: long dash, dot
    bool filled = false;
    std::string text;      // UTF-8
    double height = 2.5;   // text height (mm)
    Anchor anchor = Anchor::Left;
    bool vertical = false;  // a text read from bottom to top
};

struct IsoDrawing {
    double width = 297, height = 210;  // mm, landscape
    std::string paper = "A4";
    double scale = 1;                  // paper mm per lens mm
    std::string scaleText = "1:1";
    std::vector<PaperItem> items;
};

// One side as the sheet describes it.
struct IsoSideInput {
    bool present = true;     // false: the flat right side of a 平凸 lens (drawn as a plane)
    bool aspheric = false;
    SurfacePrescription prescription;
    const SagProfile* profile = nullptr;  // the walk's profile; none: the vertex only
    std::vector<SagRow> sagRows;          // at the default step, for an aspheric side
    double sagStep = 0;
    double bestFitRadius = NAN;
};

struct IsoSheetInput {
    LensSpec spec;
    IsoSideInput left;
    IsoSideInput right;
    double edgeThickness = NAN;
    std::array<std::string, 4> glass;     // maker, name, nd, vd; empty where none is given
    std::array<std::string, 3> customer;  // company, contact person, telephone
    IsoCodes codes;                       // the defaults already in
    std::string source;                   // the lens or design file and element
    std::string date;                     // as printed
    std::vector<std::string> verdict;     // the verdict's lines: 判定, reasons, remarks
    // The width in mm of a text at a height in mm; none estimates it.
    std::function<double(const std::string& text, double height)> measure;
};

// The sheet: A4 when the section fits at 1:1 and the blocks fit, else A3 (at a reduced scale
// when the section does not fit at 1:1 there either).
IsoDrawing LayoutIsoSheet(const IsoSheetInput& in);

// The sag as Siravox evaluates it, as the ISO 10110-12 block states it.
inline constexpr const char* IsoEquationText = "z(h) = (h²/R) / (1 + √(1 − (1 + K)·h²/R²)) + Σ A_i·h^i";
// A sag-table row as printed: the height at the step's decimals, z to 0.000001 mm, Δ to 0.001 µm.
std::array<std::string, 3> IsoSagRowTexts(const SagRow& row, int heightDecimals);

// The radius as the table shows it: 平面 for a plane, "ASPH R …" for an aspheric side.
std::string IsoRadiusText(const SurfacePrescription& p, bool aspheric);
// A coefficient as the value it stands for, a_i = 10^−E × A: "A4 = -2.1E-6".
std::string IsoCoefficientText(const SurfacePrescription& p, size_t i);
