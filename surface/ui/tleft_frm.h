// The left surface entry screen.
#pragma once

#include "app/ui/screen.h"

class TLeft_Frm : public Screen {
    Q_OBJECT
public:
    TLeft_Frm();
};

extern TLeft_Frm* Left_Frm;
