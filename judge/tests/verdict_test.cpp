// The verdict of one lens, its reasons and the remedies that remove them, each proved.
#include "judge/verdict.h"

#include "judge/lensreport.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <string>

namespace {

// Parses a JSON literal through ParseLensFile, so each case reads as the lens file it would be on
// disk.
LensFile lens(const char* json)
{
    return ParseLensFile(QByteArray(json));
}

// Reduces judged reasons to their string keys in their own order, so comparisons check order and
// duplicates as well as membership.
std::vector<std::string> keys(const std::vector<JudgedReason>& reasons)
{
    std::vector<std::string> out;
    for (const JudgedReason& r : reasons)
        out.emplace_back(ReasonKey(r.key));
    return out;
}

// Returns the first remedy filed under the given reason key, or null. Alternatives are appended in
// the order each reason finds them, so this is that reason's first alternative, which may be a
// "none".
const Remedy* firstFor(const LensJudgement& j, const std::string& reason)
{
    const auto found = std::find_if(j.remedies.begin(), j.remedies.end(), [&](const Remedy& r) { return ReasonKey(r.reason) == reason; });
    return found == j.remedies.end() ? nullptr : &*found;
}

} // namespace

// One small lens per reason: its verdict, its first alternative, and the lens with that
// alternative applied judged again.
TEST(Verdict, EachReasonItsRemedyAndTheRemedyApplied)
{
    // One row per reason: the lens, the tool radius (NAN for none), the expected verdict and
    // reason keys, the first alternative's field changes, and the verdict once the applied remedy
    // is in.
    const struct {
        const char* what;
        const char* json;
        double tool;
        Verdict verdict;
        std::vector<std::string> reasons;
        std::vector<std::pair<std::string, std::string>> firstChanges;  // none: nothing offered
        Verdict after;
    } cases[] = {
        {"thinner inside than at the rim",
         R"({"LensSize":"20","Yukoukei":"18","LensForm":2,"Thickness":"1.1","Left":{"Radius":"10","K":"-1"},"Right":{"Radius":"12"}})",
         NAN, Verdict::Ng, {"thinnest"}, {{"Thickness", "1.21"}}, Verdict::Ok},
        {"a thin edge", R"({"LensSize":"20","LensForm":1,"Thickness":"1.5","Left":{"Radius":"50"}})", NAN, Verdict::Ng,
         {"edge_thickness"}, {{"Thickness", "2.02"}}, Verdict::Ok},
        {"surfaces that cross",
         R"({"LensSize":"20","LensForm":0,"Thickness":"1","Left":{"Radius":"20"},"Right":{"Radius":"20"}})", NAN,
         Verdict::Ng, {"edge_thickness", "crossing"}, {{"Thickness", "6.36"}}, Verdict::Ok},
        {"an inflection on an aspheric side with PV 1",
         R"({"LensSize":"30","Yukoukei":"28","LensForm":0,"Thickness":"8","LeftPV":"1","Left":{"Radius":"50","A":[0,0,0,-1],"E":[0,0,0,5]},"Right":{"Radius":"50"}})",
         NAN, Verdict::Conditional, {"left_inflection"}, {{"LeftPV", "5"}}, Verdict::Ok},
        {"the effective diameter too large",
         R"({"LensSize":"20","Yukoukei":"19","LensForm":0,"Thickness":"5","Left":{"Radius":"50"},"Right":{"Radius":"50"}})",
         NAN, Verdict::Ng, {"effective_diameter"}, {{"Yukoukei", "18.0"}}, Verdict::Ok},
        // An imported element keeps its design's clear aperture: the size grows around it.
        {"an imported element whose size leaves less than 2 mm",
         R"({"Version":2,"LensSize":"19.81","Yukoukei":"19.75","LensForm":0,"Thickness":"6","Left":{"Radius":"50"},"Right":{"Radius":"50"},"Source":{"File":"HoO.zmx","Element":1,"LeftSurface":2,"RightSurface":3,"Reversed":false}})",
         NAN, Verdict::Ng, {"effective_diameter"}, {{"LensSize", "21.8"}}, Verdict::Ok},
        {"an accuracy below 0.05",
         R"({"LensSize":"20","LensSeido":"0.03","LensForm":0,"Thickness":"5","Left":{"Radius":"50"},"Right":{"Radius":"50"}})",
         NAN, Verdict::Ng, {"lens_accuracy"}, {{"LensSeido", "0.05"}}, Verdict::Ok},
        {"a size beyond the limits",
         R"({"LensSize":"120","LensForm":0,"Thickness":"5","Left":{"Radius":"500"},"Right":{"Radius":"500"}})", NAN,
         Verdict::Ng, {"lens_size"}, {}, Verdict::Ng},
        {"a concave side tighter than the tool",
         R"({"LensSize":"20","LensForm":2,"Thickness":"4","Left":{"Radius":"30"},"Right":{"Radius":"80"}})", 100,
         Verdict::Ng, {"right_tool_radius"}, {}, Verdict::Ng},
    };
    for (const auto& c : cases) {
        // Labels any failure below with the row's description.
        SCOPED_TRACE(c.what);
        const LensFile l = lens(c.json);
        // The second option turns remedies on, so every alternative is proved by judging the
        // changed lens before it is listed.
        const LensJudgement j = JudgeLens(l, {c.tool, true});
        EXPECT_EQ(j.verdict, c.verdict);
        EXPECT_EQ(keys(j.reasons), c.reasons);
        // Every row names at least one reason, and the remedy is looked up under the first of
        // them.
        const Remedy* first = firstFor(j, c.reasons.front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->changes, c.firstChanges) << first->text;
        // RemedyToApply prefers a combined remedy and otherwise takes the first one with changes.
        // A combined remedy is only built for two or more reasons, as in the crossing row, where
        // edge_thickness and crossing both go through the same thickness search.
        const Remedy* applied = RemedyToApply(j);
        // Rows without changes expect nothing to apply and a text that starts with the no-remedy
        // phrase none() builds.
        if (c.firstChanges.empty()) {
            EXPECT_EQ(applied, nullptr);
            EXPECT_NE(first->text.find("改善案はありません"), std::string::npos) << first->text;
            continue;
        }
        ASSERT_NE(applied, nullptr);
        // Judged again with remedies off: only the changed lens's verdict and reasons matter here,
        // and keeping the tool radius keeps tool reasons comparable.
        const LensJudgement again = JudgeLens(WithChanges(l, *applied), {c.tool, false});
        EXPECT_EQ(again.verdict, c.after) << applied->text;
        const std::vector<std::string> left = keys(again.reasons);
        // Each of the lens's original reasons must be gone, not just the first.
        for (const std::string& key : c.reasons)
            EXPECT_EQ(std::count(left.begin(), left.end(), key), 0) << key;
    }
}

