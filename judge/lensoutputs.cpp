// What is written of an analysed lens besides its judgement: the sheet's input, the sag table,
// the section for the DXF and the profile as CSV.
#include "judge/lensoutputs.h"

#include "glass/catalogue.h"
#include "glass/glassrecord.h"
#include "lens/lensspec.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/numbers.h"

#include <string>

// The sheet of the analysed lens, with what the lens file adds for it.
SheetInput LensSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                     const SagProfile& right, double magnification)
{
    // Each field starts from the file's text, or else from the layout's default text.
    SpecTexts fields;
    for (size_t i = 0; i < SpecFieldCount; ++i)
        fields.text[i] = lens.spec[i] ? lens.spec[i]->text : SpecLayoutTexts[i];
    // What the file does not give is what the judgement assumes: values the check accepts.
    if (!lens[SpecField::LensSeido])
        fields.text[static_cast<size_t>(SpecField::LensSeido)] = "0.05";
    // Øe defaults to the size less 2 mm (size 20 → "18"), the same as ReadLensJob assumes.
    if (!lens[SpecField::Yukoukei])
        fields.text[static_cast<size_t>(SpecField::Yukoukei)] = ShortestText(job.lensSize - 2);
    SheetInput in;
    in.magnification = magnification;
    // A conversion failure becomes an InputError that names the field; when no field's text
    // matches, the name stays "値".
    try {
        ConvertSpec(fields, in.spec);
    } catch (const ConversionError& e) {
        // Fields convert in order: the first holding the text is the one refused.
        std::string name = "値";
        for (size_t i = 0; i < SpecFieldCount; ++i)
            if (fields.text[i] == e.text()) {
                name = SpecFieldNames[i];
                break;
            }
        if (e.kind() == ConversionError::Kind::Integer)
            throw InputError(name + " 「" + ShownText(e.text()) + "」は整数ではありません");
        throw InputError(NotANumberText(name, e.text()));
    }
    // The analysed values override the converted ones, so the sheet states what was actually
    // walked.
    in.spec.LensSize = job.lensSize;
    in.spec.Thickness = job.thickness;
    in.spec.LensForm = static_cast<int32_t>(job.lensForm);

    // The right profile pointer is null when the report has no right side, even if the job carries
    // one; its edge sag is then 0.
    in.left = {PrescriptionOf(job.left, report.left.edgeSag), &left};
    if (job.right)
        in.right = {PrescriptionOf(*job.right, report.right ? report.right->edgeSag : 0), report.right ? &right : nullptr};
    in.edgeThickness = report.edgeThickness;
    in.leftFinalAngle = report.left.finalAngleShown;
    in.leftInflection = report.left.inflection ? 1 : 0;
    if (report.right) {
        in.rightFinalAngle = report.right->finalAngleShown;
        in.rightInflection = report.right->inflection ? 1 : 0;
    }
    for (size_t i = 0; i < in.customer.size(); ++i)
        in.customer[i] = lens.customer[i].value_or(CustomerLayoutTexts[i]);
    in.glass = FileGlass(lens, GlassPlaceholder);
    in.maker = MakerDetails();
    return in;
}

