// The analysis walk of one surface: inflection point, final angle, end sags, edge thickness, moves.
#pragma once

#include "surface/movecount.h"
#include "lens/lensform.h"
#include "surface/sag.h"

#include <array>
#include <cmath>
#include <cstdint>

// Radians to degrees as the sheet has always printed them: 180 / 3.14159, not 180 / π.
inline constexpr double DegreesPerRadian = 57.295827908797776;

// Owned by the main screen; all zero at start.
struct AnalysisState {
    int32_t AnalysisSide = 0;     // 1 left, 2 right
    int32_t InflectionFound = 0;  // 1 once the current run has found an inflection point
    double FinalAngle = 0;        // slope angle of the last sample (degrees)
    double LeftEndZ = 0;          // sag of the last sample of the latest left run (mm)
    double RightEndZ = 0;         // likewise right; 0 after a left run of a plano-convex lens
    double EdgeThickness = 0;     // truncated toward zero to 0.0001 (mm)
};

// What one run leaves besides the state: the results screen and the drawing read these.
// What a maker checks besides the walk's own results: the smallest local radius of curvature
// where the side is locally concave, on the samples up to the rim h; the departure D = Z − S from
// the best-fit sphere S through the vertex and the rim of the side's Øe, on the samples within it.
struct SideFigures {
    double localRadiusMin = NAN;     // mm; no number when no sample is locally concave
    double localRadiusHeight = NAN;  // its Y (the first on a tie)
    double bfsRadius = NAN;          // mm; no number when the sag at the rim is 0 (or none)
    double departurePv = NAN;        // max D − min D (µm)
    double departureSlopeMax = NAN;  // max |Z′ − S′| (µm/mm); no number where S′ is not finite
};

// Whether a side's smallest local radius is below the tool radius (mm; never without either).
inline bool BelowToolRadius(const SideFigures& figures, double toolRadius)
{
    return figures.localRadiusMin < toolRadius;
}

// The best-fit sphere's radius from the sag at the rim h: (h² + Z²) / 2Z; no number for Z = 0.
double BestFitRadius(double h, double rimSag);
// Its sag at Y: S = Y² / (R (1 + √(1 − Y²/R²))); 0 for no radius.
double BestFitSag(double R, double Y);

struct RunResult {
    SideFigures figures;
    bool inflectionFound = false;
    double inflectionHeight = 0;    // Y of the first sample whose angle did not increase (mm)
    double finalAngleShown = 0;     // FinalAngle truncated toward zero to 0.1 (degrees)
    double lastY = 0;               // height of the last sample (mm)
    double endZ = 0;                // its sag (mm)
    int32_t moves = 0;
    BandMoveCounts bands{};
};

// One sample of the walk kept for the analysis graphs.
struct SeriesPoint {
    double Y = 0;      // radial height (mm)
    double Z = 0;      // sag (mm); may be no number beyond the conic's reach
    double angle = 0;  // slope angle (degrees)
    double rho = NAN;        // local radius of curvature (mm) where locally concave, else no number
    double departure = NAN;  // D from the best-fit sphere (µm)
};

// The slope from which the sheet notes a side's final angle (degrees).
inline constexpr double SlopeLimitDegrees = 60.0;

// A side's walk, decimated for drawing: the samples at a fixed stride, chosen so that the side
// holds at most MaxPoints points, plus the inflection sample, the first sample at the slope
// limit and the last sample exactly.
struct SideSeries {
    static constexpr int32_t MaxPoints = 2000;
    // Sized once: a run allocates nothing.
    std::array<SeriesPoint, MaxPoints> points{};
    int32_t count = 0;
    int32_t stride = 1;           // samples between two kept ones
    bool analysed = false;        // false until a run has filled it (and after clearing)
    double lensSize = 0;          // of the run (mm)
    bool inflection = false;
    SeriesPoint inflectionPoint;  // the first sample whose angle did not increase
    bool reachesLimit = false;
    SeriesPoint limitPoint;       // the first sample whose angle is SlopeLimitDegrees or more
    double finalAngle = 0;        // of the last sample, untruncated (degrees)
    double endZ = 0;              // sag of the last sample (mm)
    BandMoveCounts bands{};
    SideFigures figures;          // of the whole run

    void clear() { analysed = false; count = 0; inflection = false; reachesLimit = false; }
};

// The stride that keeps a walk of this lens within the series (the inflection and last
// samples come on top of the strided ones).
int32_t SeriesStride(double lensSize);

struct AnalysisInput {
    int32_t side = 1;        // AnalysisSide
    double radius = 0;       // of the surface being analysed (mm)
    double K = 0;
    ActiveCoefficients coefficients;
    double lensSize = 0;     // outer diameter (mm)
    LensForm lensForm = LensForm::Biconvex;  // as the main screen holds it; maybe none of the four
    double thickness = 0;    // centre thickness (mm)
    // The side's effective diameter Øe (mm): the best-fit sphere runs through the vertex and its
    // rim, and the departures range over 0 … Øe/2. None, or one beyond the lens: the lens size.
    double effectiveDiameter = NAN;
};
// The height the best-fit sphere is taken to: Øe/2, or the rim h where there is none.
double BestFitHeight(const AnalysisInput& input);

// Whether a sample of this slope has an angle of SlopeLimitDegrees or more, as the walk decides.
bool ReachesSlopeLimit(double slope);

// The axial thickness from the centre thickness and both sides' sags (positive depths from each
// vertex), with the signs of the lens form; not a number for a form that is none of the four.
double FormThickness(LensForm form, double thickness, double zLeft, double zRight);

// Edge thickness from the two end sags (positive depths from each vertex), by lens form;
// a lens form that is none of the four leaves the thickness as it was. Truncated by TruncThickness.
void ComputeEdgeThickness(AnalysisState& state, LensForm form, double thickness, double zL, double zR);

// The whole run: walks Y = i × 0.0001 from the first sample to the first height beyond
// the rim, counts moves into bands and the side's profile (emptied first), and updates
// the state as the finish of a surface screen expects.
RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile);
// The same, recording the side's series for the graphs.
RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile, SideSeries& series);

// Told of every block of samples a walk evaluates, in order from the first sample, the block that
// holds the first sample beyond the rim included: whatever else is to be learnt of the samples
// rides on the walk instead of evaluating the surface again. Y[k] is sample first + k, of height
// (first + k) × 0.0001.
class WalkWatch {
public:
    virtual ~WalkWatch() = default;
    virtual void samples(const AnalysisInput& input, int64_t first, const double (&Y)[FastEvaluator::Block],
                         const double (&Z)[FastEvaluator::Block], const double (&slope)[FastEvaluator::Block],
                         const double (&second)[FastEvaluator::Block]) = 0;
};
// The walk with a watch, and the series where given.
RunResult AnalyseSurface(AnalysisState& state, const AnalysisInput& input, SagProfile& profile, SideSeries* series,
                         WalkWatch* watch);

// The same run one sample at a time, every angle worked out: the fast walk before it took
// samples a block at a time; for tests and benchmarks.
RunResult AnalyseSurfaceScalar(AnalysisState& state, const AnalysisInput& input, SagProfile& profile);

// The same run with every power by a general power function: the reference for tests and benchmarks.
RunResult AnalyseSurfaceLiteral(AnalysisState& state, const AnalysisInput& input, SagProfile& profile);
