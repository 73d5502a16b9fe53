// What the two design readers share: decoding the bytes and reading numbers.
#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text as UTF-8: UTF-16 with a byte-order mark, UTF-8 with or without one, else Latin-1.
// Refuses bytes that are no text (NUL or other control characters) and half a UTF-16 character.
std::string DecodeDesignText(const QByteArray& bytes);
// The lines, without their CR or LF.
std::vector<std::string> DesignLines(const std::string& text);
// Whitespace-separated tokens; a token in single quotes keeps its spaces, without the quotes.
std::vector<std::string> DesignTokens(std::string_view line);
// A finite decimal number; refuses anything else naming the text and the line.
double DesignNumber(const std::string& text, size_t line);
// A whole number within the 32-bit range; refuses anything else naming the text and the line.
int DesignWhole(const std::string& text, size_t line);
// The same for what only a trace reads (aperture, fields, wavelengths, modes): a text that is no
// number gives none, and the design is read as it was before the trace needed it.
std::optional<double> TraceNumber(const std::string& text);
std::optional<int> TraceWhole(const std::string& text);
// The token upper-cased (ASCII).
std::string Upper(std::string_view text);
