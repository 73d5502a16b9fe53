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
    case SheetNote::RightFinalAngle: break;
    }
    return rightAngle;
}

std::string SheetNoteText(SheetNote note)
{
    std::string text;
    for (const char* line : SheetNoteLines(note))
        text += line;
    return text;
}