TEST(Verdict, ThePvConditionMetIsARemarkAndTheThinnestPointIsReported)
{
    const LensFile pv5 = lens(
        R"({"LensSize":"30","Yukoukei":"28","LensForm":0,"Thickness":"8","LeftPV":"5","Left":{"Radius":"50","A":[0,0,0,-1],"E":[0,0,0,5]},"Right":{"Radius":"50"}})");
    // With LeftPV at 5 the conditions count as met, so judge files the inflection under remarks
    // and leaves the verdict Ok.
    const LensJudgement j = JudgeLens(pv5);
    EXPECT_EQ(j.verdict, Verdict::Ok);
    EXPECT_TRUE(j.reasons.empty());
    EXPECT_EQ(keys(j.remarks), std::vector<std::string>{"left_inflection"});

    // Spheres have no aspheric side to loosen: a condition they cannot meet, the size the only way.
    const LensFile steep = lens(R"({"LensSize":"20","LensForm":0,"Thickness":"12","Left":{"Radius":"11"},"Right":{"Radius":"200"}})");
    // Both sides are spheres, so no PV change can be raised. Only the size alternative remains:
    // one remedy whose first change is LensSize.
    const LensJudgement s = JudgeLens(steep);
    EXPECT_EQ(s.verdict, Verdict::Conditional);
    // left_final_angle is a condition rather than a fault, so the verdict is Conditional, not Ng.
    EXPECT_EQ(keys(s.reasons), std::vector<std::string>{"left_final_angle"});
    ASSERT_EQ(s.remedies.size(), 1u);
    ASSERT_FALSE(s.remedies[0].changes.empty());
    EXPECT_EQ(s.remedies[0].changes[0].first, "LensSize");
    // The size remedy must end the condition once applied, judged without remedies.
    EXPECT_EQ(JudgeLens(WithChanges(steep, s.remedies[0]), {NAN, false}).verdict, Verdict::Ok);

    const LensJudgement thin = JudgeLens(
        lens(R"({"LensSize":"20","Yukoukei":"18","LensForm":2,"Thickness":"1.1","Left":{"Radius":"10","K":"-1"},"Right":{"Radius":"12"}})"));
    ASSERT_TRUE(thin.thinnest);
    // thinnest holds the truncated thickness, 0.9 here, while its height keeps the walk's value
    // near 6.63 mm; the text shows that height to one decimal as 6.6.
    EXPECT_DOUBLE_EQ(*thin.thinnest, 0.9);
    EXPECT_NEAR(thin.thinnestHeight, 6.63, 0.01);
    EXPECT_EQ(thin.reasons.front().text,
              "このレンズは中心から 6.6 mm の所で厚さが 0.9000 mm です。１ｍｍより厚くなるように変更してください。");
}

