// The verdict of one lens, its reasons and the remedies that remove them, each proved.
#include "judge/verdict.h"

#include "judge/lensreport.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>

namespace {

LensFile lens(const char* json)
{
    return ParseLensFile(QByteArray(json));
}

std::vector<std::string> keys(const std::vector<JudgedReason>& reasons)
{
    std::vector<std::string> out;
    for (const JudgedReason& r : reasons)
        out.push_back(r.key);
    return out;
}

const Remedy* firstFor(const LensJudgement& j, const std::string& reason)
{
    const auto found = std::find_if(j.remedies.begin(), j.remedies.end(), [&](const Remedy& r) { return r.reason == reason; });
    return found == j.remedies.end() ? nullptr : &*found;
}

} // namespace

// One small lens per reason: its verdict, its first alternative, and the lens with that
// alternative applied judged again.
TEST(Verdict, EachReasonItsRemedyAndTheRemedyApplied)
{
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
        SCOPED_TRACE(c.what);
        const LensFile l = lens(c.json);
        const LensJudgement j = JudgeLens(l, {c.tool, true});
        EXPECT_EQ(j.verdict, c.verdict);
        EXPECT_EQ(keys(j.reasons), c.reasons);
        const Remedy* first = firstFor(j, c.reasons.front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->changes, c.firstChanges) << first->text;
        const Remedy* applied = RemedyToApply(j);
        if (c.firstChanges.empty()) {
            EXPECT_EQ(applied, nullptr);
            EXPECT_NE(first->text.find("改善案はありません"), std::string::npos) << first->text;
            continue;
        }
        ASSERT_NE(applied, nullptr);
        const LensJudgement again = JudgeLens(WithChanges(l, *applied), {c.tool, false});
        EXPECT_EQ(again.verdict, c.after) << applied->text;
        const std::vector<std::string> left = keys(again.reasons);
        for (const std::string& key : c.reasons)
            EXPECT_EQ(std::count(left.begin(), left.end(), key), 0) << key;
    }
}

TEST(Verdict, ThePvConditionMetIsARemarkAndTheThinnestPointIsReported)
{
    const LensFile pv5 = lens(
        R"({"LensSize":"30","Yukoukei":"28","LensForm":0,"Thickness":"8","LeftPV":"5","Left":{"Radius":"50","A":[0,0,0,-1],"E":[0,0,0,5]},"Right":{"Radius":"50"}})");
    const LensJudgement j = JudgeLens(pv5);
    EXPECT_EQ(j.verdict, Verdict::Ok);
    EXPECT_TRUE(j.reasons.empty());
    EXPECT_EQ(keys(j.remarks), std::vector<std::string>{"left_inflection"});

    // Spheres have no aspheric side to loosen: a condition they cannot meet, the size the only way.
    const LensFile steep = lens(R"({"LensSize":"20","LensForm":0,"Thickness":"12","Left":{"Radius":"11"},"Right":{"Radius":"200"}})");
    const LensJudgement s = JudgeLens(steep);
    EXPECT_EQ(s.verdict, Verdict::Conditional);
    EXPECT_EQ(keys(s.reasons), std::vector<std::string>{"left_final_angle"});
    ASSERT_EQ(s.remedies.size(), 1u);
    ASSERT_FALSE(s.remedies[0].changes.empty());
    EXPECT_EQ(s.remedies[0].changes[0].first, "LensSize");
    EXPECT_EQ(JudgeLens(WithChanges(steep, s.remedies[0]), {NAN, false}).verdict, Verdict::Ok);

    const LensJudgement thin = JudgeLens(
        lens(R"({"LensSize":"20","Yukoukei":"18","LensForm":2,"Thickness":"1.1","Left":{"Radius":"10","K":"-1"},"Right":{"Radius":"12"}})"));
    ASSERT_TRUE(thin.thinnest);
    EXPECT_DOUBLE_EQ(*thin.thinnest, 0.9);
    EXPECT_NEAR(thin.thinnestHeight, 6.63, 0.01);
    EXPECT_EQ(thin.reasons.front().text,
              "このレンズは中心から 6.6 mm の所で厚さが 0.9000 mm です。１ｍｍより厚くなるように変更してください。");
}

// A sag of 1E24 mm (found by the fuzzer) asks for a centre no count of 0.01 mm can reach.
TEST(Verdict, ARemedyBeyondEveryLimitIsNone)
{
    const LensJudgement j = JudgeLens(
        lens(R"({"LensSize":"20","LensForm":1,"Thickness":"5","Left":{"Radius":"50","A":[0,0,0,1],"E":[0,0,0,-20]}})"));
    EXPECT_EQ(j.verdict, Verdict::Ng);
    ASSERT_FALSE(j.remedies.empty());
    EXPECT_EQ(j.remedies.front().reason, "edge_thickness");
    EXPECT_EQ(j.remedies.front().text, "改善案はありません（中心厚が 30 mm 以上になります）");
}

TEST(Verdict, APvBeyond32BitsCannotBeJudged)
{
    for (const char* pv : {R"(1e30)", R"("1e30")", R"("abc")"}) {
        SCOPED_TRACE(pv);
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
    EXPECT_EQ(keys(j.reasons), (std::vector<std::string>{"effective_diameter", "lens_accuracy", "edge_thickness"}));
    ASSERT_FALSE(j.remedies.empty());
    const Remedy& combined = j.remedies.back();
    EXPECT_EQ(combined.reason, "combined");
    EXPECT_EQ(combined.changes, (std::vector<std::pair<std::string, std::string>>{
                                    {"Yukoukei", "18.0"}, {"LensSeido", "0.05"}, {"Thickness", "2.02"}}));
    EXPECT_EQ(JudgeLens(WithChanges(both, combined), {NAN, false}).verdict, Verdict::Ok);
}
