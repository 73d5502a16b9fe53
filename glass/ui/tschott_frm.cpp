// The SCHOTT glass entry screen.
#include "glass/ui/tschott_frm.h"

TSchott_Frm* Schott_Frm = nullptr;

TSchott_Frm::TSchott_Frm()
    : Screen(QStringLiteral("Schott_Frm"), QStringLiteral("SCHOTTフォーム"))
{
    resize(480, 320);
}
