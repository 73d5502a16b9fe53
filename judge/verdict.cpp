// The verdict of one lens: the check, both finishes, the sheet's notes, the thinnest point and the
// tool, and the remedies proved by judging the changed lens.
#include "judge/verdict.h"

#include "drawing/notes.h"
#include "judge/lensinput.h"
#include "lens/speccheck.h"
#include "platform/numbers.h"
#include "surface/lenspass.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace {

constexpr ReasonInfo Reasons[] = {
    {Reason::LensSize, "lens_size", true, false, std::nullopt},
    {Reason::EffectiveDiameter, "effective_diameter", true, false, std::nullopt},
    {Reason::LensAccuracy, "lens_accuracy", true, false, std::nullopt},
    {Reason::Thickness, "thickness", true, false, std::nullopt},
    {Reason::ThicknessAccuracy, "thickness_accuracy", true, false, std::nullopt},
    {Reason::LeftFinish, "left_finish", true, false, LensSide::Left},
    {Reason::RightFinish, "right_finish", true, false, LensSide::Right},
    {Reason::EdgeThickness, "edge_thickness", false, false, std::nullopt},
    {Reason::Thinnest, "thinnest", false, false, std::nullopt},
    {Reason::Crossing, "crossing", false, false, std::nullopt},
    {Reason::LeftInflection, "left_inflection", false, true, LensSide::Left},
    {Reason::LeftFinalAngle, "left_final_angle", false, true, LensSide::Left},
    {Reason::RightInflection, "right_inflection", false, true, LensSide::Right},
    {Reason::RightFinalAngle, "right_final_angle", false, true, LensSide::Right},
    {Reason::LeftToolRadius, "left_tool_radius", false, false, LensSide::Left},
    {Reason::RightToolRadius, "right_tool_radius", false, false, LensSide::Right},
    {Reason::LeftA1, "left_a1", false, false, LensSide::Left},
    {Reason::RightA1, "right_a1", false, false, LensSide::Right},
    {Reason::TracedSizes, "traced_sizes", false, false, std::nullopt},
    {Reason::TracedLarger, "traced_larger", false, false, std::nullopt},
    {Reason::Diffractive, "diffractive", false, false, std::nullopt},
    {Reason::Unreadable, "unreadable", false, false, std::nullopt},
    {Reason::NoLensSize, "no_lens_size", false, false, std::nullopt},
    {Reason::Combined, "combined", false, false, std::nullopt},
};

// The conditions a looser form tolerance meets; every other reason is a fault.
bool isCondition(Reason key)
{
    return InfoOf(key).condition;
}

bool has(const std::vector<JudgedReason>& reasons, Reason key)
{
    return std::any_of(reasons.begin(), reasons.end(), [&](const JudgedReason& r) { return r.key == key; });
}

int pvOr(const std::optional<FileText>& value, const char* name)
{
    if (!value)
        return 1;  // the command line's default, as the screens start
    if (value->number) {
        // Truncated as the field's text would be; a value beyond 32 bits is no PV.
        const double whole = std::trunc(*value->number);
        if (!(std::fabs(whole) < 2147483648.0))
            throw InputError(std::string(name) + " 「" + ShortestText(*value->number) + "」は整数の範囲を超えています");
        return static_cast<int>(whole);
    }
    try {
        return StrToFloatTruncated(value->text);
    } catch (const ConversionError& e) {
        if (e.kind() == ConversionError::Kind::OutOfRange)
            throw InputError(std::string(name) + " 「" + ShownText(value->text) + "」は整数の範囲を超えています");
        throw InputError(NotANumberText(name, value->text));
    }
}

bool aspheric(const std::optional<LensFileSurface>& s)
{
    return s && (s->kind ? *s->kind : DerivedKind(*s)) == SurfaceKind::Aspheric;
}

// The walks of a lens's sides, and the whole lens's thickness that rode on them: what a change
// of anything but the lens size leaves as it is.
struct Walked {
    std::optional<LensReport> report;         // both finishes passed
    std::vector<JudgedReason> finishes;       // the finishes that refused
    LensPassOffsets pass;
};

