// Publishing a finished surface to the main, results and drawing screens.
#include "screens/surface/surfaceanalysis.h"

#include "platform/ui/widgets.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "screens/lens/tmainfrm.h"
#include "surface/analysis.h"
#include "screens/surface/tkentou_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QLabel>

// Fills one side's summary labels on the main screen; each ternary picks the left or right label,
// and the term arrays are written from index 1 through 20, so index 0 is never touched.
void PublishPrescription(Side side, const SurfacePrescription& p)
{
    TMainFrm& m = *MainFrm;
    const bool left = side == Side::Left;
    (left ? m.Lb_LeftRadius : m.Lb_RightRadius)->setText(generalText(p.Radius));
    (left ? m.Lb_LeftK : m.Lb_RightK)->setText(generalText(p.K));
    for (size_t i = 1; i <= 20; ++i) {
        (left ? m.Lb_LeftA : m.Lb_RightA)[i]->setText(generalText(p.A[i]));
        (left ? m.Lb_LeftE : m.Lb_RightE)[i]->setText(generalText(p.E[i]));
    }
}

void AnalyseSurface()
{
    TMainFrm& m = *MainFrm;
    // An AnalysisSide of 1 selects the left screen's prescription, profile and series; any other
    // value selects the right's.
    const int32_t side = m.analysis.AnalysisSide;
    const SurfacePrescription& p = side == 1 ? Left_Frm->prescription : Right_Frm->prescription;
    AnalysisInput input;
    input.side = side;
    input.radius = p.Radius;
    input.K = p.K;
    input.coefficients = m.activeCoefficients;
    input.lensSize = m.lensSpec.LensSize;
    input.lensForm = m.lensSpec.LensForm;
    input.thickness = m.lensSpec.Thickness;

    // The overloaded AnalyseSurface does the computing; this wrapper only gathers its input from
    // the main screen's lens spec and the chosen side's prescription, then spreads the RunResult
    // to the screens.
    const RunResult run = AnalyseSurface(m.analysis, input, side == 1 ? m.LeftProfile : m.RightProfile,
                                         side == 1 ? m.LeftSeries : m.RightSeries);
    // The band counts are kept on the main screen first, and ShowBandCounts then reads that stored
    // copy.
    m.bandMoveCounts = run.bands;
    Kentou_Frm->ShowInflection(side, run.inflectionFound, run.inflectionHeight);
    Kentou_Frm->ShowBandCounts(side, m.bandMoveCounts);
    if (side == 1) {
        m.Lb_KakudoLeft->setText(generalText(run.finalAngleShown));
        Zumen_Frm->LeftFinalAngle = run.finalAngleShown;
        // The drawing screen's inflection flag is read from m.analysis, not from
        // run.inflectionFound.
        Zumen_Frm->LeftInflection = m.analysis.InflectionFound;
    } else {
        m.Lb_KakudoRight->setText(generalText(run.finalAngleShown));
        Zumen_Frm->RightFinalAngle = run.finalAngleShown;
        Zumen_Frm->RightInflection = m.analysis.InflectionFound;
    }
    // The graph is redrawn only when its screen exists and is visible.
    if (Graph_Frm && Graph_Frm->isVisible())
        Graph_Frm->Redraw();
}
