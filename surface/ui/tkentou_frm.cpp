// The results screen: move counts per band and inflection results.
#include "surface/ui/tkentou_frm.h"

TKentou_Frm* Kentou_Frm = nullptr;

TKentou_Frm::TKentou_Frm()
    : Screen(QStringLiteral("Kentou_Frm"), QStringLiteral("検討フォーム"))
{
    resize(480, 320);
}
