// The lens to judge, read from a lens file: the one rule that turns a file's text into a number,
// and its one message.
#pragma once

#include "files/lensfile.h"
#include "judge/lensjob.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A lens file or option that cannot be used; the message is one line (UTF-8).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text as a one-line message shows it: control characters escaped as JSON escapes them,
// bytes that are not UTF-8 as U+FFFD.
std::string ShownText(std::string_view text);

// Why the named value's text is no number: 「NAME 「TEXT」は数値ではありません」, or 「…は大きすぎます」
// for a number beyond a double (1e999).
std::string NotANumberText(const std::string& name, std::string_view text);

// The number a value holds: the file's number, else its text converted strictly (a text of
// spaces does not convert). Throws InputError: 「NAME がありません」 when absent, NotANumberText
// when it does not convert.
double FileNumber(const std::optional<FileText>& value, const std::string& name);
// The same where a missing value has a default; a value that is there must convert.
double FileNumberOr(const std::optional<FileText>& value, double fallback, const std::string& name);

// The lens to analyse; throws InputError for a missing value or a text that is no number.
LensJob ReadLensJob(const LensFile& lens);
