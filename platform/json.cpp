// The JSON pieces: one rule for strings and one for numbers.
#include "platform/json.h"

#include "platform/files.h"
#include "platform/numbers.h"

#include <cmath>
#include <cstdio>

std::string JsonString(std::string_view raw)
{
    // ValidUtf8 runs first, so the loop sees only valid UTF-8; bytes of 0x80 and above are copied
    // as they stand, as parts of multibyte characters.
    const std::string text = ValidUtf8(raw);
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value)
{
    return std::isfinite(value) ? ShortestText(value) : std::string("null");
}

std::string JsonArray(const std::vector<std::string>& values)
{
    std::string out = "[";
    // A separator goes before every element but the first, so an empty vector gives "[]".
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + values[i];
    return out + "]";
}
