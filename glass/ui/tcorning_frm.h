// The CORNING glass entry screen.
#pragma once

#include "platform/ui/screen.h"

class TCorning_Frm : public Screen {
    Q_OBJECT
public:
    TCorning_Frm();
};

extern TCorning_Frm* Corning_Frm;
