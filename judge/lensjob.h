// One lens analysed as a user finishing the left screen, then the right one, would have it.
#pragma once

#include "drawing/notes.h"
#include "lens/lensform.h"
#include "surface/analysis.h"
#include "surface/prescription.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct LensJob {
    double lensSize = 0;   // outer diameter (mm)
    LensForm lensForm = LensForm::Biconvex;
    double thickness = 0;  // centre thickness (mm)
    SurfacePrescription left;
    std::optional<SurfacePrescription> right;  // not used for 平凸
    // Each side's effective diameter Øe (mm), to which its best-fit sphere runs; none: the lens size.
    double leftEffective = NAN;
    double rightEffective = NAN;
};

struct SideReport {
    double rimSag = 0;           // untruncated (mm)
    double edgeSag = 0;          // truncated to 0.0001 (mm)
    double endSag = 0;           // sag of the last sample (mm)
    double finalAngle = 0;       // degrees, untruncated
    double finalAngleShown = 0;  // truncated to 0.1
    bool inflection = false;
    double inflectionHeight = 0; // as shown: truncated to 0.1 (mm)
    double inflectionY = NAN;    // the sample's own height (mm), for what a change of size must stay below
    BandMoveCounts bandMoves{};
    int32_t moves = 0;
    SideFigures figures;         // local radius and departure from the best-fit sphere
};

struct LensReport {
    SideReport left;
    std::optional<SideReport> right;  // none for 平凸
    double edgeThickness = 0;         // mm
    std::vector<SheetNote> notes;
};

// The surface as the walk evaluates it: c = 1/R, K and a_i = 10^(−E_i) × A_i.
SurfaceShape ShapeOf(const SurfacePrescription& surface);
// The surface with its rim sag truncated as shown.
SurfacePrescription PrescriptionOf(const SurfacePrescription& surface, double edgeSag);

// A lens the screens would refuse; the message is the screens' own (UTF-8, one line).
class LensJobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A surface its finish refuses (a rim sag below 0, or none): side 1 left, 2 right.
class FinishError : public LensJobError {
public:
    FinishError(const std::string& message, int side) : LensJobError(message), m_side(side) {}
    int side() const { return m_side; }

private:
    int m_side;
};

// The message a surface's finish refuses it with (side 1 left, 2 right), or none: its rim sag
// below 0, or none.
std::optional<std::string> FinishRefusal(const SurfacePrescription& surface, int side, const LensJob& job);

// The thickness of the real lens at its rim h = lensSize / 2, each side's A1 included (the walk
// leaves A1 out of the edge thickness); untruncated (mm).
double RimThickness(const LensJob& job);

// The lens check's range rules for the lens size and thickness, the finish of the
// left surface, then of the right (skipped for 平凸), then the sheet's notes.
// With series, each side's walk is also recorded for the analysis graphs.
// With a watch, whatever else is to be learnt rides on the walks.
LensReport AnalyseLens(const LensJob& job, SagProfile& leftProfile, SagProfile& rightProfile,
                       SideSeries* leftSeries = nullptr, SideSeries* rightSeries = nullptr, WalkWatch* watch = nullptr);
// The report's edge thickness and notes for the job's centre thickness: a change of thickness
// moves no sag, so its walks stay as they were.
void SetCentreThickness(LensReport& report, const LensJob& job);