// A sag of 1E24 mm (found by the fuzzer) asks for a centre no count of 0.01 mm can reach.
TEST(Verdict, ARemedyBeyondEveryLimitIsNone)
{
    // With so large a sag, thicknessFor computes a start of at least 3000 hundredths and returns
    // 30.0. The attempt loop in thickness() needs T below 30, so it goes straight to the 30 mm
    // "none".
    const LensJudgement j = JudgeLens(
        lens(R"({"LensSize":"20","LensForm":1,"Thickness":"5","Left":{"Radius":"50","A":[0,0,0,1],"E":[0,0,0,-20]}})"));
    EXPECT_EQ(j.verdict, Verdict::Ng);
    ASSERT_FALSE(j.remedies.empty());
    // The edge thickness is the first reason, and its single "none" heads the remedies.
    EXPECT_EQ(j.remedies.front().reason, Reason::EdgeThickness);
    EXPECT_EQ(j.remedies.front().text, "改善案はありません（中心厚が 30 mm 以上になります）");
}

TEST(Verdict, APvBeyond32BitsCannotBeJudged)
{
    // Three inputs pvOr refuses, each with InputError: a JSON number whose truncation reaches
    // ±2^31, a string out of range for the truncating conversion, and a string that is no number.
    for (const char* pv : {R"(1e30)", R"("1e30")", R"("abc")"}) {
        SCOPED_TRACE(pv);
        // The PV is spliced in raw, so the first case stays a JSON number and the others stay
        // quoted strings.
        const std::string json = std::string(R"({"LensSize":"20","LensForm":1,"Thickness":"5","LeftPV":)") + pv +
                                 R"(,"Left":{"Radius":"50"}})";
        EXPECT_THROW(JudgeLens(lens(json.c_str())), InputError);
    }
}

TEST(Verdict, SeveralReasonsGetOneCombinedChange)
{
    const LensFile both = lens(
        R"({"LensSize":"20","Yukoukei":"19","LensSeido":"0.03","LensForm":1,"Thickness":"1.5","Left":{"Radius":"50"}})");
    const LensJudgement j = JudgeLens(both);
    // Range reasons from the specification check come before the walk's, so both precede
    // edge_thickness.
    EXPECT_EQ(keys(j.reasons), (std::vector<std::string>{"effective_diameter", "lens_accuracy", "edge_thickness"}));
    ASSERT_FALSE(j.remedies.empty());
    // The combined remedy is appended after every reason's alternatives, so it is last.
    const Remedy& combined = j.remedies.back();
    EXPECT_EQ(combined.reason, Reason::Combined);
    // The parts are merged in reason order, and each field appears once.
    EXPECT_EQ(combined.changes, (std::vector<std::pair<std::string, std::string>>{
                                    {"Yukoukei", "18.0"}, {"LensSeido", "0.05"}, {"Thickness", "2.02"}}));
    EXPECT_EQ(JudgeLens(WithChanges(both, combined), {NAN, false}).verdict, Verdict::Ok);
}

