// The presence and range rules of the specification check.
#include "lens/speccheck.h"

using F = SpecField;

// One rule per field, in SpecField order, which is also the order CheckPresence reports in. The
// first six fields are examined whatever the screen enables; the side-quality fields only while
// enabled.
const std::array<PresenceRule, SpecFieldCount> PresenceRules{{
    {F::LensSize, true, "　レンズの大きさが入力されてません。"},
    {F::Yukoukei, true, "　有効径が入力されてません。"},
    {F::LensSeido, true, "　レンズの大きさの精度が入力されてません。"},
    {F::Thickness, true, "　レンズの中心厚が指定されていません。。"},
    {F::ThicknessSeido, true, "　レンズの中心厚の精度が指定されていません。。"},
    {F::Koujiku, true, "　光軸が指定されていません。。"},
    {F::LeftAsu, false, "　レンズの左側アスが指定されていません。。"},
    {F::LeftKuse, false, "　レンズの左側クセが指定されていません。。"},
    {F::LeftNt, false, "　レンズの左側ニュートンが指定されていません。。"},
    {F::LeftPV, false, "　レンズの左側PV値±が指定されていません。。"},
    {F::RightAsu, false, "　レンズの右側アスが指定されていません。。"},
    {F::RightKuse, false, "　レンズの右側クセが指定されていません。。"},
    {F::RightNt, false, "　レンズの右側ニュートンが指定されていません。。"},
    {F::RightPV, false, "　レンズの右側PV値±が指定されていません。。"},
}};

// Each lambda returns true when the spec fails. Yukoukei has two rules that can fail together:
// equal to LensSize, 20 and 20, trips both (20 ≥ 20, and 20 − 2 = 18 < 20); 1.5 mm smaller, 12 and
// 10.5, trips only the second (10 < 10.5).
const std::array<RangeRule, 7> RangeRules{{
    {[](const LensSpec& s) { return s.LensSize < 10; }, F::LensSize,
     "　レンズの大きさは１０から１００の間です"},
    {[](const LensSpec& s) { return s.LensSize > 100; }, F::LensSize,
     "　レンズの大きさは１０から１００の間です"},
    {[](const LensSpec& s) { return s.Yukoukei >= s.LensSize; }, F::Yukoukei,
     "　有効径がレンズサイズ以上になっています"},
    {[](const LensSpec& s) { return s.LensSize - 2 < s.Yukoukei; }, F::Yukoukei,
     "　有効径はレンズサイズより２ミリ以上小さくして下さい"},
    {[](const LensSpec& s) { return s.LensSeido < 0.05; }, F::LensSeido,
     "　レンズの大きさの精度に０．０５以下の数値が指定されています。"},
    {[](const LensSpec& s) { return s.Thickness >= 30; }, F::Thickness,
     "　レンズの中心厚に３０ミリ以上の数値が指定されています。"},
    {[](const LensSpec& s) { return s.ThicknessSeido < 0.05; }, F::ThicknessSeido,
     "　レンズの中心厚の精度に０．０５ミリ以下の数値が指定されています。"},
}};

std::vector<const PresenceRule*> CheckPresence(const SpecTexts& texts,
                                               const std::array<bool, SpecFieldCount>& enabled)
{
    std::vector<const PresenceRule*> failures;
    for (const PresenceRule& rule : PresenceRules) {
        // The rule's field, not its position in the table, indexes both enabled and the texts.
        const auto index = static_cast<size_t>(rule.field);
        // Only a zero-length text counts as empty; " " passes.
        if ((rule.alwaysExamined || enabled[index]) && texts.text[index].empty())
            failures.push_back(&rule);
    }
    // The pointers point into the static table and stay valid for the program's life.
    return failures;
}

std::vector<const RangeRule*> CheckRanges(const LensSpec& spec)
{
    std::vector<const RangeRule*> failures;
    // No early exit: a spec can collect several failures, even two on one field.
    for (const RangeRule& rule : RangeRules)
        if (rule.fails(spec))
            failures.push_back(&rule);
    return failures;
}
