// The pieces every JSON text of Siravox is written with: lens files, design elements, the
// command line's results and lists. One rule for strings and one for numbers everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A text as a JSON string: quotes, backslashes and control characters escaped, bytes that are not
// UTF-8 (a file name in another encoding) as U+FFFD.
std::string JsonString(std::string_view text);

// A number as the shortest text that reads back as the same double ("11.9", "1E30"); null
// where JSON has no number (not-a-number, infinities).
std::string JsonNumber(double value);

// Values already written, as a JSON array on one line: [a, b, c].
std::string JsonArray(const std::vector<std::string>& values);
