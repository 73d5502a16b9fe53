// The CORNING glass entry screen.
#include "glass/ui/tcorning_frm.h"

TCorning_Frm* Corning_Frm = nullptr;

TCorning_Frm::TCorning_Frm()
    : Screen(QStringLiteral("Corning_Frm"), QStringLiteral("ＣＯＲＮＩＮＧフォーム"))
{
    resize(480, 320);
}
