// Which manufacturing notes the drawing sheet prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SheetNote { EdgeThickness, LeftInflection, LeftFinalAngle, RightInflection, RightFinalAngle };

// In sheet order. An edge thickness of 1 mm or less (or not a number) gives the edge
// note alone; otherwise each side's inflection and final angle of 60° or more (degrees,
// already truncated to 0.1) give their own note.
std::vector<SheetNote> SheetNotes(double edgeThickness, int32_t leftInflection, double leftFinalAngle,
                                  int32_t rightInflection, double rightFinalAngle);

// The note of the whole lens's thickness, where it is 1 mm or less inside the lens (or the
// surfaces cross): judged from both sides walked together.
struct ThicknessNote {
    bool crossing = false;  // the thickness is 0 or less at `height`
    double height = 0;      // mm from the centre
    double thickness = 0;   // mm, truncated to 0.0001 (the thinnest point's)
};
// Crossing surfaces at their first height; else a thinnest point of 1 mm or less away from the
// centre and strictly inside the rim, where the edge note stands, or at the rim too where the
// edge note does not tell of the real rim (rimIncluded: a side's A1 term, which the walk leaves
// out). The tests are on the thickness truncated by TruncThickness, as the edge note's.
std::optional<ThicknessNote> ThicknessNoteOf(double thinnest, double thinnestHeight, double rimHeight,
                                             double crossingHeight, bool rimIncluded = false);
// Its text on one line, and its lines on the sheet.
std::string ThicknessNoteText(const ThicknessNote& note);
std::vector<std::string> ThicknessNoteLines(const ThicknessNote& note);

// The lines the sheet prints for a note, in order.
const std::vector<const char*>& SheetNoteLines(SheetNote note);
// The note as one line of text: its lines joined.
std::string SheetNoteText(SheetNote note);
