// Strict conversion, general format, fixed patterns and step truncation.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FloatCase {
    const char* text;
    double value;
};

// Each case pairs an input text with the exact double StrToFloat must return, so EXPECT_EQ
// compares against the same literal the parser is meant to produce. Accepted forms: an optional
// sign, digits on either side of one point (".5" and "5." both pass), an optional signed exponent,
// and spaces at either end; "1e-400" underflows to 0 instead of failing.
TEST(StrToFloat, AcceptsDecimalNumbers)
{
    const FloatCase cases[] = {
        {"10.600", 10.6}, {"0.03", 0.03}, {"-0.1585502565845", -0.1585502565845}, {"+2", 2.0},
        {".5", 0.5},      {"5.", 5.0},    {"1E20", 1e20},                         {"1e-6", 1e-6},
        {"-3", -3.0},     {"2.5E+3", 2500.0}, {"1e-400", 0.0},                    {"0", 0.0},
        {" 12", 12.0},    {"12 ", 12.0},  {"  -1.5e2  ", -150.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text), c.value);
    }
}

TEST(StrToFloat, RejectsWhatIsNoNumber)
{
    // Every text here must throw a ConversionError that carries the exact input and the Float
    // kind. Spaces at the ends are trimmed, but a tab or a newline is not, and neither is a space
    // inside the number. Overflow ("1e400"), hex, nan, inf and full-width digits also count as no
    // number.
    for (const char* text : {"", " ", "   ", "1 2", "- 1", "1e 2", "\t1", "1\n", "abc", "1,5", "1.2.3", ".", "-", "e5", "1e", "1e+", "0x10",
                             "nan", "inf", "1e400", "１２", "--1"}) {
        SCOPED_TRACE(text);
        try {
            StrToFloat(text);
            // Reached only when no exception came, which marks the case as failed.
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.text(), text);
            EXPECT_EQ(e.kind(), ConversionError::Kind::Float);
        }
    }
}

TEST(StrToInt, AcceptsSignedDigitsWithin32Bits)
{
    EXPECT_EQ(StrToInt("150"), 150);
    EXPECT_EQ(StrToInt("-2"), -2);
    EXPECT_EQ(StrToInt("+7"), 7);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt(" 12"), 12);
    EXPECT_EQ(StrToInt("12  "), 12);
    EXPECT_EQ(StrToInt("-2147483648"), std::numeric_limits<int32_t>::min());
    // Only signed whole digits inside the 32-bit range pass, so "2147483648" (one past the
    // maximum) throws, as does any point or exponent.
    for (const char* text : {"", " ", "1.5", "1.", "1e2", "2147483648", "-2147483649", "abc", "+", "1 2", "  ", "- 1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToInt(text), ConversionError);
    }
}

// The text is parsed as a float and then cut toward zero, so "-1.9" gives -1, not -2. "3000000000"
// parses but does not fit 32 bits and throws with the OutOfRange kind, while a blank text fails at
// parsing with the Float kind; reportConversionError shows a different message for each kind.
TEST(StrToFloatTruncated, TruncatesTowardZeroAndRejectsWhatDoesNotFit)
{
    EXPECT_EQ(StrToFloatTruncated("1.9"), 1);
    EXPECT_EQ(StrToFloatTruncated("-1.9"), -1);
    EXPECT_EQ(StrToFloatTruncated("5"), 5);
    EXPECT_EQ(StrToFloatTruncated(" 7.5 "), 7);
    try {
        StrToFloatTruncated("3000000000");
        ADD_FAILURE() << "converted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::OutOfRange);
    }
    try {
        StrToFloatTruncated(" ");
        ADD_FAILURE() << "converted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::Float);
    }
}

