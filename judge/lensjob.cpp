// One lens analysed as the screens would.
#include "judge/lensjob.h"

#include "platform/numbers.h"
#include "lens/speccheck.h"
#include "surface/prescription.h"
#include "surface/sagtable.h"

namespace {

// Validates the job before any walk. A form that IsLensForm rejects stops it first. Then the lens
// check's range rules run on a spec that holds only LensSize and Thickness, so any failure
// reported for another field is ignored, and only a LensSize or Thickness failure is thrown.
void checkRanges(const LensJob& job)
{
    if (!IsLensForm(job.lensForm))
        throw LensJobError("LensForm は 0 から 3 の整数です");
    LensSpec spec;
    spec.LensSize = job.lensSize;
    spec.Thickness = job.thickness;
    const char* last = nullptr;  // the screen leaves the last failure on view
    for (const RangeRule* rule : CheckRanges(spec))
        if (rule->field == SpecField::LensSize || rule->field == SpecField::Thickness)
            last = rule->message;
    if (last)
        throw LensJobError(last);
}

std::string refusalText(int side)
{
    // Side 1 gives the left prefix; any other value, not only 2, gives the right one.
    return std::string(side == 1 ? "左側: " : "右側: ") + "　     Sag量は０以上になるようにして下さい";
}

// Refuses the side before walking when its rim sag at the lens size is not acceptable. Otherwise
// it walks the effective coefficients with that side's Øe. The caller's state is shared, so the
// right side's walk sees what the left one left in it, and finalAngle is read from that state
// afterwards.
SideReport finish(const SurfacePrescription& surface, int32_t side, const LensJob& job, AnalysisState& state,
                  SagProfile& profile, SideSeries* series, WalkWatch* watch)
{
    SurfacePrescription p = surface;
    SideReport report;
    // The surface is copied so that the EdgeSag this call leaves on it can be read back without
    // touching the caller's prescription.
    report.rimSag = ComputeEdgeSag(p, job.lensSize);
    report.edgeSag = p.EdgeSag;
    if (!RimSagAcceptable(report.rimSag))
        throw FinishError(refusalText(side), side);

    AnalysisInput input;
    input.side = side;
    input.radius = p.Radius;
    input.K = p.K;
    for (int i = 1; i <= 20; ++i)
        input.coefficients.a(i) = p.effective(i);
    input.lensSize = job.lensSize;
    input.lensForm = job.lensForm;
    input.thickness = job.thickness;
    input.effectiveDiameter = side == 1 ? job.leftEffective : job.rightEffective;
    const RunResult run = AnalyseSurface(state, input, profile, series, watch);
    report.endSag = run.endZ;
    report.finalAngle = state.FinalAngle;
    report.finalAngleShown = run.finalAngleShown;
    report.inflection = run.inflectionFound;
    // The shown height is truncated to one decimal (3.47 → 3.4). inflectionY keeps the raw height
    // and stays NaN when no inflection is found.
    report.inflectionHeight = TruncStep(run.inflectionHeight, 1);
    if (run.inflectionFound)
        report.inflectionY = run.inflectionHeight;
    report.bandMoves = run.bands;
    report.moves = run.moves;
    report.figures = run.figures;
    return report;
}

} // namespace

// Applies the same rim-sag test as finish, but without a walk or state, so a caller can learn of a
// refusal cheaply.
std::optional<std::string> FinishRefusal(const SurfacePrescription& surface, int side, const LensJob& job)
{
    SurfacePrescription p = surface;
    if (RimSagAcceptable(ComputeEdgeSag(p, job.lensSize)))
        return std::nullopt;
    return refusalText(side);
}

// Evaluates each side's sag at h = lensSize / 2 straight from its shape (size 20 → h 10), not from
// a walk.
double RimThickness(const LensJob& job)
{
    const double h = job.lensSize * 0.5;
    auto sag = [h](const SurfacePrescription& s) {
        const SurfaceShape shape = ShapeOf(s);
        return SurfaceSample(shape, FastEvaluator(shape), h).Z;
    };
    // The right sag counts only for a non-plano-convex job that has a right surface; otherwise it
    // is 0.
    const bool right = job.lensForm != LensForm::PlanoConvex && job.right;
    return FormThickness(job.lensForm, job.thickness, sag(job.left), right ? sag(*job.right) : 0.0);
}

SurfacePrescription PrescriptionOf(const SurfacePrescription& surface, double edgeSag)
{
    SurfacePrescription p = surface;
    p.EdgeSag = edgeSag;
    return p;
}

SurfaceShape ShapeOf(const SurfacePrescription& surface)
{
    SurfaceShape shape;
    shape.c = 1.0 / surface.Radius;
    shape.K = surface.K;
    for (int i = 1; i <= 20; ++i)
        shape.coefficients.a(i) = surface.effective(i);
    return shape;
}

// The order matters. A missing right surface is refused before any walk, and a left FinishError
// stops the run before the right side is walked. Both finishes share one AnalysisState.
LensReport AnalyseLens(const LensJob& job, SagProfile& leftProfile, SagProfile& rightProfile, SideSeries* leftSeries,
                       SideSeries* rightSeries, WalkWatch* watch)
{
    checkRanges(job);
    const bool planoConvex = job.lensForm == LensForm::PlanoConvex;
    if (!planoConvex && !job.right)
        throw LensJobError("Right がありません（平凸以外は右側の面も必要です）");

    AnalysisState state;
    LensReport report;
    report.left = finish(job.left, 1, job, state, leftProfile, leftSeries, watch);
    if (!planoConvex)
        report.right = finish(*job.right, 2, job, state, rightProfile, rightSeries, watch);
    SetCentreThickness(report, job);
    return report;
}

// A fresh state is seeded with the report's current edge thickness. The thickness is recomputed
// from the stored end sags, and the notes are rebuilt. A missing right side counts as no
// inflection and a 0° angle.
void SetCentreThickness(LensReport& report, const LensJob& job)
{
    // As the last finish leaves it: from the end sags, the right one 0 for 平凸.
    AnalysisState state;
    state.EdgeThickness = report.edgeThickness;
    ComputeEdgeThickness(state, job.lensForm, job.thickness, report.left.endSag, report.right ? report.right->endSag : 0.0);
    report.edgeThickness = state.EdgeThickness;
    const SideReport none;
    const SideReport& right = report.right ? *report.right : none;
    report.notes = SheetNotes(report.edgeThickness, report.left.inflection ? 1 : 0, report.left.finalAngleShown,
                              right.inflection ? 1 : 0, right.finalAngleShown);
}
