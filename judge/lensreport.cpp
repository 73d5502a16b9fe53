// One lens judged: read from its file, analysed as the screens would, reported as JSON.
#include "judge/lensreport.h"

#include "platform/json.h"
#include "platform/numbers.h"

#include <cmath>
#include <string>

namespace {

// Every number in this file is printed through JsonNumber, which by the header's rule writes the
// shortest text that reads back the same, and null for a value that is not a number.
const auto real = JsonNumber;

std::string side(const SideReport& s)
{
    // Figures as shown print as their decimal (1.501, not 1.5010000000000001); exact values exactly.
    std::string out = "{\"rim_sag\": " + real(s.rimSag) + ", \"edge_sag\": " + real(ShownStep(s.edgeSag, 4)) +
                      ", \"end_sag\": " + real(s.endSag) + ", \"final_angle\": " + real(s.finalAngle) +
                      ", \"final_angle_shown\": " + real(ShownStep(s.finalAngleShown, 1)) +
                      ", \"inflection\": " + (s.inflection ? "true" : "false") +
                      ", \"inflection_height\": " + (s.inflection ? real(ShownStep(s.inflectionHeight, 1)) : "null") +
                      ", \"band_moves\": [";
    // Band moves print as integers through std::to_string, with ", " only before the second and
    // later entries, so an empty list gives [].
    for (size_t k = 0; k < s.bandMoves.size(); ++k)
        out += (k ? ", " : "") + std::to_string(s.bandMoves[k]);
    // The maker's figures as the screens and sheets show them (ρ 80.00, not 79.99999999999994).
    auto shown = [](double v, int decimals) { return std::isfinite(v) ? StrToFloat(FormatFixed(v, decimals)) : v; };
    // shown rounds through fixed text and back: 79.99999999999994 with 2 decimals becomes "80.00"
    // and then 80. A NaN or infinity skips the round trip and reaches real unchanged, which prints
    // it as null.
    const SideFigures& f = s.figures;
    // The BFS radius keeps LengthDecimals places; each of the other figures keeps the fixed count
    // passed with it.
    return out + "], \"moves\": " + std::to_string(s.moves) +
           ", \"local_radius_min\": " + real(shown(f.localRadiusMin, 2)) +
           ", \"local_radius_height\": " + real(shown(f.localRadiusHeight, 1)) +
           ", \"bfs_radius\": " + real(shown(f.bfsRadius, LengthDecimals)) +
           ", \"departure_pv\": " + real(shown(f.departurePv, 3)) +
           ", \"departure_slope_max\": " + real(shown(f.departureSlopeMax, 3)) + "}";
}

std::string reasonsJson(const std::vector<JudgedReason>& reasons)
{
    // Each reason becomes an object of its key's name and its text, in the order given. An empty
    // list gives an empty JSON array.
    std::vector<std::string> items;
    for (const JudgedReason& r : reasons)
        items.push_back("{\"key\": " + JsonString(ReasonKey(r.key)) + ", \"text\": " + JsonString(r.text) + "}");
    return JsonArray(items);
}

} // namespace

std::string JudgementMembersJson(const LensJudgement& j)
{
    std::vector<std::string> remedies;
    // Each remedy's changes become one JSON object, with the first of each pair as the member name
    // and the second as its value, in order. A remedy with no changes gets {}.
    for (const Remedy& r : j.remedies) {
        std::string changes = "{";
        for (size_t i = 0; i < r.changes.size(); ++i)
            changes += (i ? ", " : "") + JsonString(r.changes[i].first) + ": " + JsonString(r.changes[i].second);
        remedies.push_back("{\"reason\": " + JsonString(ReasonKey(r.reason)) + ", \"changes\": " + changes +
                           "}, \"text\": " + JsonString(r.text) + "}");
    }
    return "\"verdict\": \"" + std::string(VerdictKey(j.verdict)) + "\", \"reasons\": " + reasonsJson(j.reasons) +
           ", \"remarks\": " + reasonsJson(j.remarks) + ", \"remedies\": " + JsonArray(remedies);
}

std::string ThinnestJson(const LensJudgement& j)
{
    // Without a thinnest point, the whole member is JSON null, not an object with null members.
    if (!j.thinnest)
        return "null";
    // Truncated thicknesses and grid heights as their decimals: 3.0553 and 0.482.
    return "{\"thickness\": " + JsonNumber(ShownStep(*j.thinnest, 4)) + ", \"height\": " +
           JsonNumber(ShownStep(j.thinnestHeight, 4)) + "}";
}

std::string ReportJson(const LensReport& r, double toolRadius, const LensJudgement* judgement)
{
    // These names are indexed by a SheetNote's integer value, so this list must keep the order of
    // that enumeration.
    static const char* const noteNames[] = {"edge_thickness", "left_inflection", "left_final_angle",
                                            "right_inflection", "right_final_angle"};
    std::string out = "{\n  \"left\": " + side(r.left) + ",\n  \"right\": " + (r.right ? side(*r.right) : "null") +
                      ",\n  \"edge_thickness\": " + real(ShownStep(r.edgeThickness, 4)) + ",\n  \"notes\": [";
    std::vector<std::string> notes;
    for (const SheetNote note : r.notes)
        notes.push_back(noteNames[static_cast<int>(note)]);
    // With the default NaN tool radius, the < comparison in BelowToolRadius is false, so no tool
    // radius note appears. The same holds for a side whose smallest radius is NaN.
    if (BelowToolRadius(r.left.figures, toolRadius))
        notes.push_back("left_tool_radius");
    if (r.right && BelowToolRadius(r.right->figures, toolRadius))
        notes.push_back("right_tool_radius");
    for (size_t i = 0; i < notes.size(); ++i)
        out += std::string(i ? ", " : "") + "\"" + notes[i] + "\"";
    out += "]";
    // Without a judgement, the object closes after the notes. With one, thinnest and the
    // judgement's members follow inside the same object.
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
        out.judgement = JudgeLens(out.lens, {toolRadius, true}, left, right);
        // judged is set before the refusal check, so a refused lens comes back with judged true,
        // ok false and the refusal text in error.
        out.judged = true;
        // What the program refuses is refused here too, where its road stops: at the check, whose
        // last failed rule stays on view, else at the left finish before the right one.
        for (const JudgedReason& reason : out.judgement.reasons)
            if (IsRefusal(reason.key) && !InfoOf(reason.key).side)
                out.error = reason.text;
        // The first loop keeps the last refusal not tied to a side, because each one overwrites
        // error. Only when there is none does this loop take the earliest side refusal in the
        // list.
        for (const JudgedReason& reason : out.judgement.reasons)
            if (out.error.empty() && IsRefusal(reason.key) && InfoOf(reason.key).side)
                out.error = reason.text;
        if (!out.error.empty())
            return out;
        // The judgement's own walks: the lens is not walked again.
        if (!out.judgement.report)
            throw LensJobError("解析できません");
        // The judgement's own report is copied, so result and the JSON describe the walks the
        // judgement made.
        out.result = *out.judgement.report;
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