TEST(FloatToStr, GeneralFormWithFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10.6, "10.6"},
        {3.0, "3"},
        {0.03, "0.03"},
        {1e-6, "1E-6"},
        {0.00001, "0.00001"},
        {0.0000099, "9.9E-6"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-0.1585502565845, "-0.1585502565845"},
        {-1e-6, "-1E-6"},
        {1.0102051443364382, "1.01020514433644"},
        {0.1 + 0.2, "0.3"},
        {0.0, "0"},
        {-0.0, "0"},
        {11.5, "11.5"},
        {123456789012345678.0, "1.23456789012346E17"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

// Rounding keeps the given decimals and pads with zeros. Halves go away from zero: -1.25 at 1
// gives -1.3, and 1.0005 at 3 gives 1.001. A carry can add a digit, as 9.9996 becomes 10.000.
TEST(FormatFixed, PatternsOfTheGlassScreens)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5168, 3, "1.517"}, {1.5, 3, "1.500"}, {0.5, 3, "0.500"},  {64.14, 1, "64.1"},
        {64.0, 1, "64.0"},    {1.0005, 3, "1.001"}, {9.9996, 3, "10.000"}, {0.04, 1, "0.0"},
        {0.0, 3, "0.000"},    {-1.25, 1, "-1.3"}, {123456.0, 1, "123456.0"}, {0.00049, 3, "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
    }
}

// Up to the given decimals with trailing zeros dropped: 20.0 gives "20" and 61.4699999999999 at 6
// gives "61.47". A tiny negative that rounds away, -0.00001 at 4, shows "0" without a sign. -1e30
// and NaN fall back to the general form. IsPlaneRadius accepts -1e30 but neither 1e19 nor NaN.
TEST(ShownDecimal, ImportedValuesAtTheScreensPrecision)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {19.81071806920596, 4, "19.8107"}, {17.810718069206, 4, "17.8107"}, {61.4699999999999, 6, "61.47"},
        {20.0, 4, "20"},                   {0.05, 4, "0.05"},              {-0.00001, 4, "0"},
        {55.235668, 6, "55.235668"},       {-1e30, 6, "-1E30"},             {std::nan(""), 4, "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShownDecimal(c.value, c.decimals), c.text);
    }
    EXPECT_TRUE(IsPlaneRadius(-1e30));
    EXPECT_FALSE(IsPlaneRadius(1e19));
    EXPECT_FALSE(IsPlaneRadius(std::nan("")));
}

// Each expectation is written as a whole count of steps times the step. For example,
// 1.0102051443364382 at 4 decimals keeps 10102 steps of 0.0001, and -1.23456 keeps -12345.
TEST(TruncStep, TruncatesTowardZeroAtTheStep)
{
    EXPECT_EQ(TruncStep(1.0102051443364382, 4), 10102 * 0.0001);
    EXPECT_EQ(TruncStep(11.5370857, 1), 115 * 0.1);
    EXPECT_EQ(TruncStep(-0.00005, 4), 0.0);
    EXPECT_EQ(TruncStep(-1.23456, 4), -12345 * 0.0001);
    EXPECT_EQ(TruncStep(12.3456, 1), 123 * 0.1);
}

TEST(TruncStep, NotANumberAndHugeValuesAreDefined)
{
    EXPECT_TRUE(std::isnan(TruncStep(std::numeric_limits<double>::quiet_NaN(), 4)));
    EXPECT_EQ(TruncStep(std::numeric_limits<double>::infinity(), 1), std::numeric_limits<double>::infinity());
    // Beyond the 32-bit range the truncation continues in double precision instead of wrapping.
    EXPECT_EQ(TruncStep(1e6, 4), 1e10 * 0.0001);
    // -5e9 at 1 decimal is -5e10 steps, past the 32-bit range. 1e306 at 4 decimals would scale to
    // 1e310, beyond double, and comes back unchanged.
    EXPECT_EQ(TruncStep(-5e9, 1), -5e10 * 0.1);
    EXPECT_EQ(TruncStep(1e306, 4), 1e306);
}

} // namespace

