// The glass maker selection screen.
#include "glass/ui/tmitsumori_frm.h"

TMitsumori_Frm* Mitsumori_Frm = nullptr;

TMitsumori_Frm::TMitsumori_Frm()
    : Screen(QStringLiteral("Mitsumori_Frm"), QStringLiteral("見積りFrm"))
{
    resize(480, 320);
}
