// The ISO 10110 codes: the forms each field takes, and the defaults the lens gives.
#include "lens/isocodes.h"

#include <gtest/gtest.h>

namespace {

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
        {IsoCode::Inhomogeneity, "2/6;1", false},
        {IsoCode::Inhomogeneity, "2/1;0", false},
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
    for (const CodeCase& c : cases) {
        const auto error = IsoCodeError(c.code, c.text);
        EXPECT_EQ(!error.has_value(), c.good) << c.text << (error ? " → " + *error : std::string());
        if (error && c.code != IsoCode::Coating)
            EXPECT_NE(error->find("（例：" + IsoCodeExample(c.code) + "）"), std::string::npos) << *error;
    }
    EXPECT_EQ(*IsoCodeError(IsoCode::Form, "3/5(1/0.5"), "3/ 面形状 の書き方ではありません（例：3/5(1/0.5)）");
    EXPECT_TRUE(IsoCodeError(IsoCode::Form, "3/" + std::string(300, '1')).has_value());
    // A long text is scanned once: no backtracking, no recursion.
    EXPECT_TRUE(IsoCodeError(IsoCode::Imperfections, "5/" + std::string(150, '1') + "×").has_value());
}

TEST(IsoCodeForms, ChamferWidth)
{
    EXPECT_EQ(ChamferWidth("0.2×45°"), 0.2);
    EXPECT_EQ(ChamferWidth("0.35"), 0.35);
    EXPECT_EQ(ChamferWidth(""), std::nullopt);
    EXPECT_EQ(ChamferWidth("wide"), std::nullopt);
}

TEST(IsoDefaults, FromTheLens)
{
    EXPECT_EQ(CentringDefault(150)->code, "4/2'30\"");
    EXPECT_EQ(CentringDefault(150)->source, "光軸 150″ から");
    EXPECT_EQ(CentringDefault(120)->code, "4/2'");
    EXPECT_EQ(CentringDefault(45)->code, "4/45\"");
    EXPECT_EQ(CentringDefault(0), std::nullopt);
    EXPECT_EQ(FormDefault(2, 1, 2)->code, "3/2(1/2)");
    EXPECT_EQ(FormDefault(0.5, 0, 1)->code, "3/0.5(0/1)");
    EXPECT_EQ(FormDefault(0, 0, 0), std::nullopt);
    for (const char* code : {"4/2'30\"", "4/2'", "4/45\""})
        EXPECT_FALSE(IsoCodeError(IsoCode::Centring, code)) << code;
    EXPECT_FALSE(IsoCodeError(IsoCode::Form, FormDefault(0.5, 0, 1)->code));

    LensSpec spec;
    spec.Koujiku = 150;
    spec.LeftNt = 2;
    spec.LeftAsu = 1;
    spec.LeftKuse = 2;
    spec.RightNt = 3;
    IsoCodes own;
    own.right.centring = "4/1'";
    const IsoCodes withDefaults = WithIsoDefaults(own, spec, true, false);
    EXPECT_EQ(withDefaults.left.centring, "4/2'30\"");
    EXPECT_EQ(withDefaults.right.centring, "4/1'");  // the lens's own code stands
    EXPECT_EQ(withDefaults.left.form, "3/2(1/2)");
    EXPECT_EQ(withDefaults.right.form, "");  // an aspheric side's form is not its fringes
    EXPECT_EQ(withDefaults.stress, "");       // nothing invented
}

} // namespace
