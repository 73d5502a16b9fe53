// UTF-8 as every part of Siravox walks it: strictly, a byte that is not part of valid UTF-8
// standing for U+FFFD, so that no two walks of one text disagree.
#pragma once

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
