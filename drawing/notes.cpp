// Which manufacturing notes the drawing sheet prints.
#include "drawing/notes.h"

#include "platform/numbers.h"

#include <cmath>

std::vector<SheetNote> SheetNotes(double edgeThickness, int32_t leftInflection, double leftFinalAngle,
                                  int32_t rightInflection, double rightFinalAngle)
{
    // The negated test also sends NaN here. Such a lens gets the edge note alone, and every
    // inflection and angle note is suppressed.
    if (!(edgeThickness > 1.0))
        return {SheetNote::EdgeThickness};
    std::vector<SheetNote> notes;
    // Only a flag of exactly 1 counts as an inflection; any other value gives no note.
    if (leftInflection == 1)
        notes.push_back(SheetNote::LeftInflection);
    // The 60° limit is inclusive, so 60.0 already gives the note.
    if (leftFinalAngle >= 60.0)
        notes.push_back(SheetNote::LeftFinalAngle);
    if (rightInflection == 1)
        notes.push_back(SheetNote::RightInflection);
    if (rightFinalAngle >= 60.0)
        notes.push_back(SheetNote::RightFinalAngle);
    return notes;
}

// The line sets are function-local statics, so the returned reference stays valid after the call.
// Their breaks set how each note wraps on the sheet.
const std::vector<const char*>& SheetNoteLines(SheetNote note)
{
    static const std::vector<const char*> edge{"このレンズはコバ厚", "が１ｍｍ以下です。", "１ｍｍ以上になるように",
                                               "変更してください", "お願いいたします。"};
    static const std::vector<const char*> leftInflection{"左側レンズには偏曲点", "があります。", "非球面側ＰＶ値±５μ",
                                                         "以上でしか", "製作できません。"};
    static const std::vector<const char*> leftAngle{"左側レンズは最終角度が", "６０度以上あるため",
                                                    "非球面側ＰＶ値±５μ以上でしか", "製作できません。"};
    static const std::vector<const char*> rightInflection{"右側レンズには偏曲点", "があります。", "非球面側ＰＶ値±５μ",
                                                          "以上でしか", "製作できません。"};
    static const std::vector<const char*> rightAngle{"右側レンズは最終角度", "が６０度以上あるため", "非球面側ＰＶ値±５μ",
                                                     "以上でしか製作できま", "せん。"};
    switch (note) {
    case SheetNote::EdgeThickness: return edge;
    case SheetNote::LeftInflection: return leftInflection;
    case SheetNote::LeftFinalAngle: return leftAngle;
    case SheetNote::RightInflection: return rightInflection;
    // The last case breaks out to the shared return, which also catches any value outside the
    // enum, so every path returns a reference.
    case SheetNote::RightFinalAngle: break;
    }
    return rightAngle;
}

std::string SheetNoteText(SheetNote note)
{
    // The lines are joined with no separator, since the breaks fall inside the sentence.
    std::string text;
    for (const char* line : SheetNoteLines(note))
        text += line;
    return text;
}

std::optional<ThicknessNote> ThicknessNoteOf(double thinnest, double thinnestHeight, double rimHeight,
                                             double crossingHeight, bool rimIncluded)
{
    // The tests use the truncated thickness, so a value that truncates down to 1 still counts as 1
    // mm or less.
    const double t = TruncThickness(thinnest);
    // A crossing height that is not NaN wins over any thinnest-point result.
    if (!std::isnan(crossingHeight))
        return ThicknessNote{true, crossingHeight, t};
    // A positive height excludes the centre. The point must lie strictly inside the rim unless
    // rimIncluded lets the rim itself qualify.
    if (thinnestHeight > 0 && (thinnestHeight < rimHeight || rimIncluded) && t <= 1)
        return ThicknessNote{false, thinnestHeight, t};
    return std::nullopt;
}

std::string ThicknessNoteText(const ThicknessNote& note)
{
    if (note.crossing)
        return "左右の面がレンズの中で交わります（中心から " + FormatFixed(note.height, 1) + " mm）";
    return "このレンズは中心から " + FormatFixed(note.height, 1) + " mm の所で厚さが " + FormatFixed(note.thickness, 4) +
           " mm です。１ｍｍより厚くなるように変更してください。";
}

std::vector<std::string> ThicknessNoteLines(const ThicknessNote& note)
{
    // Same sentences as ThicknessNoteText, broken into short lines for the sheet's note column.
    if (note.crossing)
        return {"左右の面がレンズの", "中で交わります", "（中心から " + FormatFixed(note.height, 1) + " mm）"};
    return {"このレンズは中心から", FormatFixed(note.height, 1) + " mm の所で厚さが", FormatFixed(note.thickness, 4) + " mm です。",
            "１ｍｍより厚くなるように", "変更してください。"};
}
