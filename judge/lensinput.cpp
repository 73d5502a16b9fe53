// The lens to judge, read from a lens file.
#include "judge/lensinput.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/numbers.h"

namespace {

// The surface screen's fields as its finish reads them: an empty mantissa is 0, every
// other text must convert. Named as the screen labels them: 左面 A5 is Left.A[4].
SurfacePrescription surface(const std::optional<LensFileSurface>& side, const std::string& screen)
{
    if (!side)
        throw InputError(screen + "がありません");
    SurfacePrescription s;
    s.Radius = FileNumber(side->radius, screen + " R");
    s.K = FileNumber(side->k, screen + " K");
    for (size_t i = 1; i <= 20; ++i) {
        const std::optional<FileText>& a = side->a[i];
        s.A[i] = a && !a->number && a->text.empty() ? 0 : FileNumber(a, screen + " A" + std::to_string(i));
        s.E[i] = FileNumber(side->e[i], screen + " E" + std::to_string(i));
    }
    return s;
}

} // namespace

std::string ShownText(std::string_view text)
{
    const std::string quoted = JsonString(ValidUtf8(text));
    return quoted.substr(1, quoted.size() - 2);
}

std::string NotANumberText(const std::string& name, std::string_view text)
{
    return name + " 「" + ShownText(text) + "」" +
           (FloatFault(text) == NumberFault::TooLarge ? "は大きすぎます" : "は数値ではありません");
}

double FileNumber(const std::optional<FileText>& value, const std::string& name)
{
    if (!value)
        throw InputError(name + " がありません");
    if (const std::optional<double> number = NumberOf(*value))
        return *number;
    throw InputError(NotANumberText(name, value->text));
}

double FileNumberOr(const std::optional<FileText>& value, double fallback, const std::string& name)
{
    return value ? FileNumber(value, name) : fallback;
}

LensJob ReadLensJob(const LensFile& lens)
{
    LensJob job;
    job.lensSize = FileNumber(lens[SpecField::LensSize], "LensSize");
    if (!lens.lensForm)
        throw InputError("LensForm がありません");
    job.lensForm = *lens.lensForm;
    job.thickness = FileNumber(lens[SpecField::Thickness], "Thickness");
    job.left = surface(lens.left, "左面");
    if (job.lensForm != LensForm::PlanoConvex)
        job.right = surface(lens.right, "右面");
    // Each side's Øe, else the lens's, else what the judgement assumes (2 mm under the size); a
    // text that is no number is for the judgement to refuse.
    auto effective = [&](const std::optional<FileText>& side) {
        for (const std::optional<FileText>* t : {&side, &lens[SpecField::Yukoukei]})
            if (*t)
                return NumberOf(**t).value_or(NAN);
        return job.lensSize - 2;
    };
    job.leftEffective = effective(lens.leftYukoukei);
    job.rightEffective = effective(lens.rightYukoukei);
    return job;
}