Walked walkLens(const LensJob& job, const JudgeOptions& options, SagProfile* leftProfile, SagProfile* rightProfile)
{
    Walked w;
    std::unique_ptr<SagProfile> ownLeft, ownRight;
    if (!leftProfile || !rightProfile) {
        ownLeft = std::make_unique<SagProfile>();
        ownRight = std::make_unique<SagProfile>();
    }
    // The sides' heights serve only the remedies.
    LensPassWatch watch(job.lensForm, job.lensSize, options.toolRadius, options.remedies);
    try {
        w.report = AnalyseLens(job, leftProfile ? *leftProfile : *ownLeft, rightProfile ? *rightProfile : *ownRight, nullptr,
                               nullptr, &watch);
        w.pass = watch.result();
    } catch (const FinishError& e) {
        // The road stops at the left finish; the verdict tells of both.
        w.finishes.push_back({e.side() == 1 ? Reason::LeftFinish : Reason::RightFinish, e.what()});
        if (e.side() == 1 && job.lensForm != LensForm::PlanoConvex && job.right)
            if (const std::optional<std::string> right = FinishRefusal(*job.right, 2, job))
                w.finishes.push_back({Reason::RightFinish, *right});
    }
    return w;
}

// What the walks and the pass leave for working out remedies.
struct Records {
    LensJob job;
    double edgeOffset = NAN;      // the edge thickness less the centre thickness, untruncated
    double interiorOffset = NAN;  // likewise at the thinnest point inside
    double rimOffset = NAN;       // likewise at the real rim (A1 included)
    bool rimIncluded = false;     // a side's A1 term: the rim is judged by the thinnest point too
    double leftInflection = NAN, rightInflection = NAN;  // heights of the inflection samples
    LensPassSide left, right;
    double yukoukei = 0;
    bool leftAspheric = false, rightAspheric = false;
    int leftPV = 1, rightPV = 1;
    std::vector<JudgedReason> reasons;  // the lens's own, which no remedy may add to
    std::shared_ptr<const Walked> walked;  // for changes that leave the size as it is
};

std::string tenth(double v)
{
    return FormatFixed(v, 1);
}

// The largest size in 0.1 mm whose walk stays short of the sample at `bound`: every sample the
// walk takes up to the rim h = size / 2 lies below it.
double largestSizeBelow(double bound)
{
    if (!(bound < 1e6))
        return NAN;  // no lens is that large; nor does it fit the count below
    auto k = static_cast<long long>(std::floor(bound * 20.0));
    while (k > 0 && static_cast<double>(k) / 10.0 * 0.5 >= bound)
        --k;
    return static_cast<double>(k) / 10.0;
}

// The smallest centre thickness in 0.01 mm for which thickness + offset, truncated, exceeds 1 mm.
double thicknessFor(double offset)
{
    // Past 30 mm nothing is offered: a sag of any size must not overflow the count.
    if (std::isnan(offset))
        return NAN;
    const double start = std::ceil((1.0001 - offset) * 100.0 - 1e-9);
    if (!(start < 3000.0))
        return 30.0;
    auto k = static_cast<long long>(std::max(start, 1.0));
    while (k < 3000 && TruncThickness(static_cast<double>(k) / 100.0 + offset) <= 1.0)
        ++k;
    return static_cast<double>(k) / 100.0;
}

const char* fieldName(const std::string& key)
{
    static const std::map<std::string, const char*> names{
        {"LensSize", "レンズの大きさ"}, {"Yukoukei", "有効径"},         {"Thickness", "中心厚"},
        {"LensSeido", "大きさの精度"},  {"ThicknessSeido", "中心厚の精度"}, {"LeftPV", "左側ＰＶ値"},
        {"RightPV", "右側ＰＶ値"}};
    const auto found = names.find(key);
    return found == names.end() ? "" : found->second;
}

// Two changes of one field together: the one that goes further.
std::string furthest(const std::string& key, const std::string& a, const std::string& b)
{
    const double x = StrToFloat(a), y = StrToFloat(b);
    const bool smaller = key == "LensSize" || key == "Yukoukei";
    return (smaller ? x <= y : x >= y) ? a : b;
}

