// Which manufacturing notes the drawing sheet prints.
#include "drawing/notes.h"

std::vector<SheetNote> SheetNotes(double edgeThickness, int32_t leftInflection, double leftFinalAngle,
                                  int32_t rightInflection, double rightFinalAngle)
{
    if (!(edgeThickness > 1.0))
        return {SheetNote::EdgeThickness};
    std::vector<SheetNote> notes;
    if (leftInflection == 1)
        notes.push_back(SheetNote::LeftInflection);
    if (leftFinalAngle >= 60.0)
        notes.push_back(SheetNote::LeftFinalAngle);
    if (rightInflection == 1)
        notes.push_back(SheetNote::RightInflection);
    if (rightFinalAngle >= 60.0)
        notes.push_back(SheetNote::RightFinalAngle);
    return notes;
}
