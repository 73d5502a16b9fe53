// Strict decimal conversion, the general number format and step truncation shared by every screen.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not a number where one is needed. Thrown by the strict
// conversions; it ends the running reaction and reaches the default error report.
class ConversionError : public std::runtime_error {
public:
    enum class Kind { Float, Integer, OutOfRange };
    ConversionError(std::string text, Kind kind);

    const std::string& text() const { return m_text; }
    Kind kind() const { return m_kind; }

private:
    std::string m_text;
    Kind m_kind;
};

// Optional sign, digits with at most one point (".5" and "5." included) and an
// optional exponent; ASCII spaces before and after are ignored, none inside. Throws ConversionError otherwise, or when
// the magnitude overflows a double; an underflow reads as zero.
double StrToFloat(std::string_view text);

// Optional sign and digits only (spaces around ignored), within the 32-bit range;
// throws ConversionError.
int32_t StrToInt(std::string_view text);

// A decimal text truncated toward zero to a whole number (the PV fields).
// Throws ConversionError when the text is no number, or of kind OutOfRange when the
// result does not fit 32 bits.
int32_t StrToFloatTruncated(std::string_view text);

// General form: at most 15 significant digits, no trailing zeros, scientific
// ("1E-6", "1.5E20") only below 0.00001 or from 16 integer digits on.
// Not-a-number and infinities print as "NAN", "INF" and "-INF".
std::string FloatToStr(double value);

// The shortest decimal text that reads back as exactly this double ("11.9", "1E30"): lens files,
// imported values and every number the command line writes as JSON.
std::string ShortestText(double value);

// A value as the screens show it, whatever digits it holds (an imported 19.81071806920596):
// rounded to `decimals` places, trailing zeros dropped ("19.8107", "20"). Magnitudes of 1E15
// and more, and not-a-number, as FloatToStr gives them.
std::string ShownDecimal(double value, int decimals);
// Lengths and tolerances in mm, 0.0001 mm as the walk's sags; radii to 0.000001 mm as typed.
inline constexpr int LengthDecimals = 4;
inline constexpr int RadiusDecimals = 6;
// A radius of 1E20 mm or more stands for a plane.
bool IsPlaneRadius(double r);
// A coefficient a = 10^−E × A wherever it is printed outside its mantissa and exponent fields:
// the shorter of the value's shortest text and the mantissa's digits moved by E places, each of
// which stands for the coefficient the lens holds. A typed −2.1 E5 reads "-2.1E-5" (the product
// is −2.1000000000000002E-5), an imported "1.9279999999999998" E5 reads "1.928E-5" (the file's double).
std::string CoefficientText(double mantissa, double exponent);

// A radius wherever one is printed: as the screens show it, a plane (or no number) as 「∞（平面）」.
std::string RadiusText(double r);

// "#0.000" (decimals 3) and "#0.0" (decimals 1): at least one integer digit,
// exactly that many decimals, halves rounded away from zero at 15 significant digits.
std::string FormatFixed(double value, int decimals);

// Truncation toward zero at a decimal step of 10^-k, k = 1 (angles, heights) or
// 4 (sags, thicknesses): value × 10^k, truncated, × 0.1 or × 0.0001 (a product,
// not a division, so results match the sheet's historical figures).
// Not-a-number and infinities pass through unchanged; a multiple beyond the 32-bit
// range is truncated in double precision instead of wrapping.
double TruncStep(double value, int k);

// A thickness truncated to 0.0001 mm as TruncStep does, except that a value within 1e-9 mm below
// a multiple of 0.0001 counts as that multiple: a sum of sags one ulp short of T is T, not T − 0.0001.
double TruncThickness(double value);

// The figure a truncation stands for, as the double nearest its decimal (30553 / 10000, not
// 30553 × 0.0001): what leaves the program reads 3.0553, not 3.0553000000000003. k as TruncStep.
double ShownStep(double truncated, int k);

// Why a text does not convert where a number is needed: no number at all, or a number too large
// (for a double: 1e400; for a whole number: beyond 32 bits). For texts the conversion refused.
enum class NumberFault { NotANumber, TooLarge };
NumberFault FloatFault(std::string_view text);
NumberFault IntFault(std::string_view text);
