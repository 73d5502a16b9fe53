// The lens on the drawing screen, judged once for every sheet and panel of it.
#include "judge/drawnlens.h"

#include "judge/lensinput.h"

LensDrawing DrawLens(const DrawnLens& drawn, double toolRadius)
{
    LensDrawing d;
    d.drawn = drawn;
    d.left = std::make_unique<SagProfile>();
    d.right = std::make_unique<SagProfile>();
    try {
        d.drawn.job = ReadLensJob(drawn.texts);
        d.readable = true;
        d.judgement = JudgeLens(drawn.texts, {toolRadius, true}, *d.left, *d.right);
    } catch (const InputError& e) {
        // A sheet before any road (no form, no radius yet) has no lens to judge.
        d.problem = e.what();
    } catch (const LensJobError& e) {
        d.problem = e.what();
    }
    if (d.judgement) {
        d.panelLines = VerdictLines(*d.judgement);
        for (const Remedy& r : d.judgement->remedies)
            d.panelLines.push_back(r.none ? r.text : "改善案：" + r.text);
        if (!d.judgement->report) {
            // Where the program's road stops: the check's last message, else a finish.
            for (const JudgedReason& r : d.judgement->reasons)
                if (IsRefusal(r.key) && d.problem.empty())
                    d.problem = r.text;
        }
    }
    d.isoCheck = CheckDrawnIso(d);
    return d;
}

IsoCheck CheckDrawnIso(const LensDrawing& d)
{
    const LensJudgement* judgement = d.judgement ? &*d.judgement : nullptr;
    return CheckJudgedIso(d.drawn.texts, judgement, d.problem.empty() ? "レンズが読めません" : d.problem, *d.left, *d.right);
}

std::optional<IsoSheetInput> DrawnIsoSheet(const LensDrawing& d, const std::string& source, const std::string& date)
{
    if (!d.judgement || !d.judgement->report)
        return std::nullopt;
    return LensIsoSheet(d.drawn.texts, d.drawn.job, *d.judgement->report, *d.left, *d.right, &*d.judgement, source, date);
}
