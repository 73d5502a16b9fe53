// The sag table a maker checks a surface against: sag, slope angle and departure from the
// best-fit sphere at round heights, computed at those heights from the walk's formulas.
#pragma once

#include "surface/sag.h"

#include <string>
#include <vector>

struct SagRow {
    double Y = 0;            // mm
    double Z = 0;            // mm
    double slopeDegrees = 0; // true degrees: atan(Z′) × 180/π
    double departure = 0;    // µm
};

// The smallest of 0.5, 1, 2 and 5 mm that gives at most 30 rows up to the rim h.
double DefaultSagStep(double h);
// Rows at Y = 0, S, 2S, … below h (a multiple within 1e-9 mm of h is h) and a last row at h.
std::vector<SagRow> SagTableRows(const SurfaceShape& shape, double h, double step);

// A side of the table: "left" or "right" and its rows.
struct SagSide {
    std::string side;
    std::vector<SagRow> rows;
};
// The CSV: UTF-8 with BOM, CRLF, header side,Y_mm,Z_mm,slope_deg,departure_um.
std::string SagTableCsv(const std::vector<SagSide>& sides);

#include "surface/analysis.h"
#include "surface/prescription.h"

#include <array>

// One side of the sag table's document: its prescription as the sheet prints it, its figures
// and its rows.
struct SagTableSide {
    bool left = true;
    SurfacePrescription prescription;
    SideFigures figures;
    std::vector<SagRow> rows;
};

// What the PDF shows: the title block's customer and glass, the lens size, then each side.
struct SagTableDocument {
    std::array<std::string, 3> customer;  // 社名, 担当, TEL
    std::array<std::string, 4> glass;     // maker, name, nd, vd
    double lensSize = 0;
    double step = 0;
    std::vector<SagTableSide> sides;
};

// The CSV of the document's sides.
std::string SagTableCsv(const SagTableDocument& document);