void merge(LensChanges& into, const LensChanges& more)
{
    for (const auto& change : more) {
        auto found = std::find_if(into.begin(), into.end(), [&](const auto& c) { return c.first == change.first; });
        if (found == into.end())
            into.push_back(change);
        else
            found->second = furthest(change.first, found->second, change.second);
    }
}

LensJudgement judge(const LensFile& lens, const JudgeOptions& options, Records* records,
                    SagProfile* leftProfile = nullptr, SagProfile* rightProfile = nullptr,
                    std::shared_ptr<const Walked> walked = nullptr);

// The keys a judgement has that the lens did not: what a change would bring.
std::vector<Reason> broughtBy(const LensJudgement& changed, const std::vector<JudgedReason>& own)
{
    std::vector<Reason> out;
    for (const JudgedReason& r : changed.reasons)
        if (!has(own, r.key))
            out.push_back(r.key);
    return out;
}

std::string joined(const std::vector<Reason>& keys)
{
    std::string out;
    for (const Reason k : keys)
        out += (out.empty() ? "" : "、") + std::string(ReasonKey(k));
    return out;
}

class RemedyFinder {
public:
    RemedyFinder(const LensFile& lens, const JudgeOptions& options, const Records& records, bool prove)
        : m_lens(lens), m_options(options), m_records(records), m_prove(prove)
    {
    }

    // A reason's alternatives; where every change that removes it brings another reason, one
    // "none" that names what it brings.
    std::vector<Remedy> alternatives(const JudgedReason& reason)
    {
        m_brought.clear();
        std::vector<Remedy> out = found(reason);
        const bool offered = std::any_of(out.begin(), out.end(), [](const Remedy& r) { return !r.changes.empty(); });
        const bool advice = std::any_of(out.begin(), out.end(), [](const Remedy& r) { return r.changes.empty() && !r.none; });
        if (!offered && !advice && !m_brought.empty())
            return {none(reason.key, "直すと別の理由が出ます：" + joined(m_brought))};
        return out;
    }

    void setReport(const LensReport* report) { m_report = report; }

    // The changed lens judged, once for each set of changes however many reasons ask.
    const LensJudgement& judgedWith(const LensChanges& changes)
    {
        auto found = m_judged.find(changes);
        if (found == m_judged.end()) {
            const JudgeOptions again{m_options.toolRadius, false};
            // A change of anything but the sizes moves no sag: the lens's own walks serve.
            // The best-fit sphere runs to Øe: a new effective diameter is walked again too.
            const bool resized = std::any_of(changes.begin(), changes.end(),
                                             [](const auto& c) { return c.first == "LensSize" || c.first == "Yukoukei"; });
            const std::shared_ptr<const Walked> walked = resized ? nullptr : m_records.walked;
            found = m_judged.emplace(changes, judge(WithChanges(m_lens, changes), again, nullptr, nullptr, nullptr, walked))
                        .first;
        }
        return found->second;
    }

