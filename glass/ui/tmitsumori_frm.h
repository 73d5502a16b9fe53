// The glass maker selection screen.
#pragma once

#include "platform/ui/screen.h"

class TMitsumori_Frm : public Screen {
    Q_OBJECT
public:
    TMitsumori_Frm();
};

extern TMitsumori_Frm* Mitsumori_Frm;
