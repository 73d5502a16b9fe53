// The drawing screen: the lens drawing sheet and its magnification.
#pragma once

#include "platform/ui/screen.h"

#include <cstdint>

class TZumen_Frm : public Screen {
    Q_OBJECT
public:
    TZumen_Frm();

    // The "図面表示" action: paints the sheet from the other screens' current values.
    void Button1Click();

    double Bairitu = 0;          // magnification (pixels per mm)
    double LeftFinalAngle = 0;   // degrees, truncated to 0.1
    double RightFinalAngle = 0;  // degrees, truncated to 0.1
    int32_t LeftInflection = 0;  // 1 when the last left run found an inflection point
    int32_t RightInflection = 0;
};

extern TZumen_Frm* Zumen_Frm;