// Slot 0 is the maker, 1 the name, 2 nd and 3 νd, and an absent slot takes `missing`. With a
// non-empty maker, the glass is looked up by maker and name. With a name only, the entries whose
// search form equals the name's are counted: exactly one gives the entry and fills in its maker,
// while none or several give no entry.
std::array<std::string, 4> FileGlass(const LensFile& lens, const std::string& missing, bool exact)
{
    std::array<std::string, 4> glass;
    for (size_t i = 0; i < glass.size(); ++i)
        glass[i] = lens.glass[i].value_or(missing);
    // A name without its maker is the catalogue's where one maker alone makes it.
    const GlassEntry* g = nullptr;
    const bool maker = lens.glass[0] && !lens.glass[0]->empty();
    if (lens.glass[1] && maker) {
        g = FindGlass(glass[0], glass[1]);
    } else if (lens.glass[1]) {
        size_t makers = 0;
        for (const GlassEntry* found : SearchGlass(glass[1]))
            if (GlassSearchForm(found->name) == GlassSearchForm(glass[1])) {
                g = found;
                ++makers;
            }
        if (makers != 1)
            g = nullptr;
        else
            glass[0] = std::string(g->maker);
    }
    if (g) {
        // The screens write a catalogue glass's indices as they show them (1.788, 47.4): exact,
        // they are the catalogue's.
        if (!lens.glass[2] || (exact && *lens.glass[2] == NdText(*g)))
            glass[2] = exact ? ShortestText(g->nd) : NdText(*g);
        if (!lens.glass[3] || (exact && *lens.glass[3] == VdText(*g)))
            glass[3] = exact ? ShortestText(g->vd) : VdText(*g);
    }
    return glass;
}

// A step of 0 means the default. Otherwise the step must lie in (0, h], and NaN fails both tests
// (size 20 → h 10: step 10 is accepted, 10.5 is refused). A step small enough to exceed the
// per-side row limit is refused with the smallest usable step.
SagTableDocument LensSagTable(const LensFile& lens, const LensJob& job, const LensReport& report, double step)
{
    SagTableDocument doc;
    const double h = job.lensSize / 2;
    if (step == 0)
        step = DefaultSagStep(h);
    if (!(step > 0) || !(step <= h))
        throw InputError("サグ表の間隔「" + FloatToStr(step) + "」は 0 より大きく " + FloatToStr(h) + " mm 以下です");
    if (SagRowCount(h, step) > MaxSagRows)
        throw InputError("サグ表の間隔 " + FloatToStr(step) + " mm では行が多すぎます（片面 " + std::to_string(MaxSagRows) +
                         " 行まで）。このレンズでは " + FloatToStr(SmallestSagStep(h)) + " mm 以上にして下さい");
    doc.lensSize = job.lensSize;
    doc.step = step;
    for (size_t i = 0; i < doc.customer.size(); ++i)
        doc.customer[i] = lens.customer[i].value_or("");
    for (size_t i = 0; i < doc.glass.size(); ++i)
        doc.glass[i] = lens.glass[i].value_or("");
    // Rows run to the rim h, and the side's half Øe is passed along.
    auto side = [&](bool left, const SurfacePrescription& s, const SideReport& r) {
        SagTableSide t;
        t.left = left;
        t.prescription = PrescriptionOf(s, r.edgeSag);
        t.figures = r.figures;
        t.rows = SagTableRows(ShapeOf(s), h, step, (left ? job.leftEffective : job.rightEffective) / 2);
        doc.sides.push_back(t);
    };
    side(true, job.left, report.left);
    // The right side is written only when both the job and the report have one.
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
    d.leftRadius = job.left.Radius;
    // A right surface on a plano-convex job is left out of the section.
    if (job.right && job.lensForm != LensForm::PlanoConvex) {
        d.right = ShapeOf(*job.right);
        d.rightRadius = job.right->Radius;
    }
    return d;
}

// Each side's points are numbered from 1 to Count and formatted as JsonNumber writes them. A
// FileError is rethrown as InputError, so callers handle a single error type.
void WriteProfileCsv(const std::string& path, const SagProfile& left, const SagProfile* right)
{
    std::string rows = "side,n,Y,Z\n";
    auto add = [&](const char* name, const SagProfile& profile) {
        for (int32_t n = 1; n <= profile.Count; ++n)
            rows += std::string(name) + ',' + std::to_string(n) + ',' + JsonNumber(profile.Y(n)) + ',' + JsonNumber(profile.Z(n)) + '\n';
    };
    add("left", left);
    if (right)
        add("right", *right);
    try {
        WriteOutputFile(path, rows);
    } catch (const FileError& e) {
        throw InputError(e.what());
    }
}
