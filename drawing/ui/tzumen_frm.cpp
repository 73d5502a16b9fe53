// The drawing screen.
#include "drawing/ui/tzumen_frm.h"

TZumen_Frm* Zumen_Frm = nullptr;

TZumen_Frm::TZumen_Frm()
    : Screen(QStringLiteral("Zumen_Frm"), QStringLiteral("図面"))
{
    resize(1020, 710);
}

void TZumen_Frm::Button1Click()
{
}
