// The SCHOTT glass entry screen.
#pragma once

#include "platform/ui/screen.h"

class TSchott_Frm : public Screen {
    Q_OBJECT
public:
    TSchott_Frm();
};

extern TSchott_Frm* Schott_Frm;
