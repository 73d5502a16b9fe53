// The completeness check and the ISO sheet's input.
#include "judge/isoreport.h"

#include "drawing/isotable.h"
#include "judge/lensinput.h"
#include "judge/lensoutputs.h"

#include "glass/glassrecord.h"
#include "glass/catalogue.h"
#include "platform/json.h"
#include "platform/numbers.h"
#include "surface/sagtable.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <tuple>

namespace {

// A value the file gives as a number; none when absent or no number.
std::optional<double> valueOf(const LensFile& lens, SpecField field)
{
    const std::optional<FileText>& t = lens[field];
    if (!t)
        return std::nullopt;
    // Any non-finite number is treated as absent, so every caller sees either a finite value or
    // none.
    const std::optional<double> v = NumberOf(*t);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

int32_t wholeOf(const LensFile& lens, SpecField field)
{
    const std::optional<double> v = valueOf(lens, field);
    // Truncates toward zero: 3.7 gives 3; negative, absent or too large values give 0, and the
    // upper bound keeps the cast within int32_t.
    return v && *v >= 0 && *v < 2147483647.0 ? static_cast<int32_t>(*v) : 0;
}

bool given(const std::optional<std::string>& text)
{
    // A glass text counts only when present, non-empty and not the placeholder.
    return text && !text->empty() && *text != GlassPlaceholder;
}

bool aspheric(const std::optional<LensFileSurface>& side)
{
    return side && side->kind == SurfaceKind::Aspheric;
}

// The fringe counts and axis the defaults read; missing ones are 0, which gives none.
LensSpec defaultsSpec(const LensFile& lens)
{
    LensSpec spec;
    spec.Koujiku = wholeOf(lens, SpecField::Koujiku);
    // The Nt values are kept as read, fraction and sign included, while the other counts are
    // truncated by wholeOf.
    spec.LeftNt = valueOf(lens, SpecField::LeftNt).value_or(0);
    spec.LeftAsu = wholeOf(lens, SpecField::LeftAsu);
    spec.LeftKuse = wholeOf(lens, SpecField::LeftKuse);
    spec.RightNt = valueOf(lens, SpecField::RightNt).value_or(0);
    spec.RightAsu = wholeOf(lens, SpecField::RightAsu);
    spec.RightKuse = wholeOf(lens, SpecField::RightKuse);
    // The form tolerance the judgement takes where the lens gives none.
    spec.LeftPV = lens[SpecField::LeftPV] ? wholeOf(lens, SpecField::LeftPV) : 1;
    // Only an absent PV field takes the default 1; one present but not a usable number gives 0.
    spec.RightPV = lens[SpecField::RightPV] ? wholeOf(lens, SpecField::RightPV) : 1;
    return spec;
}

std::string mm(double v)
{
    return ShownDecimal(v, LengthDecimals);
}

} // namespace

IsoCodes LensIsoCodes(const LensFile& lens)
{
    // The flags passed are true for a side that is not aspheric, and always true for the right of
    // a plano-convex lens whatever its file surface says.
    const bool flatRight = lens.lensForm == LensForm::PlanoConvex;
    return WithIsoDefaults(lens.iso, defaultsSpec(lens), !aspheric(lens.left), flatRight || !aspheric(lens.right));
}

IsoDefaults LensIsoDefaults(const LensFile& lens)
{
    // Without the file's own codes, LensIsoCodes returns only what the defaults give, so a source
    // is reported only where the default itself supplies the code.
    LensFile bare = lens;
    bare.iso = {};
    IsoDefaults d;
    d.codes = LensIsoCodes(bare);
    const LensSpec spec = defaultsSpec(lens);
    if (const auto c = CentringDefault(spec.Koujiku))
        d.centringSource = c->source;
    const bool flatRight = lens.lensForm == LensForm::PlanoConvex;
    // An aspheric side's default comes from its PV, a spherical side's from its fringe counts; no
    // default gives an empty source.
    auto source = [&](bool asphere, double nt, int32_t asu, int32_t kuse, int32_t pv) {
        const std::optional<IsoDefault> d = asphere ? AsphereFormDefault(pv) : FormDefault(nt, asu, kuse);
        return d ? d->source : std::string();
    };
    if (!d.codes.left.form.empty())
        d.leftFormSource = source(aspheric(lens.left), spec.LeftNt, spec.LeftAsu, spec.LeftKuse, spec.LeftPV);
    if (!d.codes.right.form.empty())
        d.rightFormSource = source(!flatRight && aspheric(lens.right), spec.RightNt, spec.RightAsu, spec.RightKuse,
                                   spec.RightPV);
    return d;
}

namespace {

// What the lens must state for a maker: its sizes and their tolerances, each side's R and
// coefficients, the glass with its indices.
void checkLacks(const LensFile& lens, IsoCheck& c)
{
    const std::optional<double> effective = valueOf(lens, SpecField::Yukoukei);
    // Design files carry no tolerances: an imported element takes the judgement's.
    const bool imported = lens.source.has_value();
    const std::pair<SpecField, const char*> dimensions[] = {
        {SpecField::LensSize, "外径（Ø）がありません"},
        {SpecField::LensSeido, "外径の公差がありません"},
        {SpecField::Thickness, "中心厚がありません"},
        {SpecField::ThicknessSeido, "中心厚の公差がありません"},
    };
    // A value there that is no number is told as such, not as missing (an empty one is missing).
    bool defaulted = false;
    // Three outcomes: a text that is no number is reported as such; an imported lens lacking a
    // tolerance field only sets the flag; otherwise an absent, zero or negative value gives the
    // message. An imported element with neither tolerance thus gets one warning, not two errors.
    auto lacks = [&](SpecField field, const char* message, const std::optional<double>& v) {
        const std::optional<FileText>& t = lens[field];
        if (t && !t->number && !t->text.empty() && !v)
            c.errors.push_back(NotANumberText(SpecFieldNames[static_cast<size_t>(field)], t->text));
        else if (imported && !t && (field == SpecField::LensSeido || field == SpecField::ThicknessSeido))
            defaulted = true;
        else if (!v || *v <= 0)
            c.errors.emplace_back(message);
    };
    for (const auto& [field, message] : dimensions)
        lacks(field, message, valueOf(lens, field));
    lacks(SpecField::Yukoukei, "有効径（Øe）がありません", effective);
    // One warning for either or both defaulted tolerances, matching the 0.05 that isoInput puts on
    // the sheet.
    if (defaulted)
        c.warnings.emplace_back("外径と中心厚の公差は既定の ±0.05 mm です");
    const bool flatRight = lens.lensForm == LensForm::PlanoConvex;
    // The right side of a plano-convex lens needs no R; any other side needs an R with text, and
    // an aspheric one its coefficients too.
    for (const auto& [side, name, isRight] : {std::tuple{&lens.left, "左面", false}, std::tuple{&lens.right, "右面", true}}) {
        if (isRight && flatRight)
            continue;
        if (!*side || !(*side)->radius || (*side)->radius->text.empty())
            c.errors.push_back(std::string(name) + "の R がありません");
        if (aspheric(*side) && !HasCoefficients(**side))
            c.errors.push_back(std::string(name) + "は非球面ですが、係数がありません");
    }
    const std::array<std::string, 4> glass = FileGlass(lens, "", true);
    // The glass must be given by name or by both nd and νd; once given, the resolved indices must
    // both be known, else the name did not lead to them.
    if (!given(lens.glass[1]) && !(given(lens.glass[2]) && given(lens.glass[3])))
        c.errors.emplace_back("硝材がありません（硝材名か nd と νd を入れて下さい）");
    else if (glass[2].empty() || glass[3].empty())
        c.errors.push_back("硝材 " + glass[1] + " の nd と νd がわかりません");
}

// Codes a maker would ask about: those missing, and those beyond the classes or practice.
void checkCodes(const LensFile& lens, const IsoCodes& codes, IsoCheck& c)
{
    const std::pair<const std::string*, const char*> material[] = {
        {&codes.stress, "材料の 0/（応力複屈折）がありません"},
        {&codes.bubbles, "材料の 1/（泡と異物）がありません"},
        {&codes.inhomogeneity, "材料の 2/（不均質と脈理）がありません"},
    };
    // Missing material codes are warnings, not errors: the sheet can still be sent without them.
    for (const auto& [code, message] : material)
        if (code->empty())
            c.warnings.emplace_back(message);
    for (const auto& [side, name] : {std::pair{&codes.left, "左面"}, std::pair{&codes.right, "右面"}}) {
        if (side->form.empty())
            c.warnings.push_back(std::string(name) + "の 3/（面形状）がありません");
        if (side->imperfections.empty())
            c.warnings.push_back(std::string(name) + "の 5/（キズ）がありません");
        if (side->coating.empty())
            c.warnings.push_back(std::string(name) + "のコーティングの指示がありません");
    }
    if (codes.drawingNumber.empty())
        c.warnings.emplace_back("図番がありません");
    // Missing codes are checked on the codes with defaults filled in, but range and practice
    // warnings only on the codes the file itself gives; side warnings are prefixed with the side's
    // name.
    for (const IsoMember& m : IsoMaterialMembers)
        for (const std::string& w : IsoCodeWarnings(m.code, lens.iso.*m.material))
            c.warnings.push_back(w);
    for (const auto& [side, name] : {std::pair{&lens.iso.left, "左面の "}, std::pair{&lens.iso.right, "右面の "}})
        for (const IsoMember& m : IsoSideMembers)
            for (const std::string& w : IsoCodeWarnings(m.code, (*side).*m.side))
                c.warnings.push_back(name + w);
}

} // namespace

IsoCheck CheckIsoLens(const LensFile& lens, const IsoCheckContext& context)
{
    IsoCheck c;
    const IsoCodes codes = LensIsoCodes(lens);
    const std::optional<double> size = valueOf(lens, SpecField::LensSize);
    const std::optional<double> effective = valueOf(lens, SpecField::Yukoukei);
    // Errors from the lens's own lacks come first, then the judgement's, then size and section;
    // code warnings follow.
    checkLacks(lens, c);
    // What the judgement says of the lens: a sheet of a lens that cannot be made is not sent.
    if (const LensJudgement* j = context.judgement) {
        // A reason whose info marks it as a condition becomes a warning, any other an error, each
        // prefixed accordingly.
        for (const JudgedReason& r : j->reasons)
            (InfoOf(r.key).condition ? c.warnings : c.errors)
                .push_back((InfoOf(r.key).condition ? "条件付き：" : "製作不可：") + r.text);
    } else if (!context.problem.empty() &&
               std::find(c.errors.begin(), c.errors.end(), context.problem) == c.errors.end()) {
        // A lack the check tells already is not told again as the judgement's.
        c.errors.push_back("判定できません：" + context.problem);
    }
    if (size && effective && *effective > *size)
        c.errors.push_back("有効径 Øe " + mm(*effective) + " が外径 Ø" + mm(*size) + " より大きくなっています");
    if (!context.sectionFits)
        c.errors.emplace_back("断面が A3 のどの尺度（1:100 まで）にも収まりません");
    checkCodes(lens, codes, c);
    // Chamfers are compared only when both diameters are known and 0 < Øe ≤ Ø: for Ø 20 and Øe 18
    // the edge is 1 mm, so a 1.2 mm chamfer warns.
    if (size && effective && *effective > 0 && *effective <= *size) {
        const double edge = (*size - *effective) / 2;
        for (const auto& [side, name] : {std::pair{&codes.left, "左面"}, std::pair{&codes.right, "右面"}})
            if (const std::optional<double> w = ChamferWidth(side->chamfer); w && *w > edge)
                c.warnings.push_back(std::string(name) + "の面取り " + mm(*w) + " mm が縁の幅 " + mm(edge) +
                                     " mm（(Ø − Øe)/2）より広くなっています");
    }
    return c;
}

IsoCheck CheckJudgedIso(const LensFile& lens, const LensJudgement* judgement, const std::string& problem,
                        const SagProfile& left, const SagProfile& right)
{
    // A problem is kept only where there is no judgement; sectionFits starts true, so a lens
    // without a report, or whose job cannot be read, is not reported as too large.
    IsoCheckContext context{judgement, judgement ? std::string() : problem, true};
    if (judgement && judgement->report) {
        try {
            const LensJob job = ReadLensJob(lens);
            // Lays out the whole sheet, with empty source and date, only to test whether its
            // section fits a scale.
            context.sectionFits = IsoSectionFits(LensIsoSheet(lens, job, *judgement->report, left, right, judgement, "", ""));
        } catch (const InputError&) {
            // Judged lenses read; an unreadable one has no section to fit.
        }
    }
    return CheckIsoLens(lens, context);
}

IsoCheck JudgeAndCheckIso(const LensFile& lens, double toolRadius)
{
    SagProfile left;
    SagProfile right;
    std::optional<LensJudgement> judgement;
    std::string problem;
    try {
        // Reading the job first turns a job error into the problem before judging; its result is
        // not kept.
        ReadLensJob(lens);
        judgement = JudgeLens(lens, {toolRadius, true}, left, right);
    } catch (const InputError& e) {
        // Either error's message becomes the problem, which CheckJudgedIso reports since the
        // judgement stays empty.
        problem = e.what();
    } catch (const LensJobError& e) {
        problem = e.what();
    }
    return CheckJudgedIso(lens, judgement ? &*judgement : nullptr, problem, left, right);
}

std::string IsoCheckJson(const IsoCheck& check)
{
    std::vector<std::string> errors, warnings;
    for (const std::string& e : check.errors)
        errors.push_back(JsonString(e));
    for (const std::string& w : check.warnings)
        warnings.push_back(JsonString(w));
    // Each message is JSON-escaped before joining, so both arrays are always present, empty where
    // nothing was found.
    return "{\"errors\": " + JsonArray(errors) + ", \"warnings\": " + JsonArray(warnings) + "}\n";
}

std::vector<std::string> VerdictLines(const LensJudgement& judgement)
{
    // The verdict line, then each reason marked "・", then each remark marked "（注記）"; DrawLens
    // appends the remedies after these.
    std::vector<std::string> lines{"判定：" + VerdictText(judgement.verdict)};
    for (const JudgedReason& r : judgement.reasons)
        lines.push_back("・" + r.text);
    for (const JudgedReason& r : judgement.remarks)
        lines.push_back("（注記）" + r.text);
    return lines;
}

namespace {

// What the ISO sheet and the DXF's table say of the lens, without its profiles and verdict: the
// report brings each side's rim sag and best-fit sphere where the lens was analysed.
IsoSheetInput isoInput(const LensFile& lens, const LensJob& job, const LensReport& report)
{
    IsoSheetInput in;
    LensSpec& s = in.spec;
    s.LensSize = job.lensSize;
    s.Thickness = job.thickness;
    s.LensForm = static_cast<int32_t>(job.lensForm);
    // Absent values become NaN, which later steps test with isfinite.
    s.Yukoukei = valueOf(lens, SpecField::Yukoukei).value_or(NAN);
    s.LensSeido = valueOf(lens, SpecField::LensSeido).value_or(NAN);
    s.ThicknessSeido = valueOf(lens, SpecField::ThicknessSeido).value_or(NAN);
    // Half the lens size: the height the sag table is stepped over.
    const double h = job.lensSize / 2;
    auto side = [&](const SurfacePrescription& surface, const SideReport* r, bool isAspheric, double effective) {
        IsoSideInput out;
        out.aspheric = isAspheric;
        // The side's own effective diameter where finite, else the file's Øe, which may itself be
        // NaN.
        out.effectiveDiameter = std::isfinite(effective) ? effective : s.Yukoukei;
        // With no report for the side, the prescription is made with a rim sag of 0.
        out.prescription = PrescriptionOf(surface, r ? r->edgeSag : 0);
        out.bestFitRadius = r ? r->figures.bfsRadius : NAN;
        if (isAspheric) {
            out.sagStep = DefaultSagStep(h);
            // The sag table's step is chosen from the half-size h.
            out.sagRows = SagTableRows(ShapeOf(surface), h, out.sagStep, effective / 2);
            // The sphere the table's Δ is measured from, where no analysis is at hand (the DXF).
            if (!std::isfinite(out.bestFitRadius))
                out.bestFitRadius = SagTableBestFit(ShapeOf(surface), h, effective / 2);
        }
        return out;
    };
    in.left = side(job.left, &report.left, aspheric(lens.left), job.leftEffective);
    // A right side is built only where the job has one and the lens is not plano-convex; otherwise
    // it is marked absent, flat (radius 1e30), with the left's effective diameter.
    if (job.right && job.lensForm != LensForm::PlanoConvex) {
        in.right = side(*job.right, report.right ? &*report.right : nullptr, aspheric(lens.right), job.rightEffective);
    } else {
        in.right.present = false;
        in.right.prescription.Radius = 1e30;
        in.right.effectiveDiameter = in.left.effectiveDiameter;
    }
    // Outward signs are set for both sides, present or not.
    in.left.outward = OutwardSign(job.lensForm, LensSide::Left);
    in.right.outward = OutwardSign(job.lensForm, LensSide::Right);
    // The form tolerance of each aspheric side, the judgement's 1 µm where the lens gives none.
    const LensSpec defaults = defaultsSpec(lens);
    // Only aspheric sides take a PV, 1 where the lens gives none (defaultsSpec).
    if (in.left.aspheric)
        in.left.pv = defaults.LeftPV;
    if (in.right.aspheric)
        in.right.pv = defaults.RightPV;
    if (lens.source) {
        in.imported = true;
        in.reversed = lens.source->reversed;
        in.left.designSurface = lens.source->leftSurface;
        in.right.designSurface = lens.source->rightSurface;
        // Design files carry no tolerances: the judgement's defaults, which the check tells of.
        if (!lens[SpecField::LensSeido])
            s.LensSeido = 0.05;
        if (!lens[SpecField::ThicknessSeido])
            s.ThicknessSeido = 0.05;
    }
    // The thickness at the rim, each side's A1 included, as the DXF dimensions it.
    in.edgeThickness = TruncThickness(RimThickness(job));
    in.glass = FileGlass(lens, "", true);
    // The placeholder is cleared so the sheet shows an empty field instead.
    for (std::string& g : in.glass)
        if (g == GlassPlaceholder)
            g.clear();
    for (size_t i = 0; i < in.customer.size(); ++i)
        in.customer[i] = lens.customer[i].value_or("");
    in.codes = LensIsoCodes(lens);
    return in;
}

} // namespace

IsoSheetInput LensIsoSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                           const SagProfile& right, const LensJudgement* judgement, const std::string& source,
                           const std::string& date)
{
    IsoSheetInput in = isoInput(lens, job, report);
    // The profiles are held by pointer, not copied: left and right must outlive the returned
    // input. The right profile is attached only where that side is present.
    in.left.profile = &left;
    if (in.right.present)
        in.right.profile = &right;
    in.source = source;
    in.date = date;
    // Without a judgement the sheet carries no verdict lines.
    if (judgement)
        in.verdict = VerdictLines(*judgement);
    return in;
}

