// The completeness check and the ISO sheet's input.
#include "judge/isoreport.h"

#include "drawing/isotable.h"
#include "judge/lensinput.h"

#include "glass/glassrecord.h"
#include "judge/lensoutputs.h"
#include "glass/catalogue.h"
#include "platform/json.h"
#include "platform/numbers.h"
#include "surface/sagtable.h"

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
    const std::optional<double> v = NumberOf(*t);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

int32_t wholeOf(const LensFile& lens, SpecField field)
{
    const std::optional<double> v = valueOf(lens, field);
    return v && *v >= 0 && *v < 2147483647.0 ? static_cast<int32_t>(*v) : 0;
}

bool given(const std::optional<std::string>& text)
{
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
    spec.LeftNt = valueOf(lens, SpecField::LeftNt).value_or(0);
    spec.LeftAsu = wholeOf(lens, SpecField::LeftAsu);
    spec.LeftKuse = wholeOf(lens, SpecField::LeftKuse);
    spec.RightNt = valueOf(lens, SpecField::RightNt).value_or(0);
    spec.RightAsu = wholeOf(lens, SpecField::RightAsu);
    spec.RightKuse = wholeOf(lens, SpecField::RightKuse);
    return spec;
}

std::string mm(double v)
{
    return ShownDecimal(v, LengthDecimals);
}

} // namespace

IsoCodes LensIsoCodes(const LensFile& lens)
{
    const bool flatRight = lens.lensForm == LensForm::PlanoConvex;
    return WithIsoDefaults(lens.iso, defaultsSpec(lens), !aspheric(lens.left), flatRight || !aspheric(lens.right));
}

IsoDefaults LensIsoDefaults(const LensFile& lens)
{
    LensFile bare = lens;
    bare.iso = {};
    IsoDefaults d;
    d.codes = LensIsoCodes(bare);
    const LensSpec spec = defaultsSpec(lens);
    if (const auto c = CentringDefault(spec.Koujiku))
        d.centringSource = c->source;
    if (!d.codes.left.form.empty())
        d.leftFormSource = FormDefault(spec.LeftNt, spec.LeftAsu, spec.LeftKuse)->source;
    if (!d.codes.right.form.empty())
        d.rightFormSource = FormDefault(spec.RightNt, spec.RightAsu, spec.RightKuse)->source;
    return d;
}

IsoCheck CheckIsoLens(const LensFile& lens)
{
    IsoCheck c;
    const IsoCodes codes = LensIsoCodes(lens);
    const std::optional<double> size = valueOf(lens, SpecField::LensSize);
    const std::optional<double> effective = valueOf(lens, SpecField::Yukoukei);
    const std::pair<SpecField, const char*> dimensions[] = {
        {SpecField::LensSize, "外径（Ø）がありません"},
        {SpecField::LensSeido, "外径の公差がありません"},
        {SpecField::Thickness, "中心厚がありません"},
        {SpecField::ThicknessSeido, "中心厚の公差がありません"},
    };
    // A value there that is no number is told as such, not as missing (an empty one is missing).
    auto lacks = [&](SpecField field, const char* message, const std::optional<double>& v) {
        const std::optional<FileText>& t = lens[field];
        if (t && !t->number && !t->text.empty() && !v)
            c.errors.push_back(NotANumberText(SpecFieldNames[static_cast<size_t>(field)], t->text));
        else if (!v || *v <= 0)
            c.errors.emplace_back(message);
    };
    for (const auto& [field, message] : dimensions)
        lacks(field, message, valueOf(lens, field));
    lacks(SpecField::Yukoukei, "有効径（Øe）がありません", effective);
    const bool flatRight = lens.lensForm == LensForm::PlanoConvex;
    for (const auto& [side, name, isRight] : {std::tuple{&lens.left, "左面", false}, std::tuple{&lens.right, "右面", true}}) {
        if (isRight && flatRight)
            continue;
        if (!*side || !(*side)->radius || (*side)->radius->text.empty())
            c.errors.push_back(std::string(name) + "の R がありません");
        if (aspheric(*side) && !HasCoefficients(**side))
            c.errors.push_back(std::string(name) + "は非球面ですが、係数がありません");
    }
    if (!given(lens.glass[1]) && !(given(lens.glass[2]) && given(lens.glass[3])))
        c.errors.emplace_back("硝材がありません（硝材名か nd と νd を入れて下さい）");

    const std::pair<const std::string*, const char*> material[] = {
        {&codes.stress, "材料の 0/（応力複屈折）がありません"},
        {&codes.bubbles, "材料の 1/（泡と異物）がありません"},
        {&codes.inhomogeneity, "材料の 2/（不均質と脈理）がありません"},
    };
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
    if (size && effective && *effective > *size)
        c.warnings.push_back("有効径 Øe " + mm(*effective) + " が外径 Ø" + mm(*size) + " より大きくなっています");
    if (size && effective && *effective > 0 && *effective <= *size) {
        const double edge = (*size - *effective) / 2;
        for (const auto& [side, name] : {std::pair{&codes.left, "左面"}, std::pair{&codes.right, "右面"}})
            if (const std::optional<double> w = ChamferWidth(side->chamfer); w && *w > edge)
                c.warnings.push_back(std::string(name) + "の面取り " + mm(*w) + " mm が縁の幅 " + mm(edge) +
                                     " mm（(Ø − Øe)/2）より広くなっています");
    }
    return c;
}