// A value at most 1e-9 below the next step of 0.0001 counts as that step: 1.0001 - 9e-10 stays
// 1.0001, while 1.0001 - 2e-9 drops to 1.0000. Results are compared as the shortest text after
// ShownStep, so binary noise in the step product cannot fail a row.
TEST(TruncThickness, RoundingNoiseBelowAStepIsTheStep)
{
    const struct {
        double value;
        double expected;
    } rows[] = {
        {1.0001, 1.0001},
        {1.0001 - 4e-16, 1.0001},               // two ulps under: TruncStep gives 1.0000
        {1.0001 - 9e-10, 1.0001},               // within 1e-9 mm
        {1.0001 - 2e-9, 1.0000},                // beyond it: truncated
        {1.00019, 1.0001},
        {-0.0001 - 5e-10, -0.0001},             // below a negative step stays there
        {NAN, NAN},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        // NaN never equals itself, so that row is checked with isnan.
        if (std::isnan(r.expected)) {
            EXPECT_TRUE(std::isnan(TruncThickness(r.value)));
            continue;
        }
        EXPECT_EQ(ShortestText(ShownStep(TruncThickness(r.value), 4)), ShortestText(r.expected));
    }
    // Plain TruncStep on a value two ulps under 1.0001 yields a value whose shortest text is "1":
    // a whole step is lost.
    EXPECT_EQ(ShortestText(TruncStep(1.0001 - 4e-16, 4)), "1");  // the fault the rule is for
}

// ShownStep turns a count of steps times the step into the double whose shortest text has just
// those decimals; for example, 4820 × 0.0001 prints as "0.482".
TEST(ShownStep, FiguresPrintAsTheirDecimals)
{
    EXPECT_EQ(ShortestText(ShownStep(TruncStep(3.05530001, 4), 4)), "3.0553");
    EXPECT_EQ(ShortestText(ShownStep(4820 * 0.0001, 4)), "0.482");
    EXPECT_EQ(ShortestText(ShownStep(TruncStep(7.1, 1), 1)), "7.1");
    EXPECT_EQ(ShortestText(ShownStep(TruncStep(1.5010000001, 4), 4)), "1.501");
}

// A text that is well formed but too big for double or int32 is TooLarge, whatever its sign. Bad
// syntax or a blank is NotANumber.
TEST(NumberFault, TooLargeIsToldApart)
{
    EXPECT_EQ(FloatFault("1e400"), NumberFault::TooLarge);
    EXPECT_EQ(FloatFault("-1e999"), NumberFault::TooLarge);
    EXPECT_EQ(FloatFault("1,5"), NumberFault::NotANumber);
    EXPECT_EQ(FloatFault(" "), NumberFault::NotANumber);
    EXPECT_EQ(IntFault("2147483648"), NumberFault::TooLarge);
    EXPECT_EQ(IntFault("99999999999"), NumberFault::TooLarge);
    EXPECT_EQ(IntFault("1.5"), NumberFault::NotANumber);
}

// The text is A × 10^-E without product noise: -2.1 with 5 gives "-2.1E-5". With E = -2, 12 gives
// "1200". A non-whole E = 0.5 prints the computed value 10^-0.5 in full.
TEST(CoefficientText, TheValueTheLensHoldsWithoutNoise)
{
    const struct {
        double A, E;
        const char* text;
    } rows[] = {
        {-2.1, 5, "-2.1E-5"},                   // the product is -2.1000000000000002E-5
        {1.9279999999999998, 5, "1.928E-5"},    // an imported mantissa: the file's double
        {3.5, 8, "3.5E-8"},
        {-1.9279999999999998, 5, "-1.928E-5"},  // turned round: negated exactly
        {6, 2, "0.06"},
        {12, -2, "1200"},
        {0, 5, "0"},
        {1, 0.5, "0.31622776601683794"},        // an exponent that is no whole number: the value
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(CoefficientText(r.A, r.E), r.text);
    }
}

// ±1e30 and NaN show the plane text. Other radii keep up to six decimals with trailing zeros
// dropped: 19.81071806920596 gives "19.810718".
TEST(RadiusText, APlaneIsInfinity)
{
    EXPECT_EQ(RadiusText(1e30), "∞（平面）");
    EXPECT_EQ(RadiusText(-1e30), "∞（平面）");
    EXPECT_EQ(RadiusText(NAN), "∞（平面）");
    EXPECT_EQ(RadiusText(19.81071806920596), "19.810718");
    EXPECT_EQ(RadiusText(-30), "-30");
}
