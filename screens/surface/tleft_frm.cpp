// The left surface entry screen.
#include "screens/surface/tleft_frm.h"

TLeft_Frm* Left_Frm = nullptr;

TLeft_Frm::TLeft_Frm()
    : TSurfaceFrm(Side::Left, QStringLiteral("Left_Frm"), QStringLiteral("左側計算値入力画面"))
{
}
