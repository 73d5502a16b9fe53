// The right surface entry screen.
#pragma once

#include "app/ui/screen.h"

class TRight_Frm : public Screen {
    Q_OBJECT
public:
    TRight_Frm();
};

extern TRight_Frm* Right_Frm;
