// The key filter of the numeric entry fields: digits, control characters and one point.
#pragma once

#include <string_view>

// key: the typed character as one byte (non-ASCII input arrives as 128 or more).
// text: the field's whole text before the key is inserted, selection ignored.
bool IsNumericKeyAllowed(unsigned char key, std::string_view text);