// Shells of equal radii are exactly as thick as their centre everywhere: no sum of sags may take
// a whole 0.0001 mm off, at the rim or inside.
TEST(Verdict, UniformShellsAreTheirCentreThickness)
{
    // 5 radii × 3 sizes × 3 thicknesses give 45 lenses. The effective diameter is kept 2 mm under
    // the size so the range check raises nothing.
    for (const int radius : {20, 35, 50, 75, 100})
        for (const int size : {10, 20, 30})
            for (const char* T : {"1.0001", "1.0005", "1.0009"}) {
                const std::string json = "{\"LensSize\":" + std::to_string(size) + ",\"Yukoukei\":" +
                                         std::to_string(size - 2) + ",\"LensForm\":2,\"Thickness\":" + T +
                                         ",\"Left\":{\"Radius\":" + std::to_string(radius) + "},\"Right\":{\"Radius\":" +
                                         std::to_string(radius) + "}}";
                SCOPED_TRACE(json);
                const LensJudgement j = JudgeLens(lens(json.c_str()), {NAN, false});
                ASSERT_TRUE(j.report && j.thinnest);
                // Both the rim's edge thickness and the thinnest point, shown at four decimals,
                // must print exactly as entered, so 1.0005 must not become 1.0004.
                EXPECT_EQ(ShortestText(ShownStep(j.report->edgeThickness, 4)), T);
                EXPECT_EQ(ShortestText(ShownStep(*j.thinnest, 4)), T);
                // The streamed message is evaluated only when the expectation fails, so front() is
                // read only when a reason exists.
                EXPECT_TRUE(j.reasons.empty()) << j.reasons.front().text;
            }
}

