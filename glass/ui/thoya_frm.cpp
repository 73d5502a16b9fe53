// The HOYA glass entry screen.
#include "glass/ui/thoya_frm.h"

THoya_Frm* Hoya_Frm = nullptr;

THoya_Frm::THoya_Frm()
    : Screen(QStringLiteral("Hoya_Frm"), QStringLiteral("HOYAフォーム"))
{
    resize(480, 320);
}