    // Whether the changes remove every one of the lens's reasons and bring none.
    bool clearsAll(const LensChanges& changes)
    {
        const LensJudgement& j = judgedWith(changes);
        return j.verdict != Verdict::Unreadable && j.reasons.empty();
    }

private:
    std::vector<Remedy> found(const JudgedReason& reason)
    {
        const Reason key = reason.key;
        const std::optional<LensSide> side = InfoOf(key).side;
        std::vector<Remedy> out;
        if (key == Reason::EdgeThickness || key == Reason::Thinnest || key == Reason::Crossing) {
            out.push_back(thickness(key));
        } else if (isCondition(key)) {
            // Only the aspheric sides below ±5 µm are raised: a tolerance is never tightened.
            const bool raiseLeft = m_records.leftAspheric && m_records.leftPV < 5;
            const bool raiseRight = m_records.rightAspheric && m_records.rightPV < 5;
            if (raiseLeft || raiseRight) {
                Remedy pv{key, {}, std::string(raiseLeft && raiseRight ? "非球面側" : raiseLeft ? "左側" : "右側") +
                                       "のＰＶ値を±５μにすると、条件を満たします"};
                if (raiseLeft)
                    pv.changes.emplace_back("LeftPV", "5");
                if (raiseRight)
                    pv.changes.emplace_back("RightPV", "5");
                if (proved(pv))
                    out.push_back(pv);
            }
            const bool left = side == LensSide::Left;
            const bool inflection = key == Reason::LeftInflection || key == Reason::RightInflection;
            // The walk must stop short of the sample: its last one, the first beyond the rim, is the one before.
            const double y = inflection ? (left ? m_records.leftInflection : m_records.rightInflection)
                                        : (left ? m_records.left : m_records.right).first60;
            const double bound = std::isfinite(y) ? static_cast<double>(std::llround(y / 0.0001) - 1) * 0.0001 : NAN;
            if (!(bound > 0))
                out.push_back(none(key, "レンズの中心から当てはまります"));
            else
                out.push_back(size(key, bound, inflection ? "偏曲点がレンズの外になります" : "最終角度が６０度より小さくなります"));
        } else if (key == Reason::LeftToolRadius || key == Reason::RightToolRadius) {
            const bool left = side == LensSide::Left;
            const double from = (left ? m_records.left : m_records.right).firstBelowTool;
            // Its first sample is the walk's first: no smaller lens escapes it.
            if (std::isnan(from))
                out.push_back(none(key, "大きさを小さくしても直りません"));
            else if (from < 0.00015)
                out.push_back(none(key, "レンズの中心から工具が届きません"));
            else
                out.push_back(size(key, from, "工具が届きます"));
            // A tool reason comes only from an analysed side.
            const SideReport* side = !m_report ? nullptr : left ? &m_report->left : m_report->right ? &*m_report->right : nullptr;
            if (side) {
                const double tool = std::floor(side->figures.localRadiusMin * 100.0) / 100.0;
                if (tool >= 0.01)
                    out.push_back({key, {}, "工具半径を " + FormatFixed(tool, 2) + " mm 以下にすると、工具が届きます"});
                else
                    out.push_back(none(key, "工具半径が 0.01 mm 未満になります"));
            }
        } else if (key == Reason::EffectiveDiameter && m_lens.source) {
            // The design's clear aperture is what the element is for: the size grows around it.
            const double size = std::ceil((m_records.yukoukei + 2) * 10.0 - 1e-9) / 10.0;
            Remedy r{key, {{"LensSize", tenth(size)}},
                     "レンズの大きさを " + tenth(size) + " mm にすると、設計の有効径 " + ShortestText(m_records.yukoukei) +
                         " mm より２mm以上大きくなります"};
            out.push_back(size <= 100 && proved(r) ? r : none(key, "大きさを設計の有効径に合わせて大きくしても直りません"));
        } else if (key == Reason::EffectiveDiameter) {
            const double yukoukei = std::floor((m_records.job.lensSize - 2) * 10.0 + 1e-9) / 10.0;
            Remedy r{key, {{"Yukoukei", tenth(yukoukei)}},
                     "有効径を " + tenth(yukoukei) + " mm にすると、レンズの大きさより２mm以上小さくなります"};
            out.push_back(proved(r) ? r : none(key, "有効径を小さくしても直りません"));
        } else if (key == Reason::LensAccuracy || key == Reason::ThicknessAccuracy) {
            const bool lensAccuracy = key == Reason::LensAccuracy;
            Remedy r{key, {{lensAccuracy ? "LensSeido" : "ThicknessSeido", "0.05"}},
                     std::string(lensAccuracy ? "大きさの精度" : "中心厚の精度") + "を ±0.05 mm にします"};
            out.push_back(proved(r) ? r : none(key, "精度を変えても直りません"));
        } else if (key == Reason::LensSize) {
            out.push_back(none(key, "レンズの大きさは 10 から 100 mm の間です"));
        } else if (key == Reason::Thickness) {
            out.push_back(none(key, "中心厚は 30 mm より小さくします"));
        } else {
            out.push_back(none(key, "Sag量が負の面は直せません"));
        }
        return out;
    }

    static Remedy none(Reason key, const std::string& why)
    {
        Remedy r{key, {}, "改善案はありません（" + why + "）"};
        r.none = true;
        return r;
    }

