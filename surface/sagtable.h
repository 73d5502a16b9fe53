// The sag table a maker checks a surface against: sag, slope angle and departure from the
// best-fit sphere at round heights, computed at those heights from the walk's formulas.
#pragma once

#include "surface/sag.h"

#include <cstddef>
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
// The surface as its rim sag describes it: the first-order term A1 included.
// The best-fit sphere runs through the vertex and the surface at `fit` (Øe/2; 0: the rim h).
std::vector<SagRow> SagTableRows(const SurfaceShape& shape, double h, double step, double fit = 0);
// The radius of the sphere the rows' Δ is measured from: through the vertex and the surface at
// `fit` (Øe/2; 0 or beyond h: the rim h).
double SagTableBestFit(const SurfaceShape& shape, double h, double fit = 0);
// The sag and slope of the whole surface at Y, A1 included (the walk leaves it out).
Sample SurfaceSample(const SurfaceShape& shape, const FastEvaluator& evaluate, double Y);

// More rows a side than anyone reads or a spreadsheet wants.
constexpr size_t MaxSagRows = 10000;
// The rows a step gives up to h, counted without making them (MaxSagRows + 1 for "too many").
size_t SagRowCount(double h, double step);
// The smallest step (two significant digits) that keeps a side within MaxSagRows.
double SmallestSagStep(double h);
// The decimals a height needs to show the step's multiples apart: at least 3 (0.0005 → 4).
int SagStepDecimals(double step);

// A side of the table: "left" or "right" and its rows.
struct SagSide {
    std::string side;
    std::vector<SagRow> rows;
};
// The CSV: UTF-8 with BOM, CRLF, header side,Y_mm,Z_mm,slope_deg,departure_um.
std::string SagTableCsv(const std::vector<SagSide>& sides, int heightDecimals = 3);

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
    std::string source;  // the lens or design file and element; empty: none named
};

// The CSV of the document's sides.
std::string SagTableCsv(const SagTableDocument& document);
