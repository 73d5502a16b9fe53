// siravox-analyse: the lens to analyse, the JSON report, the profile, the sheet and the glass list.
#include "judge/report.h"

#include "drawing/sheet.h"
#include "glass/catalogue.h"
#include "glass/glassrecord.h"
#include "lens/lensspec.h"
#include "platform/files.h"
#include "platform/numbers.h"


#include <charconv>
#include <cmath>
#include <string>

namespace {

// Uses the field's parsed number when the file gave one, and otherwise converts its text. A
// missing field and a text that does not convert both throw InputError naming the field, for
// example "Thickness がありません".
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
        // JsonString returns the text in quotes. substr drops those two quote characters so only
        // the escaped text sits inside 「」; a newline in the text shows as \n.
        throw InputError(name + " 「" + shown.substr(1, shown.size() - 2) + "」は数値ではありません");
    }
}

// The surface screen's fields as its finish reads them: an empty mantissa is 0, every
// other text must convert. Named as the screen labels them: 左面 A5 is Left.A[4].
SurfaceInput surface(const std::optional<LensFileSurface>& side, const std::string& screen)
{
    // A surface absent from the file is refused before any of its fields is read.
    if (!side)
        throw InputError(screen + "がありません");
    SurfaceInput s;
    s.radius = number(side->radius, screen + " R");
    s.K = number(side->k, screen + " K");
    // Orders 1 through 20 are read; index 0 of the file's a and e arrays and of A and E is never
    // touched here.
    for (size_t i = 1; i <= 20; ++i) {
        const std::optional<FileText>& a = side->a[i];
        // Only a mantissa present as empty text becomes 0. One absent from the file still throws
        // through number, and every exponent E must be present and convert.
        s.A[i] = a && !a->number && a->text.empty() ? 0 : number(a, screen + " A" + std::to_string(i));
        s.E[i] = number(side->e[i], screen + " E" + std::to_string(i));
    }
    return s;
}

} // namespace

LensJob ReadLensJob(const LensFile& lens)
{
    LensJob job;
    // Fields are read in this order, so the error names the first missing or bad one: LensSize,
    // LensForm, Thickness, then the left surface.
    job.lensSize = number(lens[SpecField::LensSize], "LensSize");
    if (!lens.lensForm)
        throw InputError("LensForm がありません");
    job.lensForm = *lens.lensForm;
    job.thickness = number(lens[SpecField::Thickness], "Thickness");
    job.left = surface(lens.left, "左面");
    // LensForm 1 reads no right surface, so job.right stays empty whatever the file holds for it.
    if (job.lensForm != 1)
        job.right = surface(lens.right, "右面");
    return job;
}

// The sheet of the analysed lens, with what the lens file adds for it.
SheetInput LensSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                     const SagProfile& right, double magnification)
{
    SpecTexts fields;
    // Each specification field takes the file's text or, where the file lacks it, the layout's
    // starting text, so ConvertSpec always sees a full set.
    for (size_t i = 0; i < SpecFieldCount; ++i)
        fields.text[i] = lens.spec[i] ? lens.spec[i]->text : SpecLayoutTexts[i];
    SheetInput in;
    in.magnification = magnification;
    try {
        ConvertSpec(fields, in.spec);
    } catch (const ConversionError& e) {
        // A text that will not convert is refused with that text, turning the converter's error
        // into the InputError callers catch.
        throw InputError("「" + e.text() + "」は有効な数値ではありません");
    }
    // The three values the analysis used overwrite the converted ones, so the sheet shows what was
    // analysed.
    in.spec.LensSize = job.lensSize;
    in.spec.Thickness = job.thickness;
    in.spec.LensForm = job.lensForm;

    auto prescription = [](const SurfaceInput& s, double edgeSag) {
        SurfacePrescription p;
        p.Radius = s.radius;
        p.K = s.K;
        p.A = s.A;
        p.E = s.E;
        p.EdgeSag = edgeSag;
        return p;
    };
    in.left = {prescription(job.left, report.left.edgeSag), &left};
    if (job.right)
        in.right = {prescription(*job.right, report.right ? report.right->edgeSag : 0), report.right ? &right : nullptr};
    in.edgeThickness = report.edgeThickness;
    in.leftFinalAngle = report.left.finalAngleShown;
    // Inflection is passed to the sheet as 1 or 0.
    in.leftInflection = report.left.inflection ? 1 : 0;
    if (report.right) {
        in.rightFinalAngle = report.right->finalAngleShown;
        in.rightInflection = report.right->inflection ? 1 : 0;
    }
    for (size_t i = 0; i < in.customer.size(); ++i)
        in.customer[i] = lens.customer[i].value_or(CustomerLayoutTexts[i]);
    for (size_t i = 0; i < in.glass.size(); ++i)
        in.glass[i] = lens.glass[i].value_or(GlassPlaceholder);
    // A catalogue glass named by maker and name brings its nd and vd where the file has none.
    if (lens.glass[0] && lens.glass[1])
        if (const GlassEntry* g = FindGlass(in.glass[0], in.glass[1])) {
            if (!lens.glass[2])
                in.glass[2] = NdText(*g);
            if (!lens.glass[3])
                in.glass[3] = VdText(*g);
        }
    in.maker = MakerDetails();
    return in;
}