    // Whether the change removes the reason and brings none the lens did not have; what it
    // would bring is kept for the reason's "none".
    bool proved(const Remedy& remedy)
    {
        if (!m_prove)
            return true;
        const LensJudgement& j = judgedWith(remedy.changes);
        if (j.verdict == Verdict::Unreadable || has(j.reasons, remedy.reason))
            return false;
        return accepted(j);
    }

    bool accepted(const LensJudgement& changed)
    {
        const std::vector<Reason> brought = broughtBy(changed, m_records.reasons);
        for (const Reason k : brought)
            if (std::find(m_brought.begin(), m_brought.end(), k) == m_brought.end())
                m_brought.push_back(k);
        return brought.empty();
    }

    Remedy thickness(Reason key)
    {
        double T = thicknessFor(m_records.edgeOffset);
        if (m_records.interiorOffset < 0)
            T = std::max(T, thicknessFor(m_records.interiorOffset));
        if (m_records.rimIncluded)
            T = std::max(T, thicknessFor(m_records.rimOffset));
        if (std::isnan(T))
            return none(key, "コバ厚がわかりません");
        static const std::map<Reason, const char*> gains{
            {Reason::EdgeThickness, "コバ厚が１ｍｍより厚くなります"},
            {Reason::Thinnest, "レンズの中の厚さが１ｍｍより厚くなります"},
            {Reason::Crossing, "左右の面が交わらなくなります"}};
        // The records decide; rounding at a sample may still need one more step.
        for (int attempt = 0; attempt < 3 && T < 30; ++attempt, T += 0.01) {
            const std::string text = FormatFixed(T, 2);
            Remedy r{key, {{"Thickness", text}}, "中心厚を " + text + " mm 以上にすると、" + gains.at(key)};
            if (m_prove) {
                const LensJudgement& j = judgedWith(r.changes);
                if (j.verdict == Verdict::Unreadable ||
                    has(j.reasons, Reason::EdgeThickness) || has(j.reasons, Reason::Thinnest) ||
                    has(j.reasons, Reason::Crossing))
                    continue;
                if (!accepted(j))
                    break;  // a thicker lens still brings it
            }
            return r;
        }
        return none(key, "中心厚が 30 mm 以上になります");
    }

    Remedy size(Reason key, double bound, const std::string& gain)
    {
        const double S = largestSizeBelow(bound);
        if (!(S >= 10))
            return none(key, "レンズの大きさが 10 mm より小さくなります");
        Remedy r{key, {{"LensSize", tenth(S)}}, ""};
        std::string also;
        // An imported element keeps the clear aperture its design uses.
        if (m_lens.source && m_records.yukoukei > S - 2)
            return none(key, "大きさを小さくすると設計の有効径 " + ShortestText(m_records.yukoukei) + " mm が入りません");
        if (m_records.yukoukei > S - 2) {
            r.changes.emplace_back("Yukoukei", tenth(S - 2));
            also = "（有効径 " + tenth(S - 2) + " mm）";
        }
        r.text = "レンズの大きさを " + tenth(S) + " mm 以下" + also + "にすると、" + gain;
        return proved(r) ? r : none(key, "大きさを小さくしても直りません");
    }

    const LensFile& m_lens;
    const JudgeOptions& m_options;
    const Records& m_records;
    bool m_prove;
    const LensReport* m_report = nullptr;
    std::map<LensChanges, LensJudgement> m_judged;
    std::vector<Reason> m_brought;  // what the current reason's withheld changes bring
};

// Adds the reason, or gives its key the later text: the last failing test of a key is on view.
void addReason(std::vector<JudgedReason>& reasons, Reason key, const std::string& text)
{
    const auto found = std::find_if(reasons.begin(), reasons.end(), [&](const JudgedReason& r) { return r.key == key; });
    if (found == reasons.end())
        reasons.push_back({key, text});
    else
        found->text = text;
}

