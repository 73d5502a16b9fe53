// One lens judged: read from its file, analysed as the screens would, reported as JSON.
#include "judge/lensreport.h"

#include "platform/json.h"
#include "platform/numbers.h"

#include <cmath>
#include <string>

namespace {

double number(const std::optional<FileText>& value, const std::string& name)
{
    if (!value)
        throw InputError(name + " がありません");
    if (value->number)
        return *value->number;
    try {
        return StrToFloat(value->text);
    } catch (const ConversionError&) {
        // Control characters escaped as in JSON: a refusal stays one line.
        const std::string shown = JsonString(value->text);
        throw InputError(name + " 「" + shown.substr(1, shown.size() - 2) + "」は数値ではありません");
    }
}

// The surface screen's fields as its finish reads them: an empty mantissa is 0, every
// other text must convert. Named as the screen labels them: 左面 A5 is Left.A[4].
SurfaceInput surface(const std::optional<LensFileSurface>& side, const std::string& screen)
{
    if (!side)
        throw InputError(screen + "がありません");
    SurfaceInput s;
    s.radius = number(side->radius, screen + " R");
    s.K = number(side->k, screen + " K");
    for (size_t i = 1; i <= 20; ++i) {
        const std::optional<FileText>& a = side->a[i];
        s.A[i] = a && !a->number && a->text.empty() ? 0 : number(a, screen + " A" + std::to_string(i));
        s.E[i] = number(side->e[i], screen + " E" + std::to_string(i));
    }
    return s;
}

} // namespace

LensJob ReadLensJob(const LensFile& lens)
{
    LensJob job;
    job.lensSize = number(lens[SpecField::LensSize], "LensSize");
    if (!lens.lensForm)
        throw InputError("LensForm がありません");
    job.lensForm = *lens.lensForm;
    job.thickness = number(lens[SpecField::Thickness], "Thickness");
    job.left = surface(lens.left, "左面");
    if (job.lensForm != 1)
        job.right = surface(lens.right, "右面");
    return job;
}

namespace {

const auto real = JsonNumber;

std::string side(const SideReport& s)
{
    std::string out = "{\"rim_sag\": " + real(s.rimSag) + ", \"edge_sag\": " + real(s.edgeSag) +
                      ", \"end_sag\": " + real(s.endSag) + ", \"final_angle\": " + real(s.finalAngle) +
                      ", \"final_angle_shown\": " + real(s.finalAngleShown) +
                      ", \"inflection\": " + (s.inflection ? "true" : "false") +
                      ", \"inflection_height\": " + (s.inflection ? real(s.inflectionHeight) : "null") +
                      ", \"band_moves\": [";
    for (size_t k = 0; k < s.bandMoves.size(); ++k)
        out += (k ? ", " : "") + std::to_string(s.bandMoves[k]);
    const SideFigures& f = s.figures;
    return out + "], \"moves\": " + std::to_string(s.moves) + ", \"local_radius_min\": " + real(f.localRadiusMin) +
           ", \"local_radius_height\": " + real(f.localRadiusHeight) + ", \"bfs_radius\": " + real(f.bfsRadius) +
           ", \"departure_pv\": " + real(f.departurePv) + ", \"departure_slope_max\": " + real(f.departureSlopeMax) +
           "}";
}

} // namespace

bool BelowToolRadius(const SideFigures& figures, double toolRadius)
{
    return figures.localRadiusMin < toolRadius;
}

std::string ReportJson(const LensReport& r, double toolRadius, const LensJudgement* judgement)
{
    static const char* const noteNames[] = {"edge_thickness", "left_inflection", "left_final_angle",
                                            "right_inflection", "right_final_angle"};
    std::string out = "{\n  \"left\": " + side(r.left) + ",\n  \"right\": " + (r.right ? side(*r.right) : "null") +
                      ",\n  \"edge_thickness\": " + real(r.edgeThickness) + ",\n  \"notes\": [";
    std::vector<std::string> notes;
    for (const SheetNote note : r.notes)
        notes.push_back(noteNames[static_cast<int>(note)]);
    if (BelowToolRadius(r.left.figures, toolRadius))
        notes.push_back("left_tool_radius");
    if (r.right && BelowToolRadius(r.right->figures, toolRadius))
        notes.push_back("right_tool_radius");
    for (size_t i = 0; i < notes.size(); ++i)
        out += std::string(i ? ", " : "") + "\"" + notes[i] + "\"";
    out += "]";
    if (judgement)
        out += ",\n  \"thinnest\": " + ThinnestJson(*judgement) + ",\n  " + JudgementMembersJson(*judgement);
    return out + "\n}\n";
}

AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right, double toolRadius)
{
    AnalyseOutcome out;
    try {
        out.lens = ParseLensFile(text);
        out.job = ReadLensJob(out.lens);
        out.judgement = JudgeLens(out.lens, {toolRadius, true});
        // What the program refuses is refused here too: the last failed rule stays on view.
        for (const JudgedReason& reason : out.judgement.reasons)
            if (IsRefusal(reason.key))
                out.error = reason.text;
        if (!out.error.empty())
            return out;
        out.result = AnalyseLens(out.job, left, right);
        out.report = ReportJson(out.result, toolRadius, &out.judgement);
        out.ok = true;
    } catch (const InputError& e) {
        out.error = e.what();
    } catch (const LensFileError& e) {
        out.error = e.what();
    } catch (const LensJobError& e) {
        out.error = e.what();
    }
    return out;
}
