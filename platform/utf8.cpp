// The one walk of UTF-8.
#include "platform/utf8.h"

#include <cstdio>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The code point at i and the bytes it takes; a byte that starts no valid sequence takes one
// and stands for U+FFFD.
std::pair<char32_t, size_t> decode(std::string_view bytes, size_t i)
{
    // Bytes are read as unsigned char so the range tests below hold whether char is signed or not.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char c = byte(i);
    size_t length = 0;
    char32_t lowest = 0;
    if (c < 0x80)
        return {c, 1};
    // 0xc0 and 0xc1 are left out because they could only begin overlong two-byte forms, and a lead
    // byte of 0xf5 or above would exceed U+10FFFF.
    if (c >= 0xc2 && c <= 0xdf)
        length = 2, lowest = 0x80;
    else if (c >= 0xe0 && c <= 0xef)
        length = 3, lowest = 0x800;
    else if (c >= 0xf0 && c <= 0xf4)
        length = 4, lowest = 0x10000;
    else
        return {Replacement, 1};
    // Every failure returns length 1, so the walk resumes at the next byte and each bad byte
    // becomes exactly one U+FFFD. A sequence cut off by the end of the text counts as such a byte.
    if (i + length > bytes.size())
        return {Replacement, 1};
    char32_t code = length == 2 ? (c & 0x1fu) : length == 3 ? (c & 0x0fu) : (c & 0x07u);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return {Replacement, 1};
        // Each continuation byte adds six payload bits. E2 82 AC gives 0x2, then 0x82, then
        // 0x20AC, which clears the 0x800 floor.
        code = (code << 6) | (byte(i + k) & 0x3fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
    if (code < lowest || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return {Replacement, 1};
    return {code, length};
}

} // namespace

std::vector<char32_t> Utf8CodePoints(std::string_view bytes)
{
    std::vector<char32_t> out;
    // Every code point takes at least one byte, so the byte count bounds the result.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto [code, length] = decode(bytes, i);
        out.push_back(code);
        i += length;
    }
    return out;
}

// The branch follows the code's size alone. U+FFFD, for one, takes the three-byte branch and comes
// out as EF BF BD.
std::string Utf8Of(char32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
}

std::vector<std::string> Utf8Characters(std::string_view bytes)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < bytes.size();) {
        const auto [code, length] = decode(bytes, i);
        // The length test tells a bad byte from a real U+FFFD in the input. A real one decodes
        // with length 3 and is copied as it stands.
        out.push_back(code == Replacement && length == 1 ? Utf8Of(Replacement) : std::string(bytes.substr(i, length)));
        i += length;
    }
    return out;
}

std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto [code, length] = decode(bytes, i);
        if (code == Replacement && length == 1)
            out += "\xef\xbf\xbd";
        else
            out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

bool IsFormatCharacter(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x2028 || c == 0x2029 || c == 0x0085;
}

std::optional<std::string> FormatCharacterIn(std::string_view text)
{
    for (const char32_t c : Utf8CodePoints(text))
        if (IsFormatCharacter(c)) {
            char buf[16];
            // %04X pads to at least four hex digits: 0x85 prints as "U+0085" and 0x202E as
            // "U+202E".
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
            return std::string(buf);
        }
    return std::nullopt;
}

std::string ShownName(std::string_view bytes)
{
    std::string out;
    // Decoding first also turns bad bytes into U+FFFD, so the result is valid UTF-8 with no format
    // character left.
    for (const char32_t c : Utf8CodePoints(bytes))
        out += Utf8Of(IsFormatCharacter(c) ? char32_t{0xFFFD} : c);
    return out;
}
