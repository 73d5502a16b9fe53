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
    for (const char* text : {"", " ", "   ", "1 2", "- 1", "1e 2", "\t1", "1\n", "abc", "1,5", "1.2.3", ".", "-", "e5", "1e", "1e+", "0x10",
                             "nan", "inf", "1e400", "１２", "--1"}) {
        SCOPED_TRACE(text);
        try {
            StrToFloat(text);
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
    for (const char* text : {"", " ", "1.5", "1.", "1e2", "2147483648", "-2147483649", "abc", "+", "1 2", "  ", "- 1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToInt(text), ConversionError);
    }
}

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
    EXPECT_EQ(TruncStep(-5e9, 1), -5e10 * 0.1);
    EXPECT_EQ(TruncStep(1e306, 4), 1e306);
}

} // namespace
