// Decisions of the numeric entry filter.
#include "platform/numericfilter.h"

#include <gtest/gtest.h>

namespace {

// A point passes only when the field holds none yet, however long the text. Control codes 8, 9,
// 13, 22, 27 and 127 pass. Signs, exponent letters, the comma, the space, other letters and every
// code from 128 up are refused, so no sign or exponent can be typed.
TEST(IsNumericKeyAllowed, Decisions)
{
    const struct {
        int key;
        const char* text;
        bool allowed;
        const char* why;
    } cases[] = {
        {'0', "", true, "digit"},
        {'9', "12.5", true, "digit after a point"},
        {8, "1.5", true, "backspace"},
        {13, "1.5", true, "Enter in a field holding a point"},
        {9, "", true, "tab"},
        {27, "", true, "escape"},
        {22, "", true, "paste shortcut"},
        {127, "", true, "delete character"},
        {'.', "15", true, "first point"},
        {'.', "", true, "leading point"},
        {'.', "1.5", false, "second point"},
        {'.', "12345678901234567890.", false, "point searched over the whole text"},
        {'-', "", false, "minus"},
        {'+', "", false, "plus"},
        {'e', "1", false, "exponent letter"},
        {'E', "1", false, "exponent letter"},
        {',', "1", false, "comma"},
        {' ', "", false, "space"},
        {'a', "", false, "letter"},
        {128, "", false, "non-ASCII"},
        {255, "", false, "non-ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsNumericKeyAllowed(static_cast<unsigned char>(c.key), c.text), c.allowed);
    }
}

} // namespace