// The whole specification check, on the lens's values or the defaults; whether the lens can be walked.
bool checkSpecification(const LensFile& lens, const LensJob& job, LensJudgement& out, Records& records)
{
    LensSpec spec;
    spec.LensSize = job.lensSize;
    spec.Thickness = job.thickness;
    spec.Yukoukei = records.yukoukei = FileNumberOr(lens[SpecField::Yukoukei], job.lensSize - 2, "Yukoukei");
    spec.LensSeido = FileNumberOr(lens[SpecField::LensSeido], 0.05, "LensSeido");
    spec.ThicknessSeido = FileNumberOr(lens[SpecField::ThicknessSeido], 0.05, "ThicknessSeido");
    out.leftPV = records.leftPV = pvOr(lens[SpecField::LeftPV], "LeftPV");
    out.rightPV = records.rightPV = pvOr(lens[SpecField::RightPV], "RightPV");
    records.leftAspheric = aspheric(lens.left);
    records.rightAspheric = job.lensForm != LensForm::PlanoConvex && aspheric(lens.right);
    bool walkable = true;
    for (const RangeRule* rule : CheckRanges(spec)) {
        static const std::map<SpecField, Reason> keys{
            {SpecField::LensSize, Reason::LensSize},   {SpecField::Yukoukei, Reason::EffectiveDiameter},
            {SpecField::LensSeido, Reason::LensAccuracy}, {SpecField::Thickness, Reason::Thickness},
            {SpecField::ThicknessSeido, Reason::ThicknessAccuracy}};
        addReason(out.reasons, keys.at(rule->field), rule->message);
        walkable = walkable && rule->field != SpecField::LensSize && rule->field != SpecField::Thickness;
    }
    return walkable;
}

// What the walked lens is judged for besides the check and the finishes: the sheet's notes, the
// whole lens's thickness, the tool and the A1 remarks; the conditions apart.
void judgeWalked(const LensJob& job, const JudgeOptions& options, Records& records, LensJudgement& out,
                 std::vector<JudgedReason>& conditions)
{
    const LensReport& r = *out.report;
    if (!(r.edgeThickness > 1))
        out.reasons.push_back({Reason::EdgeThickness, SheetNoteText(SheetNote::EdgeThickness)});
    auto side = [&](const SideReport& s, bool left) {
        if (s.inflection)
            conditions.push_back({left ? Reason::LeftInflection : Reason::RightInflection,
                                  SheetNoteText(left ? SheetNote::LeftInflection : SheetNote::RightInflection)});
        if (s.finalAngleShown >= SlopeLimitDegrees)
            conditions.push_back({left ? Reason::LeftFinalAngle : Reason::RightFinalAngle,
                                  SheetNoteText(left ? SheetNote::LeftFinalAngle : SheetNote::RightFinalAngle)});
    };
    side(r.left, true);
    if (r.right)
        side(*r.right, false);

    const LensPass pass = PassAt(records.walked->pass, job.thickness);
    out.thinnest = TruncThickness(pass.thinnest);
    out.thinnestHeight = pass.thinnestHeight;
    out.thicknessNote =
        ThicknessNoteOf(pass.thinnest, pass.thinnestHeight, pass.rimHeight, pass.crossingHeight, pass.rimIncluded);
    if (out.thicknessNote)
        out.reasons.push_back({out.thicknessNote->crossing ? Reason::Crossing : Reason::Thinnest,
                               ThicknessNoteText(*out.thicknessNote)});
    auto tool = [&](const SideReport& s, bool left) {
        if (!BelowToolRadius(s.figures, options.toolRadius))
            return;
        out.reasons.push_back({left ? Reason::LeftToolRadius : Reason::RightToolRadius,
                               std::string(left ? "左側" : "右側") + "の局所曲率半径 " +
                                   FormatFixed(s.figures.localRadiusMin, 2) + " mm（中心から " +
                                   FormatFixed(s.figures.localRadiusHeight, 1) + " mm）が工具半径 " +
                                   ShownDecimal(options.toolRadius, LengthDecimals) + " mm より小さいため、工具が届きません"});
    };
    tool(r.left, true);
    if (r.right)
        tool(*r.right, false);
    // The sheet's edge thickness keeps the walk's rule, which leaves A1 out.
    for (const bool left : {true, false}) {
        const SurfacePrescription* s = left ? &job.left : job.lensForm != LensForm::PlanoConvex && job.right ? &*job.right : nullptr;
        if (s && s->A[1] != 0)
            out.remarks.push_back({left ? Reason::LeftA1 : Reason::RightA1,
                                   std::string(left ? "左面" : "右面") + "の A1 の項は図面のコバ厚に入っていません（A1 を入れると " +
                                       FormatFixed(TruncThickness(RimThickness(job)), 4) + " mm）"});
    }

    records.edgeOffset = FormThickness(job.lensForm, 0.0, r.left.endSag, r.right ? r.right->endSag : 0.0);
    records.interiorOffset = pass.interiorOffset;
    records.rimOffset = records.walked->pass.rim;
    records.rimIncluded = pass.rimIncluded;
    records.leftInflection = r.left.inflectionY;
    records.rightInflection = r.right ? r.right->inflectionY : NAN;
    records.left = pass.left;
    records.right = pass.right;
}