DxfLens IsoSection(const LensFile& lens, const LensJob& job)
{
    DxfLens d = LensSection(job);
    // An empty report gives each side a rim sag of 0 and leaves the best-fit sphere to the sag
    // table for aspheric sides.
    const IsoSheetInput in = isoInput(lens, job, LensReport{});
    d.leftEffective = in.left.effectiveDiameter;
    d.rightEffective = in.right.present ? in.right.effectiveDiameter : in.left.effectiveDiameter;
    d.edgeThickness = in.edgeThickness;
    d.sizeTolerance = in.spec.LensSeido;
    d.thicknessTolerance = in.spec.ThicknessSeido;
    // A chamfer code without a width gives NaN.
    d.leftChamfer = ChamferWidth(in.codes.left.chamfer).value_or(NAN);
    d.rightChamfer = ChamferWidth(in.codes.right.chamfer).value_or(NAN);

    // Each field on a line, its non-empty parts, a label before those that are not codes.
    const std::array<IsoTableField, 3> table = IsoTable(in);
    for (const IsoTableField& field : table) {
        std::string line;
        for (const IsoTableRow& row : field.rows)
            if (!row.value.empty())
                line += (line.empty() ? "" : "  ") + (row.code ? std::string() : row.label + " ") + row.value;
        d.table.push_back(field.head + "：" + line);
    }
    // The asphere blocks are titled by the first and third fields' heads, left then right; a side
    // without one adds nothing.
    for (const auto& [side, head] : {std::pair{&in.left, &table[0].head}, std::pair{&in.right, &table[2].head}}) {
        const std::optional<IsoAsphereBlock> block = IsoAsphere(*side, *head);
        if (!block)
            continue;
        d.table.push_back(block->heading);
        d.table.insert(d.table.end(), block->lines.begin(), block->lines.end());
        // A heading line of three column titles, then one line of three cells per table row.
        d.table.push_back(std::string(IsoSagTableHeads[0]) + "  " + IsoSagTableHeads[1] + "  " + IsoSagTableHeads[2]);
        for (const auto& cells : block->rows)
            d.table.push_back(cells[0] + "  " + cells[1] + "  " + cells[2]);
    }
    return d;
}

std::string TodayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form; the date is local, not UTC.
    localtime_r(&now, &local);
    char text[16];
    // "%Y-%m-%d" takes ten characters and the terminator, within the 16-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