// What the judgement says of lenses at the edges of its rules, each reason's texts included.
TEST(Verdict, LensesAtTheLimitsOfTheRules)
{
    const struct {
        const char* what;
        const char* json;
        double tool;
        Verdict verdict;
        std::vector<std::string> reasons;
        // A key prefixed with "remedy " names a remedy's reason; a bare key searches reasons and
        // remarks.
        std::vector<std::pair<std::string, std::string>> expectTexts;  // key (reason, remark or remedy) and a part of its text
    } cases[] = {
        {"A1 makes the rim thin where the sheet's edge does not",
         R"({"LensSize":20,"Yukoukei":18,"LensForm":1,"Thickness":2.3,"Left":{"Radius":50,"A":[5],"E":[2]}})", NAN,
         Verdict::Ng, {"thinnest"},
         {{"thinnest", "中心から 10.0 mm の所で厚さが 0.7897 mm"},
          {"left_a1", "左面の A1 の項は図面のコバ厚に入っていません（A1 を入れると 0.7897 mm）"},
          {"remedy thinnest", "中心厚を 2.52 mm 以上にすると"}}},
        {"a sphere just wider than the lens ends its walk at the rim",
         R"({"LensSize":20,"Yukoukei":18,"LensForm":1,"Thickness":11,"Left":{"Radius":10.00005}})", NAN,
         Verdict::Conditional, {"left_final_angle"}, {{"remedy left_final_angle", "レンズの大きさを"}}},
        {"the check's last message for a key",
         R"({"LensSize":20,"Yukoukei":20,"LensForm":0,"Thickness":5,"Left":{"Radius":50},"Right":{"Radius":50}})", NAN,
         Verdict::Ng, {"effective_diameter"}, {{"effective_diameter", "　有効径はレンズサイズより２ミリ以上小さくして下さい"}}},
        {"both finishes",
         R"({"LensSize":20,"Yukoukei":18,"LensForm":0,"Thickness":5,"Left":{"Radius":-50},"Right":{"Radius":-50}})", NAN,
         Verdict::Ng, {"left_finish", "right_finish"},
         {{"right_finish", "右側: "}, {"remedy left_finish", "改善案はありません（Sag量が負の面は直せません）"}}},
        {"a PV already loose stays so",
         R"({"LensSize":"30","Yukoukei":"28","LensForm":0,"Thickness":"8","LeftPV":"10","RightPV":"1","Left":{"Radius":"50","A":[0,0,0,-1],"E":[0,0,0,5]},"Right":{"Radius":"50","K":"-0.5"}})",
         NAN, Verdict::Conditional, {"left_inflection"},
         {{"remedy left_inflection", "右側のＰＶ値を±５μにすると、条件を満たします"}}},
        {"a tool that reaches nowhere from the centre",
         R"({"LensSize":20,"Yukoukei":18,"LensForm":2,"Thickness":4,"Left":{"Radius":30},"Right":{"Radius":80}})", 100,
         Verdict::Ng, {"right_tool_radius"},
         {{"remedy right_tool_radius", "改善案はありません（レンズの中心から工具が届きません）"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Remedies are on, so remedy texts are available for the checks below.
        const LensJudgement j = JudgeLens(lens(c.json), {c.tool, true});
        EXPECT_EQ(j.verdict, c.verdict);
        EXPECT_EQ(keys(j.reasons), c.reasons);
        for (const auto& [key, part] : c.expectTexts) {
            std::vector<std::string> texts;
            // Gathers the texts of every reason and remark carrying this key.
            for (const auto* list : {&j.reasons, &j.remarks})
                for (const JudgedReason& r : *list)
                    if (ReasonKey(r.key) == key)
                        texts.push_back(r.text);
            // Remedies match only through the "remedy " prefix, so a reason and its remedy are
            // checked apart.
            for (const Remedy& r : j.remedies)
                if ("remedy " + std::string(ReasonKey(r.reason)) == key)
                    texts.push_back(r.text);
            const std::string wanted = part;
            // The expected part need only appear inside one of the gathered texts.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(wanted) != std::string::npos; }))
                << key << ": " << wanted;
        }
    }
    // The PV remedy never tightens the side already looser than ±5 µm.
    const LensJudgement pv = JudgeLens(lens(cases[4].json));
    EXPECT_EQ(pv.remedies.front().changes, (std::vector<std::pair<std::string, std::string>>{{"RightPV", "5"}}));
}

// With the tool, a thin edge and a tool reason: a smaller lens alone removes both, so the
// combined change is the size, not the size and a thicker centre that changes the optics.
TEST(Verdict, TheCombinedChangeKeepsOnlyWhatItNeeds)
{
    const LensFile oblate = lens(
        R"({"LensSize":20,"Yukoukei":18,"LensForm":2,"Thickness":2.2,"Left":{"Radius":20},"Right":{"Radius":40,"K":5}})");
    // The tool radius is 30 with remedies on. The edge thickness alone would ask for a thicker
    // centre, and the tool reason for a smaller size.
    const LensJudgement j = JudgeLens(oblate, {30, true});
    // The walk's edge reason comes before the tool reason.
    EXPECT_EQ(keys(j.reasons), (std::vector<std::string>{"edge_thickness", "right_tool_radius"}));
    const Remedy* combined = firstFor(j, "combined");
    ASSERT_NE(combined, nullptr);
    // The minimising pass drops the Thickness part because the size part alone clears both
    // reasons. The size part carries its effective diameter, 14.9 − 2 = 12.9, because 18 would
    // exceed S − 2.
    EXPECT_EQ(combined->changes, (std::vector<std::pair<std::string, std::string>>{{"LensSize", "14.9"}, {"Yukoukei", "12.9"}}));
    const LensJudgement after = JudgeLens(WithChanges(oblate, *combined), {30, false});
    // The reduced change must clear everything under the same tool.
    EXPECT_EQ(after.verdict, Verdict::Ok);
}
