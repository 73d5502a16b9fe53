// What the ISO drawing says of a lens, as its input and as text built once for the sheet and the
// DXF: the three-field table (left side | material | right side) and each aspheric side's
// ISO 10110-12 block.
#pragma once

#include "lens/isocodes.h"
#include "lens/lensspec.h"
#include "surface/movecount.h"
#include "surface/prescription.h"
#include "surface/sagtable.h"

#include <cmath>
#include <functional>

#include <array>
#include <optional>
#include <string>
#include <vector>

// One side as the sheet describes it.
struct IsoSideInput {
    bool present = true;     // false: the flat right side of a 平凸 lens (drawn as a plane)
    bool aspheric = false;
    SurfacePrescription prescription;
    const SagProfile* profile = nullptr;  // the walk's profile; none: the vertex only
    std::vector<SagRow> sagRows;          // at the default step, for an aspheric side
    double sagStep = 0;
    double bestFitRadius = NAN;           // through the vertex and the rim of the side's Øe
    double effectiveDiameter = NAN;       // the side's Øe (mm)
    int pv = 0;                           // the aspheric side's form tolerance PV ± (µm); 0: none
    int designSurface = 0;                // the surface in the design it came from; 0: typed by hand
    double outward = 1;                   // +1 where the side bulges out (CX), −1 hollow (CC)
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
    bool imported = false;                // from a design file: light runs from its surface 1 onward
    bool reversed = false;                // turned round against the design file
    // The width in mm of a text at a height in mm; none estimates it.
    std::function<double(const std::string& text, double height)> measure;
};

// The sag as Siravox evaluates it, as the ISO 10110-12 block states it.
inline constexpr const char* IsoEquationText = "z(h) = (h²/R) / (1 + √(1 − (1 + K)·h²/R²)) + Σ A_i·h^i";
// A sag-table row as printed: the height at the step's decimals, z to 0.000001 mm, Δ to 0.001 µm.
std::array<std::string, 3> IsoSagRowTexts(const SagRow& row, int heightDecimals);

// The radius as the table shows it, CX or CC after it as ISO 10110 writes it (outward: +1 convex,
// −1 concave): "30 CX", "ASPH 80 CC", "∞（平面）".
std::string IsoRadiusText(const SurfacePrescription& p, bool aspheric, double outward = 0);
// A coefficient as the value it stands for, a_i = 10^−E × A: "A4 = -2.1E-6".
std::string IsoCoefficientText(const SurfacePrescription& p, size_t i);

struct IsoTableRow {
    std::string label;  // "R", "面形状", "nd", …
    std::string value;  // empty: nothing specified
    bool code = false;  // an ISO code, which says by itself what it is (3/…): a list needs no label
};

struct IsoTableField {
    std::string head;  // "左面（面 1）", "材料", "右面（面 2）"
    std::vector<IsoTableRow> rows;
};

std::array<IsoTableField, 3> IsoTable(const IsoSheetInput& in);

struct IsoAsphereBlock {
    std::string heading;             // "左面（面 1）　非球面（ISO 10110-12）"
    std::vector<std::string> lines;  // the equation, its convention, R and K, the coefficients, the best-fit sphere
    std::vector<std::array<std::string, 3>> rows;  // h, z, Δ (µm) at the sag table's step
};
inline constexpr std::array<const char*, 3> IsoSagTableHeads{"h", "z", "Δ (µm)"};

// The block of an aspheric side; none for a spherical or absent one. `head` names the side.
std::optional<IsoAsphereBlock> IsoAsphere(const IsoSideInput& side, const std::string& head);
