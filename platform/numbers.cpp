// Strict decimal conversion, the general number format and step truncation.
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

// The message and text() keep the caller's text as given, surrounding spaces included, not the
// trimmed form that was parsed.
ConversionError::ConversionError(std::string text, Kind kind)
    : std::runtime_error("not a valid number: '" + text + "'"), m_text(std::move(text)), m_kind(kind)
{
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// At least one mantissa digit is needed on either side of the point, so ".5" and "5." pass while
// ".", "+" and "" fail; an 'e' or 'E' needs a digit after its optional sign, so "1e" and "1e+"
// fail. Any other character, inner spaces included, leaves i short of the end.
bool isDecimalNumber(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// Decimal exponent of the first significant digit of a valid number text; only its
// sign matters, to tell an underflow from an overflow.
long long leadingExponent(std::string_view s)
{
    // Precondition: s has passed isDecimalNumber, so s[0] exists and only digits, one point and an
    // exponent follow.
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    long long intDigits = 0;
    long long position = 0;
    bool seen = false;
    long long lead = 0;
    // position counts mantissa digits, intDigits those before the point, lead the index of the
    // first nonzero one. For "0.00123e-400": intDigits 1, lead 3, exponent −400, giving 1 − 3 − 1
    // − 400 = −403; "123" gives 2.
    for (; i < s.size() && (isDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            intDigits = position;
            continue;
        }
        if (!seen && s[i] != '0') {
            seen = true;
            lead = position;
        }
        ++position;
    }
    if (s.find('.') == std::string_view::npos)
        intDigits = position;
    long long exponent = 0;
    if (i < s.size()) {
        ++i;
        bool negative = false;
        if (s[i] == '+' || s[i] == '-')
            negative = s[i++] == '-';
        for (; i < s.size(); ++i)
            exponent = std::min<long long>(exponent * 10 + (s[i] - '0'), 1'000'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return intDigits - lead - 1 + exponent;
}

// ASCII spaces around a number are ignored: clearing a field leaves one, and a
// user typing after it should not be told the value is no number.
std::string_view trimSpaces(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    // Only ' ' is trimmed; an empty or all-space text gives an empty view, which both conversions
    // reject.
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

double StrToFloat(std::string_view original)
{
    const std::string_view text = trimSpaces(original);
    if (!isDecimalNumber(text))
        throw ConversionError(std::string(original), ConversionError::Kind::Float);
    // std::from_chars takes a leading '-' but not '+', so a plus sign is dropped here.
    std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports overflow and underflow alike as out of range; a negative leading exponent
    // means underflow, which reads as zero with the text's sign, so "-1e-400" gives −0.0.
    if (ec == std::errc::result_out_of_range) {
        if (leadingExponent(text) < 0)
            return text[0] == '-' ? -0.0 : 0.0;
        throw ConversionError(std::string(original), ConversionError::Kind::Float);
    }
    if (ec != std::errc() || ptr != digits.data() + digits.size() || std::isinf(value))
        throw ConversionError(std::string(original), ConversionError::Kind::Float);
    return value;
}

int32_t StrToInt(std::string_view original)
{
    const std::string_view text = trimSpaces(original);
    // A lone sign or an empty text leaves digitsOnly false, so text[0] below is reached only on
    // non-empty text.
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool digitsOnly = text.size() > start;
    for (size_t i = start; i < text.size(); ++i)
        digitsOnly = digitsOnly && isDigit(text[i]);
    if (!digitsOnly)
        throw ConversionError(std::string(original), ConversionError::Kind::Integer);
    std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        throw ConversionError(std::string(original), ConversionError::Kind::Integer);
    return value;
}

int32_t StrToFloatTruncated(std::string_view text)
{
    // Truncating before the range check lets "-2147483648.9" through as −2147483648 and refuses
    // "2147483648.5", whose truncation is 2147483648.
    const double value = std::trunc(StrToFloat(text));
    if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()))
        throw ConversionError(std::string(text), ConversionError::Kind::OutOfRange);
    return static_cast<int32_t>(value);
}

namespace {

// The value rounded to 15 significant digits: its digits (trailing zeros removed)
// and the decimal exponent of the first one.
struct Decimal15 {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal15 toDecimal15(double value)
{
    char buf[64];
    // Scientific form with 14 decimals gives 15 significant digits: 0.1 prints
    // "1.00000000000000e-01", giving digits "1" once trailing zeros go, and exponent −1. The value
    // must be finite; callers handle not-a-number and infinities first.
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(result.ptr - buf));
    Decimal15 d;
    if (s[0] == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    d.digits.push_back(s[0]);
    d.digits.append(s.substr(2, e - 2));
    // The exponent's '+' is skipped, as from_chars for integers takes only a '-' sign.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";
    const Decimal15 d = toDecimal15(value);
    std::string out = d.negative ? "-" : "";
    // Scientific below 1E-5 or from 1E15 up: 1.5e20 has digits "15" and exponent 20, giving
    // "1.5E20"; 0.000001 gives "1E-6".
    if (d.exponent < -5 || d.exponent >= 15) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        return out + "E" + std::to_string(d.exponent);
    }
    // Exponents −1 to −5 get "0." and −exponent−1 zeros: 0.00123 has exponent −3, giving "0.00"
    // then "123".
    if (d.exponent < 0)
        return out + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
    // When every digit lies in the integer part, zeros pad it: 1500 has digits "15", exponent 3,
    // four integer digits, giving "1500"; otherwise the point splits them, 12.5 giving "12.5".
    if (d.digits.size() <= intDigits)
        return out + d.digits + std::string(intDigits - d.digits.size(), '0');
    return out + d.digits.substr(0, intDigits) + "." + d.digits.substr(intDigits);
}

namespace {

// The decimal text of digits × 10^power (digits without leading zeros), in the shorter of the
// fixed and scientific forms, as ShortestText writes them.
std::string decimalText(bool negative, std::string digits, long long power)
{
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    const auto n = static_cast<long long>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (n > 1)
        scientific += "." + digits.substr(1);
    // The first digit's exponent is power + n − 1: digits "21" at power −6 give "2.1E-5".
    scientific += "E" + std::to_string(power + n - 1);
    std::string fixed;
    // Beyond 40 zeros the fixed form is set to 100 characters, longer than any scientific form
    // from a double's digits, so scientific is picked without building the long text.
    if (power >= 0)
        fixed = power > 40 ? std::string(100, '0') : digits + std::string(static_cast<size_t>(power), '0');
    else if (-power < n)
        fixed = digits.substr(0, static_cast<size_t>(n + power)) + "." + digits.substr(static_cast<size_t>(n + power));
    else
        fixed = -power - n > 40 ? std::string(100, '0') : "0." + std::string(static_cast<size_t>(-power - n), '0') + digits;
    // Ties go to fixed; digits "21" at power −6 give fixed "0.000021" (8 characters) against
    // "2.1E-5" (6), so scientific wins.
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace

std::string CoefficientText(double mantissa, double exponent)
{
    const std::string value = ShortestText(std::pow(10.0, -exponent) * mantissa);
    // Zero, non-finite mantissas, fractional exponents and exponents beyond ±1000 keep the
    // product's text; only a whole exponent moves digits exactly.
    if (mantissa == 0 || !std::isfinite(mantissa) || exponent != std::trunc(exponent) || std::fabs(exponent) > 1000)
        return value;
    // The mantissa's digits and the power of ten of the last one.
    const std::string text = ShortestText(mantissa);
    const bool negative = text.front() == '-';
    const size_t e = text.find('E');
    const std::string body = text.substr(negative ? 1 : 0, e == std::string::npos ? std::string::npos : e - (negative ? 1 : 0));
    long long power = e == std::string::npos ? 0 : std::stoll(text.substr(e + 1));
    std::string digits;
    const size_t point = body.find('.');
    for (const char c : body)
        if (c != '.')
            digits += c;
    // Each digit after the point lowers the last digit's power by one: −2.1 gives digits "21" at
    // power −1, and E 5 then yields decimalText(true, "21", −6), "-2.1E-5".
    if (point != std::string::npos)
        power -= static_cast<long long>(body.size() - point - 1);
    // Leading zeros go, keeping at least one digit: "0.5" gives "05", then "5".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::string moved = decimalText(negative, digits, power - static_cast<long long>(exponent));
    return moved.size() < value.size() ? moved : value;
}

std::string RadiusText(double r)
{
    return IsPlaneRadius(r) || !std::isfinite(r) ? "∞（平面）" : ShownDecimal(r, RadiusDecimals);
}

bool IsPlaneRadius(double r)
{
    return std::fabs(r) >= 1e20;
}

std::string ShownDecimal(double value, int decimals)
{
    // Not-a-number, infinities and magnitudes from 1E15 skip fixed formatting and take
    // FloatToStr's general form.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return FloatToStr(value);
    std::string text = FormatFixed(value, decimals);
    // Trailing zeros are stripped only after a point, so "20" keeps its zero; 20.00004 at 4
    // decimals gives "20.0000", then "20".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    std::string scaled = "0";  // round(|value| × 10^decimals) as decimal digits
    bool negative = false;
    if (value != 0.0) {
        const Decimal15 d = toDecimal15(value);
        negative = d.negative;
        // shift places the last significant digit against the last decimal wanted: positive means
        // zeros to append, negative digits to drop. 2.345 at 2 decimals has digits "2345",
        // exponent 0, shift 0 − 3 + 2 = −1.
        const int shift = d.exponent - static_cast<int>(d.digits.size() - 1) + decimals;
        if (shift >= 0) {
            scaled = d.digits + std::string(static_cast<size_t>(shift), '0');
        } else {
            // cut digits are kept and the next one decides: for 2.345, cut 3 keeps "234" and the
            // '5' rounds it to "235", "2.35", though the double lies just below 2.345. A negative
            // cut leaves "0", the value being under a tenth of the last place.
            const int cut = static_cast<int>(d.digits.size()) + shift;
            if (cut >= 0) {
                scaled = cut == 0 ? "0" : d.digits.substr(0, static_cast<size_t>(cut));
                if (d.digits[static_cast<size_t>(cut)] >= '5') {  // half away from zero
                    // The carry runs through trailing nines: "999" becomes "000", then "1000".
                    size_t i = scaled.size();
                    while (i > 0 && scaled[i - 1] == '9')
                        scaled[--i] = '0';
                    if (i == 0)
                        scaled.insert(scaled.begin(), '1');
                    else
                        ++scaled[i - 1];
                }
            }
        }
    }
    // Left zeros ensure at least one integer digit: scaled "1" at 3 decimals becomes "0001",
    // printed "0.001".
    if (scaled.size() < static_cast<size_t>(decimals) + 1)
        scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
    // A value that rounds to zero prints unsigned: −0.0001 at 3 decimals gives "0.000".
    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    const size_t intLen = scaled.size() - static_cast<size_t>(decimals);
    out += scaled.substr(0, intLen);
    if (decimals > 0)
        out += "." + scaled.substr(intLen);
    return out;
}

double TruncStep(double value, int k)
{
    const double up = k == 1 ? 10.0 : 10000.0;
    const double down = k == 1 ? 0.1 : 0.0001;
    // 3.05539 at k = 4 scales to about 30553.9, truncates to 30553 and returns 30553 × 0.0001.
    const double scaled = value * up;
    if (!std::isfinite(scaled))
        return value;
    // Outside the int32_t range the cast cannot hold the value, so truncation stays in double;
    // inside it the cast truncates toward zero.
    if (scaled >= 2147483648.0 || scaled <= -2147483649.0)
        return std::trunc(scaled) * down;
    return static_cast<int32_t>(scaled) * down;
}

double TruncThickness(double value)
{
    const double scaled = value * 10000.0;
    if (!std::isfinite(scaled))
        return value;
    const double nearest = std::round(scaled);
    // Only a multiple above scaled counts, and only when the gap back in mm is at most 1e-9:
    // 30552.99999999 has gap 1e-8, 1e-12 mm, so 30553 × 0.0001 is returned. An exact multiple
    // falls through to TruncStep, which gives the same.
    if (nearest > scaled && (nearest - scaled) * 0.0001 <= 1e-9)
        return std::fabs(nearest) < 2147483648.0 ? static_cast<int32_t>(nearest) * 0.0001 : nearest * 0.0001;
    return TruncStep(value, 4);
}

double ShownStep(double truncated, int k)
{
    const double up = k == 1 ? 10.0 : 10000.0;
    // Rounding recovers the whole count of steps, and dividing gives the double nearest the
    // decimal: 30553 / 10000 reads back as 3.0553.
    const double whole = std::round(truncated * up);
    if (!std::isfinite(whole))
        return truncated;
    return whole / up;
}

// A malformed text gives NotANumber; a well-formed one gives TooLarge when its leading exponent is
// not negative, otherwise NotANumber.
NumberFault FloatFault(std::string_view original)
{
    const std::string_view text = trimSpaces(original);
    if (!isDecimalNumber(text))
        return NumberFault::NotANumber;
    // Only an overflow makes a well-formed text fail; an underflow reads as zero.
    return leadingExponent(text) >= 0 ? NumberFault::TooLarge : NumberFault::NotANumber;
}

NumberFault IntFault(std::string_view original)
{
    const std::string_view text = trimSpaces(original);
    const size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (text.size() <= start)
        return NumberFault::NotANumber;
    for (size_t i = start; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return NumberFault::NotANumber;
    // A sign and digits that still failed conversion can only lie beyond 32 bits.
    return NumberFault::TooLarge;
}

std::string ShortestText(double value)
{
    char buf[40];
    // std::to_chars without a format gives the shortest text that reads back as the same double,
    // fixed or scientific, whichever is shorter.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, r.ptr);
    const size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    // "1e+30" as "1E30", "1e-07" as "1E-7", as the screens write exponents.
    const std::string_view exponent = std::string_view(text).substr(e + 1);
    const bool negative = exponent.front() == '-';
    // The exponent's sign and leading zeros go, keeping one digit: "07" becomes "7".
    std::string digits(exponent.substr(exponent.front() == '-' || exponent.front() == '+' ? 1 : 0));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return text.substr(0, e) + "E" + (negative ? "-" : "") + digits;
}
