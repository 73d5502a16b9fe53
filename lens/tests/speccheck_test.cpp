// Presence and range rules of the specification check.
#include "lens/speccheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field holds "1", so only a field a test clears can be reported empty.
SpecTexts filled()
{
    SpecTexts t;
    t.text.fill("1");
    return t;
}

std::array<bool, SpecFieldCount> allEnabled()
{
    // A std::array<bool> declared this way is uninitialised, so it must be filled.
    std::array<bool, SpecFieldCount> enabled;
    enabled.fill(true);
    return enabled;
}

TEST(CheckPresence, EachFieldHasItsMessage)
{
    // Expected messages indexed by field number, the same order as the PresenceRules table.
    const char* messages[SpecFieldCount] = {
        "　レンズの大きさが入力されてません。",
        "　有効径が入力されてません。",
        "　レンズの大きさの精度が入力されてません。",
        "　レンズの中心厚が指定されていません。。",
        "　レンズの中心厚の精度が指定されていません。。",
        "　光軸が指定されていません。。",
        "　レンズの左側アスが指定されていません。。",
        "　レンズの左側クセが指定されていません。。",
        "　レンズの左側ニュートンが指定されていません。。",
        "　レンズの左側PV値±が指定されていません。。",
        "　レンズの右側アスが指定されていません。。",
        "　レンズの右側クセが指定されていません。。",
        "　レンズの右側ニュートンが指定されていません。。",
        "　レンズの右側PV値±が指定されていません。。",
    };
    for (int i = 0; i < SpecFieldCount; ++i) {
        SCOPED_TRACE(i);
        SpecTexts texts = filled();
        // Clearing one field at a time with all fields enabled, exactly that field's rule must
        // fire.
        texts.text[static_cast<size_t>(i)].clear();
        const auto failures = CheckPresence(texts, allEnabled());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(static_cast<int>(failures[0]->field), i);
        EXPECT_EQ(std::string(failures[0]->message), messages[i]);
    }
}

TEST(CheckPresence, SpacesAreNotEmptyAndDisabledQualityFieldsAreSkipped)
{
    SpecTexts texts = filled();
    // A space is not empty, so LensSize must not be reported.
    texts[SpecField::LensSize] = " ";
    texts[SpecField::LeftPV] = "";
    texts[SpecField::Koujiku] = "";
    auto enabled = allEnabled();
    // LeftPV is empty but disabled and not always examined, so it is skipped.
    enabled[static_cast<size_t>(SpecField::LeftPV)] = false;
    // Koujiku is disabled too, yet empty: it stays the one failure.
    enabled[static_cast<size_t>(SpecField::Koujiku)] = false;  // the first six are always examined
    const auto failures = CheckPresence(texts, enabled);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]->field, SpecField::Koujiku);
}

TEST(CheckPresence, AllFailuresInTableOrder)
{
    SpecTexts texts = filled();
    // Set out of table order on purpose; the report must still put LensSize first.
    texts[SpecField::Koujiku] = "";
    texts[SpecField::LensSize] = "";
    const auto failures = CheckPresence(texts, allEnabled());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0]->field, SpecField::LensSize);
    EXPECT_EQ(failures[1]->field, SpecField::Koujiku);
}

// Passes every range rule by the smallest margin on two of them: Yukoukei is exactly 2 mm under
// LensSize (18 is not < 18), and LensSeido is exactly 0.05 (not < 0.05).
LensSpec passing()
{
    LensSpec s;
    s.LensSize = 20;
    s.Yukoukei = 18;
    s.LensSeido = 0.05;
    s.Thickness = 5;
    s.ThicknessSeido = 0.05;
    return s;
}

TEST(CheckRanges, BoundariesAndMessages)
{
    const std::string sizeMsg = "　レンズの大きさは１０から１００の間です";
    const std::string atLeastMsg = "　有効径がレンズサイズ以上になっています";
    const std::string twoMmMsg = "　有効径はレンズサイズより２ミリ以上小さくして下さい";
    const std::string seidoMsg = "　レンズの大きさの精度に０．０５以下の数値が指定されています。";
    const std::string thickMsg = "　レンズの中心厚に３０ミリ以上の数値が指定されています。";
    const std::string thickSeidoMsg = "　レンズの中心厚の精度に０．０５ミリ以下の数値が指定されています。";
    // Each case changes passing() and lists its expected failures in RangeRules order.
    const struct {
        const char* name;
        void (*change)(LensSpec&);
        std::vector<std::pair<SpecField, std::string>> failures;
    } cases[] = {
        {"passing lens", [](LensSpec&) {}, {}},
        {"size exactly 10", [](LensSpec& s) { s.LensSize = 10; s.Yukoukei = 8; }, {}},
        {"size exactly 100", [](LensSpec& s) { s.LensSize = 100; s.Yukoukei = 98; }, {}},
        {"size below 10", [](LensSpec& s) { s.LensSize = 9.99; s.Yukoukei = 5; }, {{SpecField::LensSize, sizeMsg}}},
        {"size above 100", [](LensSpec& s) { s.LensSize = 100.01; s.Yukoukei = 50; },
         {{SpecField::LensSize, sizeMsg}}},
        {"diameter exactly 2 smaller", [](LensSpec& s) { s.LensSize = 12; s.Yukoukei = 10; }, {}},
        {"diameter 1.5 smaller", [](LensSpec& s) { s.LensSize = 12; s.Yukoukei = 10.5; },
         {{SpecField::Yukoukei, twoMmMsg}}},
        {"diameter equal to size", [](LensSpec& s) { s.Yukoukei = 20; },
         {{SpecField::Yukoukei, atLeastMsg}, {SpecField::Yukoukei, twoMmMsg}}},
        {"size tolerance 0.049", [](LensSpec& s) { s.LensSeido = 0.049; }, {{SpecField::LensSeido, seidoMsg}}},
        {"thickness exactly 30", [](LensSpec& s) { s.Thickness = 30; }, {{SpecField::Thickness, thickMsg}}},
        {"thickness 29.99", [](LensSpec& s) { s.Thickness = 29.99; }, {}},
        {"thickness tolerance 0.049", [](LensSpec& s) { s.ThicknessSeido = 0.049; },
         {{SpecField::ThicknessSeido, thickSeidoMsg}}},
        {"everything at once", [](LensSpec& s) {
             // Six failures: 5 < 10, 5 ≥ 5, 5 − 2 = 3 < 5, 0 < 0.05, 40 ≥ 30, 0 < 0.05. Only the
             // size-above-100 rule does not fire.
             s.LensSize = 5; s.Yukoukei = 5; s.LensSeido = 0; s.Thickness = 40; s.ThicknessSeido = 0; },
         {{SpecField::LensSize, sizeMsg}, {SpecField::Yukoukei, atLeastMsg}, {SpecField::Yukoukei, twoMmMsg},
          {SpecField::LensSeido, seidoMsg}, {SpecField::Thickness, thickMsg},
          {SpecField::ThicknessSeido, thickSeidoMsg}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LensSpec spec = passing();
        c.change(spec);
        const auto failures = CheckRanges(spec);
        // Checked first, so the index loop below stays inside both vectors.
        ASSERT_EQ(failures.size(), c.failures.size());
        for (size_t i = 0; i < failures.size(); ++i) {
            EXPECT_EQ(failures[i]->field, c.failures[i].first);
            // The const char* is compared with a std::string, so the texts are compared, not the
            // pointers.
            EXPECT_EQ(failures[i]->message, c.failures[i].second);
        }
    }
}

} // namespace
