// The four forms of a lens as the main screen numbers them, and which way each side bulges.
#pragma once

#include <cstdint>

enum class LensForm : int32_t { Biconvex = 0, PlanoConvex = 1, Meniscus = 2, Biconcave = 3 };
enum class LensSide { Left = 1, Right = 2 };

// The form of a radio index or file value (0 両凸, 1 平凸, 2 メニスカス, 3 両凹); any other number
// stays what it is, which IsLensForm tells.
constexpr LensForm FormOf(int32_t index)
{
    return static_cast<LensForm>(index);
}
constexpr bool IsLensForm(LensForm form)
{
    return form >= LensForm::Biconvex && form <= LensForm::Biconcave;
}

// +1 where the side bulges out of the glass (convex), −1 where it is hollow, 0 for the flat
// right side of 平凸 (whatever sag it is given counts for nothing).
constexpr double OutwardSign(LensForm form, LensSide side)
{
    if (side == LensSide::Left)
        return form == LensForm::Biconcave ? -1.0 : 1.0;
    return form == LensForm::Biconvex ? 1.0 : form == LensForm::PlanoConvex ? 0.0 : -1.0;
}
