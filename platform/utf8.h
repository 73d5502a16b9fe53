// UTF-8 as every part of Siravox walks it: strictly, a byte that is not part of valid UTF-8
// standing for U+FFFD, so that no two walks of one text disagree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text's code points; every byte that is not part of valid UTF-8 (overlong forms, surrogates,
// beyond U+10FFFF, cut short) is one U+FFFD.
std::vector<char32_t> Utf8CodePoints(std::string_view bytes);
// The same as one UTF-8 text per character.
std::vector<std::string> Utf8Characters(std::string_view bytes);
// The code point as UTF-8.
std::string Utf8Of(char32_t code);

// The text made fit to show or to put in JSON and CSV: every byte that is not part of valid
// UTF-8 becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// A format character that turns or breaks text round (U+200E, U+200F, U+061C, U+202A … U+202E,
// U+2066 … U+2069, U+2028, U+2029, U+0085): printed, it reorders what follows.
bool IsFormatCharacter(char32_t code);
// The first one in the text, as "U+202E"; none.
std::optional<std::string> FormatCharacterIn(std::string_view text);
// A name to print that the user cannot be asked to change (a file's): valid UTF-8, every format
// character U+FFFD.
std::string ShownName(std::string_view bytes);
