// The Ohara glass entry screen.
#include "glass/ui/tohara_frm.h"

TOhara_Frm* Ohara_Frm = nullptr;

TOhara_Frm::TOhara_Frm()
    : Screen(QStringLiteral("Ohara_Frm"), QStringLiteral("オハラ"))
{
    resize(480, 320);
}
