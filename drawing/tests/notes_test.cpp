// Which notes the sheet prints.
#include "drawing/notes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using N = SheetNote;

// Each case lists the notes expected, in order. The edge value decides first: exactly 1.0, or not
// a number, gives the edge note alone, even where every angle and inflection would add one. Above
// 1.0, an angle of exactly 60 is enough for a note and 59.9 is not.
TEST(SheetNotes, Branches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double edge;
        int32_t leftInflection;
        double leftAngle;
        int32_t rightInflection;
        double rightAngle;
        std::vector<N> notes;
    } cases[] = {
        {"edge exactly 1.0 hides the others", 1.0, 1, 70, 1, 70, {N::EdgeThickness}},
        {"edge not a number", nan, 0, 0, 0, 0, {N::EdgeThickness}},
        {"nothing to say", 1.0001, 0, 59.9, 0, 59.9, {}},
        {"left angle exactly 60", 1.0001, 0, 60.0, 0, 0, {N::LeftFinalAngle}},
        {"everything", 2, 1, 61, 1, 89.9, {N::LeftInflection, N::LeftFinalAngle, N::RightInflection,
                                           N::RightFinalAngle}},
        {"right inflection only", 2, 0, 10, 1, 10, {N::RightInflection}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole vectors are compared, so the order left inflection, left angle, right
        // inflection, right angle is checked along with which notes appear.
        EXPECT_EQ(SheetNotes(c.edge, c.leftInflection, c.leftAngle, c.rightInflection, c.rightAngle), c.notes);
    }
}

} // namespace