SagTableDocument LensSagTable(const LensFile& lens, const LensJob& job, const LensReport& report, double step)
{
    SagTableDocument doc;
    // h is half the lens size: a LensSize of 20 gives h = 10.
    const double h = job.lensSize / 2;
    if (step == 0)
        step = DefaultSagStep(h);
    // These are written as negations so that a NaN step fails both comparisons and is refused.
    // With h = 10, a step of 0.5 passes, while 12 or -1 is refused.
    if (!(step > 0) || !(step <= h))
        throw InputError("サグ表の間隔「" + FloatToStr(step) + "」は 0 より大きく " + FloatToStr(h) + " mm 以下です");
    // Even an allowed step is refused when it yields more rows than MaxSagRows, and the message
    // names the smallest step that stays within the limit.
    if (SagRowCount(h, step) > MaxSagRows)
        throw InputError("サグ表の間隔 " + FloatToStr(step) + " mm では行が多すぎます（片面 " + std::to_string(MaxSagRows) +
                         " 行まで）。このレンズでは " + FloatToStr(SmallestSagStep(h)) + " mm 以上にして下さい");
    doc.lensSize = job.lensSize;
    doc.step = step;
    // Unlike the sheet, missing customer and glass fields stay empty here instead of taking layout
    // text.
    for (size_t i = 0; i < doc.customer.size(); ++i)
        doc.customer[i] = lens.customer[i].value_or("");
    for (size_t i = 0; i < doc.glass.size(); ++i)
        doc.glass[i] = lens.glass[i].value_or("");
    auto side = [&](bool left, const SurfaceInput& s, const SideReport& r) {
        SagTableSide t;
        t.left = left;
        t.prescription.Radius = s.radius;
        t.prescription.K = s.K;
        t.prescription.A = s.A;
        t.prescription.E = s.E;
        t.prescription.EdgeSag = r.edgeSag;
        t.figures = r.figures;
        // Rows are computed anew from the surface shape at heights set by h and the step, while
        // edge sag and figures come from the report.
        t.rows = SagTableRows(ShapeOf(s), h, step);
        doc.sides.push_back(t);
    };
    side(true, job.left, report.left);
    // The right side is tabulated only when both the job and the report have one.
    if (job.right && report.right)
        side(false, *job.right, *report.right);
    return doc;
}

DxfLens LensSection(const LensJob& job)
{
    DxfLens d;
    d.lensSize = job.lensSize;
    d.thickness = job.thickness;
    d.lensForm = job.lensForm;
    d.left = ShapeOf(job.left);
    d.leftRadius = job.left.radius;
    // The section draws a right surface only when the job has one and the form is not 1.
    if (job.right && job.lensForm != 1) {
        d.right = ShapeOf(*job.right);
        d.rightRadius = job.right->radius;
    }
    return d;
}

namespace {

// Seventeen significant digits read back to the same double; JSON has no NaN, so null.
std::string real(double v)
{
    // Infinities are written as null too, not only NaN.
    if (!std::isfinite(v))
        return "null";
    return ShortestText(v);
}

std::string side(const SideReport& s)
{
    // Every figure prints as held, with no rounding to the decimals the screens show.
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
    // A NaN on either side makes the comparison false, so the default NaN tool radius never adds a
    // note.
    return figures.localRadiusMin < toolRadius;
}

std::string ReportJson(const LensReport& r, double toolRadius)
{
    // These names are indexed by a SheetNote's integer value and must keep that enumeration's
    // order.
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
    // This report ends after the notes; it has no thinnest point and no judgement members.
    return out + "]\n}\n";
}

void WriteProfileCsv(const std::string& path, const SagProfile& left, const SagProfile* right)
{
    std::string rows = "side,n,Y,Z\n";
    auto add = [&](const char* name, const SagProfile& profile) {
        // Profile points are numbered from 1 to Count, so an empty profile adds no rows.
        for (int32_t n = 1; n <= profile.Count; ++n)
            rows += std::string(name) + ',' + std::to_string(n) + ',' + real(profile.Y(n)) + ',' + real(profile.Z(n)) + '\n';
    };
    add("left", left);
    if (right)
        add("right", *right);
    // The whole text is built before the one write. A FileError is turned into InputError so
    // callers handle a single type.
    try {
        WriteOutputFile(path, rows);
    } catch (const FileError& e) {
        throw InputError(e.what());
    }
}

namespace {

// The shortest text that reads back to the same double, as the catalogue gives its figures.
std::string shortest(double v)
{
    // std::to_chars without a precision writes the shortest text that round-trips, and 40
    // characters exceed the longest such text for a double.
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}


} // namespace

// The catalogue glasses whose name begins with or contains the text, one JSON object a line.
std::string GlassListJson(const std::string& text)
{
    std::string out = "[";
    const std::vector<const GlassEntry*> found = SearchGlass(text);
    // Each object starts its own line, indented by one space. An empty search gives "[]\n"; one
    // match gives "[\n {…}\n]\n".
    for (size_t i = 0; i < found.size(); ++i) {
        const GlassEntry& g = *found[i];
        out += std::string(i ? ",\n " : "\n ") + "{\"maker\": " + JsonString(g.maker) + ", \"name\": " +
               JsonString(g.name) + ", \"nd\": " + shortest(g.nd) + ", \"vd\": " + shortest(g.vd) + "}";
    }
    return out + (found.empty() ? "]\n" : "\n]\n");
}

AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right)
{
    AnalyseOutcome out;
    try {
        out.lens = ParseLensFile(text);
        out.job = ReadLensJob(out.lens);
        // This analysis has no judgement and passes no tool radius, so the report has no tool
        // radius notes and no judgement members.
        out.result = AnalyseLens(out.job, left, right);
        out.report = ReportJson(out.result);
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