LensJudgement judge(const LensFile& lens, const JudgeOptions& options, Records* keep, SagProfile* leftProfile,
                    SagProfile* rightProfile, std::shared_ptr<const Walked> walked)
{
    LensJudgement out;
    Records records;
    records.job = ReadLensJob(lens);
    const LensJob& job = records.job;
    const bool walkable = checkSpecification(lens, job, out, records);

    std::vector<JudgedReason> conditions;
    if (walkable) {
        const bool reused = walked != nullptr;
        records.walked = reused ? std::move(walked)
                                : std::make_shared<const Walked>(walkLens(job, options, leftProfile, rightProfile));
        out.report = records.walked->report;
        if (reused && out.report)
            SetCentreThickness(*out.report, job);
        out.reasons.insert(out.reasons.end(), records.walked->finishes.begin(), records.walked->finishes.end());
    }
    if (out.report)
        judgeWalked(job, options, records, out, conditions);
    if (lens.source)
        for (const int surface : lens.source->diffractive)
            out.remarks.push_back({Reason::Diffractive, "面 " + std::to_string(surface) +
                                                            " の回折構造は判定していません（基板の非球面を判定しました）"});
    if (lens.source && lens.source->traced) {
        auto diameter = [](const std::optional<FileText>& v) {
            const std::optional<double> d = v ? NumberOf(*v) : std::nullopt;
            return d ? "Ø" + ShownDecimal(*d, 2) : std::string("（なし）");
        };
        out.remarks.push_back({Reason::TracedSizes, "有効径は光線追跡によります（左面 " + diameter(lens.leftYukoukei) +
                                                        "、右面 " + diameter(lens.rightYukoukei) + "）"});
    }
    // A looser form tolerance already asked for meets the conditions: a remark, not a reason.
    const bool met = (records.leftAspheric || records.rightAspheric) && (!records.leftAspheric || records.leftPV >= 5) &&
                     (!records.rightAspheric || records.rightPV >= 5);
    for (const JudgedReason& c : conditions)
        (met ? out.remarks : out.reasons).push_back(c);

    out.verdict = Verdict::Ok;
    for (const JudgedReason& reason : out.reasons)
        out.verdict = !isCondition(reason.key) ? Verdict::Ng : std::max(out.verdict, Verdict::Conditional);
    records.reasons = out.reasons;
    if (keep)
        *keep = std::move(records);
    return out;
}

std::string changesText(const LensChanges& changes)
{
    std::string out;
    for (size_t i = 0; i < changes.size(); ++i)
        out += (i ? "、" : "") + std::string(fieldName(changes[i].first)) + " " + changes[i].second +
               (changes[i].first.find("PV") != std::string::npos ? " μm" : " mm");
    return out;
}

LensChanges mergedOf(const std::vector<LensChanges>& parts, size_t skip = SIZE_MAX)
{
    LensChanges changes;
    for (size_t i = 0; i < parts.size(); ++i)
        if (i != skip)
            merge(changes, parts[i]);
    return changes;
}

