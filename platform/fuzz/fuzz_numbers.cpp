// Any text converts or fails cleanly; a number the general format keeps whole reads back the same.
#include "platform/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The value rounded to 15 significant digits, as the general format prints it.
double roundedTo15(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return std::strtod(buf, nullptr);
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const double v = StrToFloat(text);
        check(std::isfinite(v));
        const std::string shown = FloatToStr(v);
        check(!shown.empty() && shown.find(' ') == std::string::npos);
        if (roundedTo15(v) == v)
            check(StrToFloat(shown) == v);
        for (int decimals : {1, 3}) {
            const std::string fixed = FormatFixed(v, decimals);
            const size_t point = fixed.find('.');
            check(point != std::string::npos && point > 0 && fixed.size() - point - 1 == static_cast<size_t>(decimals));
        }
        (void)TruncStep(v, 1);
        (void)TruncStep(v, 4);
    } catch (const ConversionError& e) {
        check(e.text() == text);
    }
    try {
        (void)StrToInt(text);
    } catch (const ConversionError&) {
    }
    try {
        (void)StrToFloatTruncated(text);
    } catch (const ConversionError&) {
    }
    return 0;
}
