// Which manufacturing notes the drawing sheet prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SheetNote { EdgeThickness, LeftInflection, LeftFinalAngle, RightInflection, RightFinalAngle };

// In sheet order. An edge thickness of 1 mm or less (or not a number) gives the edge
// note alone; otherwise each side's inflection and final angle of 60° or more (degrees,
// already truncated to 0.1) give their own note.
std::vector<SheetNote> SheetNotes(double edgeThickness, int32_t leftInflection, double leftFinalAngle,
                                  int32_t rightInflection, double rightFinalAngle);

// The lines the sheet prints for a note, in order.
const std::vector<const char*>& SheetNoteLines(SheetNote note);
// The note as one line of text: its lines joined.
std::string SheetNoteText(SheetNote note);