void findRemedies(const LensFile& lens, const JudgeOptions& options, LensJudgement& j, const Records& records,
                  bool prove)
{
    RemedyFinder finder(lens, options, records, prove);
    finder.setReport(j.report ? &*j.report : nullptr);
    // The combined change is made of parts, each one reason's change (a size with the
    // effective diameter it lowers is one part), in reason order.
    std::vector<LensChanges> parts;
    for (const JudgedReason& reason : j.reasons) {
        std::vector<Remedy> alternatives = finder.alternatives(reason);
        for (const Remedy& r : alternatives)
            if (!r.changes.empty()) {
                parts.push_back(r.changes);
                break;
            }
        j.remedies.insert(j.remedies.end(), alternatives.begin(), alternatives.end());
    }
    if (j.reasons.size() < 2 || parts.empty() || !prove)
        return;
    // Every reason's first alternative together, then those of the reasons still left.
    LensChanges changes = mergedOf(parts);
    bool cleared = false;
    for (int round = 0; round < 3 && !(cleared = finder.clearsAll(changes)); ++round) {
        if (finder.judgedWith(changes).verdict == Verdict::Unreadable)
            return;
        Records again;
        LensJudgement changed = judge(WithChanges(lens, changes), options, &again);
        findRemedies(WithChanges(lens, changes), options, changed, again, false);
        for (const Remedy& r : changed.remedies)
            if (has(j.reasons, r.reason) && !r.changes.empty())
                parts.push_back(r.changes);
        const LensChanges more = mergedOf(parts);
        if (more == changes)
            return;
        changes = more;
    }
    if (!cleared)
        return;
    // Only what is needed: a part stays only if the rest no longer removes every reason.
    for (size_t i = 0; i < parts.size() && parts.size() > 1;) {
        if (finder.clearsAll(mergedOf(parts, i)))
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    changes = mergedOf(parts);
    j.remedies.push_back({Reason::Combined, changes, changesText(changes) + " にすると、すべての理由がなくなります"});
}


} // namespace

const char* VerdictKey(Verdict verdict)
{
    static const char* const keys[] = {"ok", "conditional", "ng", "unreadable"};
    return keys[static_cast<int>(verdict)];
}

std::string VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok: return "製作可";
    case Verdict::Conditional: return "条件付き";
    case Verdict::Ng: return "製作不可";
    case Verdict::Unreadable: break;
    }
    return "判定できません";
}

LensJudgement JudgeLens(const LensFile& lens, const JudgeOptions& options)
{
    Records records;
    LensJudgement j = judge(lens, options, &records);
    if (options.remedies && !j.reasons.empty())
        findRemedies(lens, options, j, records, true);
    return j;
}

LensJudgement JudgeLens(const LensFile& lens, const JudgeOptions& options, SagProfile& left, SagProfile& right)
{
    Records records;
    LensJudgement j = judge(lens, options, &records, &left, &right);
    if (options.remedies && !j.reasons.empty())
        findRemedies(lens, options, j, records, true);
    return j;
}

bool IsRefusal(Reason reason)
{
    return InfoOf(reason).refusal;
}

const ReasonInfo& InfoOf(Reason reason)
{
    return Reasons[static_cast<size_t>(reason)];
}

const char* ReasonKey(Reason reason)
{
    return InfoOf(reason).key;
}

LensFile WithChanges(const LensFile& lens, const Remedy& remedy)
{
    return WithChanges(lens, remedy.changes);
}

LensFile WithChanges(const LensFile& lens, const LensChanges& changes)
{
    LensFile changed = lens;
    for (const auto& [key, text] : changes) {
        for (size_t i = 0; i < SpecFieldCount; ++i)
            if (key == SpecFieldNames[i])
                changed.spec[i] = FileText(text);
        // A new effective diameter is both sides'.
        if (key == "Yukoukei") {
            changed.leftYukoukei.reset();
            changed.rightYukoukei.reset();
        }
    }
    return changed;
}

const Remedy* RemedyToApply(const LensJudgement& judgement)
{
    const Remedy* first = nullptr;
    for (const Remedy& r : judgement.remedies) {
        if (r.reason == Reason::Combined)
            return &r;
        if (!first && !r.changes.empty())
            first = &r;
    }
    return first;
}
