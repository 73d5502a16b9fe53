// The ISO 10110 codes: the forms each field takes, and the defaults the lens gives.
#include "lens/isocodes.h"

#include <gtest/gtest.h>

namespace {

// One text for one code, and whether IsoCodeError must accept it.
struct CodeCase {
    IsoCode code;
    const char* text;
    bool good;
};

TEST(IsoCodeForms, GoodAndWrongForms)
{
    const CodeCase cases[] = {
        {IsoCode::Form, "3/5(1/0.5)", true},
        {IsoCode::Form, "3/-(0.5)", true},
        {IsoCode::Form, "3/2", true},
        {IsoCode::Form, "3/5(1/0.5) λ=633nm", true},
        {IsoCode::Form, "3/5(1/0.5", false},
        {IsoCode::Form, "5(1/0.5)", false},
        {IsoCode::Form, "3/(1)", false},
        {IsoCode::Form, "3/1.(1)", false},
        {IsoCode::Centring, "4/2'30\"", true},
        {IsoCode::Centring, "4/0.01", true},
        {IsoCode::Centring, "4/30\"", true},
        {IsoCode::Centring, "4/2'", true},
        {IsoCode::Centring, "4/2'30", false},
        {IsoCode::Centring, "4/", false},
        {IsoCode::Imperfections, "5/3×0.16;L1×0.004", true},
        {IsoCode::Imperfections, "5/3x0.16; C2×0.1; L1×0.004; E0.5", true},
        {IsoCode::Imperfections, "5/3×0.16;L1", false},
        {IsoCode::Imperfections, "5/3", false},
        {IsoCode::Imperfections, "5/3×0.16;Q1×0.004", false},
        {IsoCode::Stress, "0/20", true},
        {IsoCode::Stress, "0/20nm", false},
        {IsoCode::Stress, "20", false},
        {IsoCode::Bubbles, "1/3×0.25", true},
        {IsoCode::Bubbles, "1/3×", false},
        {IsoCode::Inhomogeneity, "2/1;1", true},
        {IsoCode::Inhomogeneity, "2/0", true},
        {IsoCode::Inhomogeneity, "2/6;1", true},  // beyond the classes: a warning, not a refusal
        {IsoCode::Inhomogeneity, "2/1;0", true},
        // Every value of the right form passes; the bounds only warn.
        {IsoCode::Form, "3/999(999/999)", true},
        {IsoCode::Centring, "4/999'", true},
        {IsoCode::Centring, "4/999′", true},
        {IsoCode::Stress, "0/999999", true},
        {IsoCode::Laser, "6/0@0nm", true},
        {IsoCode::Imperfections, "5/0×0", true},
        // The rotationally symmetric part cannot exceed the irregularity.
        {IsoCode::Form, "3/3(0/2)", false},
        {IsoCode::Form, "3/3(2/2)", true},
        // Format characters turn a printed text round.
        {IsoCode::Coating, "AR \u202E400–700", false},
        {IsoCode::Coating, "AR \u2066x", false},
        {IsoCode::DrawingNumber, "A-1\u200E", false},
        {IsoCode::Form, "3/2\u2029", false},
        // 200 characters, not bytes.
        {IsoCode::Coating, "", true},
        {IsoCode::Laser, "6/5.0@1064nm-10ns", true},
        {IsoCode::Laser, "6/5.0@1064nm", true},
        {IsoCode::Laser, "6/5.0@1064", false},
        {IsoCode::Chamfer, "0.2×45°", true},
        {IsoCode::Chamfer, "0.2", true},
        {IsoCode::Chamfer, "0.2×45", false},
        {IsoCode::Coating, "AR 400–700 nm", true},
        {IsoCode::Coating, "AR\n", false},
        {IsoCode::Form, "", true},
    };
    // Every case is checked, and a failure prints the text with the error it got.
    for (const CodeCase& c : cases) {
        const auto error = IsoCodeError(c.code, c.text);
        EXPECT_EQ(!error.has_value(), c.good) << c.text << (error ? " → " + *error : std::string());
        // Only form errors must quote the code's example; refusals for control characters or
        // length are not checked for it.
        if (error && error->find("の書き方ではありません") != std::string::npos)
            EXPECT_NE(error->find("（例：" + IsoCodeExample(c.code) + "）"), std::string::npos) << *error;
    }
    // The exact wording: the code's title, then the example in full-width brackets.
    EXPECT_EQ(*IsoCodeError(IsoCode::Form, "3/5(1/0.5"), "3/ 面形状 の書き方ではありません（例：3/5(1/0.5)）");
    // A value of 300 digits must still be refused.
    EXPECT_TRUE(IsoCodeError(IsoCode::Form, "3/" + std::string(300, '1')).has_value());
    // The refusal names the offending character by its code point.
    EXPECT_EQ(*IsoCodeError(IsoCode::Coating, "AR \u202E400"),
              "コーティング に書式の制御文字（U+202E）は使えません");
    // 200 copies of a character that takes three bytes in UTF-8: 600 bytes, so the limit must be
    // counted in characters; one more ASCII letter goes over it.
    std::string japanese200;
    for (int i = 0; i < 200; ++i)
        japanese200 += "反";
    EXPECT_FALSE(IsoCodeError(IsoCode::Coating, japanese200));  // 600 bytes, 200 characters
    EXPECT_TRUE(IsoCodeError(IsoCode::Coating, japanese200 + "a"));
    // Both x and X inside an imperfection code become ×.
    EXPECT_EQ(NormalIsoCode(IsoCode::Imperfections, "5/3x0.16;L1X0.004"), "5/3×0.16;L1×0.004");
    // Coating is not among the codes that take ×, so its x stays.
    EXPECT_EQ(NormalIsoCode(IsoCode::Coating, "AR x"), "AR x");
    // A long text is scanned once: no backtracking, no recursion.
    EXPECT_TRUE(IsoCodeError(IsoCode::Imperfections, "5/" + std::string(150, '1') + "×").has_value());
}

TEST(IsoCodeForms, WarningsNameTheirBound)
{
    const struct {
        IsoCode code;
        const char* text;
        // Empty means the text must raise no warning at all.
        const char* bound;  // empty: no warning
    } cases[] = {
        {IsoCode::Stress, "0/20", ""},
        {IsoCode::Stress, "0/21", "20 nm/cm"},
        {IsoCode::Bubbles, "1/100×1.6", ""},
        {IsoCode::Bubbles, "1/101×0.1", "100"},
        {IsoCode::Bubbles, "1/3×2", "1.6"},
        {IsoCode::Inhomogeneity, "2/5;5", ""},
        {IsoCode::Inhomogeneity, "2/6;1", "5"},
        {IsoCode::Form, "3/20(20/20)", ""},
        {IsoCode::Form, "3/999(999/999)", "20"},
        {IsoCode::Centring, "4/60'", ""},
        {IsoCode::Centring, "4/61'", "60′"},
        {IsoCode::Centring, "4/1.5", "1 mm"},
        {IsoCode::Imperfections, "5/3×1.6;L1×0.004", ""},
        {IsoCode::Imperfections, "5/3×2.5", "1.6"},
        {IsoCode::Laser, "6/5@1064nm", ""},
        {IsoCode::Laser, "6/0@0nm", "0"},
    };
    // A text that warns must warn exactly once, and that warning must contain the bound.
    for (const auto& c : cases) {
        const std::vector<std::string> warnings = IsoCodeWarnings(c.code, c.text);
        if (std::string(c.bound).empty()) {
            EXPECT_TRUE(warnings.empty()) << c.text << " → " << (warnings.empty() ? "" : warnings[0]);
        } else {
            // ASSERT ends the whole test on a miscount, so later cases are not run.
            ASSERT_EQ(warnings.size(), 1u) << c.text;
            EXPECT_NE(warnings[0].find(c.bound), std::string::npos) << c.text << " → " << warnings[0];
        }
    }
}

TEST(IsoCodeForms, ChamferWidth)
{
    // Compared exactly, so the width must parse to the same double as the literal 0.2.
    EXPECT_EQ(ChamferWidth("0.2×45°"), 0.2);
    EXPECT_EQ(ChamferWidth("0.35"), 0.35);
    EXPECT_EQ(ChamferWidth(""), std::nullopt);
    // A text without a number gives no width rather than 0.
    EXPECT_EQ(ChamferWidth("wide"), std::nullopt);
}

TEST(IsoDefaults, FromTheLens)
{
    // 150″ is 2′ 30″; 120″ is a whole 2′, so the seconds are dropped; 45″ is under a minute, so
    // the minutes are dropped.
    EXPECT_EQ(CentringDefault(150)->code, "4/2'30\"");
    EXPECT_EQ(CentringDefault(150)->source, "光軸 150″ から");
    EXPECT_EQ(CentringDefault(120)->code, "4/2'");
    EXPECT_EQ(CentringDefault(45)->code, "4/45\"");
    // An optical axis of 0 gives no default.
    EXPECT_EQ(CentringDefault(0), std::nullopt);
    // FormDefault(2, 1, 2): A = 2, B = 1 + 2 = 3, C = 2, giving 3/2(3/2), which keeps C ≤ B.
    EXPECT_EQ(FormDefault(2, 1, 2)->code, "3/2(3/2)");    // B = アス + クセ, C = クセ
    EXPECT_EQ(FormDefault(3, 0, 2)->code, "3/3(2/2)");
    EXPECT_EQ(FormDefault(0.5, 0, 1)->code, "3/0.5(1/1)");
    // 2 × 1 µm ÷ (0.54607 ÷ 2) µm ≈ 7.33 fringes, rounded up to a tenth: 7.4.
    EXPECT_EQ(AsphereFormDefault(1)->code, "3/-(7.4)");  // 2 µm ÷ 0.273 µm = 7.33 → 7.4
    EXPECT_EQ(AsphereFormDefault(1)->source.rfind("形状の許容差 PV ±1 µm から", 0), 0u);
    EXPECT_EQ(AsphereFormDefault(0), std::nullopt);
    EXPECT_EQ(FormDefault(0, 0, 0), std::nullopt);
    // The defaults must themselves pass the form check.
    for (const char* code : {"4/2'30\"", "4/2'", "4/45\""})
        EXPECT_FALSE(IsoCodeError(IsoCode::Centring, code)) << code;
    EXPECT_FALSE(IsoCodeError(IsoCode::Form, FormDefault(0.5, 0, 1)->code));

    LensSpec spec;
    spec.Koujiku = 150;
    spec.LeftNt = 2;
    spec.LeftAsu = 1;
    spec.LeftKuse = 2;
    spec.RightNt = 3;
    spec.RightPV = 2;
    IsoCodes own;
    own.right.centring = "4/1'";
    // The left side counts as spherical and takes its form from its fringe counts; the right is
    // aspheric and takes its form from RightPV, so RightNt = 3 plays no part.
    const IsoCodes withDefaults = WithIsoDefaults(own, spec, true, false);
    EXPECT_EQ(withDefaults.left.centring, "4/2'30\"");
    EXPECT_EQ(withDefaults.right.centring, "4/1'");  // the lens's own code stands
    EXPECT_EQ(withDefaults.left.form, "3/2(3/2)");
    // 2 × 2 µm ÷ 0.273 µm ≈ 14.65, rounded up to 14.7.
    EXPECT_EQ(withDefaults.right.form, "3/-(14.7)");  // an aspheric side's form is its PV, not its fringes
    // Codes with no source in the spec stay empty.
    EXPECT_EQ(withDefaults.stress, "");       // nothing invented
}

} // namespace