std::string IsoCheckJson(const IsoCheck& check)
{
    std::vector<std::string> errors, warnings;
    for (const std::string& e : check.errors)
        errors.push_back(JsonString(e));
    for (const std::string& w : check.warnings)
        warnings.push_back(JsonString(w));
    return "{\"errors\": " + JsonArray(errors) + ", \"warnings\": " + JsonArray(warnings) + "}\n";
}

std::vector<std::string> VerdictLines(const LensJudgement& judgement)
{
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
    s.Yukoukei = valueOf(lens, SpecField::Yukoukei).value_or(NAN);
    s.LensSeido = valueOf(lens, SpecField::LensSeido).value_or(NAN);
    s.ThicknessSeido = valueOf(lens, SpecField::ThicknessSeido).value_or(NAN);
    const double h = job.lensSize / 2;
    auto side = [&](const SurfacePrescription& surface, const SideReport* r, bool isAspheric) {
        IsoSideInput out;
        out.aspheric = isAspheric;
        out.prescription = PrescriptionOf(surface, r ? r->edgeSag : 0);
        out.bestFitRadius = r ? r->figures.bfsRadius : NAN;
        if (isAspheric) {
            out.sagStep = DefaultSagStep(h);
            out.sagRows = SagTableRows(ShapeOf(surface), h, out.sagStep);
        }
        return out;
    };
    in.left = side(job.left, &report.left, aspheric(lens.left));
    if (job.right && job.lensForm != LensForm::PlanoConvex) {
        in.right = side(*job.right, report.right ? &*report.right : nullptr, aspheric(lens.right));
    } else {
        in.right.present = false;
        in.right.prescription.Radius = 1e30;
    }
    in.edgeThickness = report.edgeThickness;
    in.glass = FileGlass(lens, "");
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
    in.left.profile = &left;
    if (in.right.present)
        in.right.profile = &right;
    in.source = source;
    in.date = date;
    if (judgement)
        in.verdict = VerdictLines(*judgement);
    return in;
}

DxfLens IsoSection(const LensFile& lens, const LensJob& job)
{
    DxfLens d = LensSection(job);
    const IsoSheetInput in = isoInput(lens, job, LensReport{});
    d.effectiveDiameter = in.spec.Yukoukei;
    d.sizeTolerance = in.spec.LensSeido;
    d.thicknessTolerance = in.spec.ThicknessSeido;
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
    for (const auto& [side, head] : {std::pair{&in.left, &table[0].head}, std::pair{&in.right, &table[2].head}}) {
        const std::optional<IsoAsphereBlock> block = IsoAsphere(*side, *head);
        if (!block)
            continue;
        d.table.push_back(block->heading);
        d.table.insert(d.table.end(), block->lines.begin(), block->lines.end());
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
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
