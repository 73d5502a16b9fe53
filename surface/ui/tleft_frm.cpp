// The left surface entry screen.
#include "surface/ui/tleft_frm.h"

TLeft_Frm* Left_Frm = nullptr;

TLeft_Frm::TLeft_Frm()
    : Screen(QStringLiteral("Left_Frm"), QStringLiteral("左側計算値入力画面"))
{
    resize(480, 320);
}
