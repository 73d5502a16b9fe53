// The right surface entry screen.
#include "screens/surface/tright_frm.h"

TRight_Frm* Right_Frm = nullptr;

TRight_Frm::TRight_Frm()
    : TSurfaceFrm(Side::Right, QStringLiteral("Right_Frm"), QStringLiteral("右側計算値入力画面"))
{
}
