// The CORNING glass entry screen.
#pragma once

#include "screens/glass/tglassfrm.h"

class TCorning_Frm : public TGlassFrm {
    Q_OBJECT
public:
    TCorning_Frm();
};

extern TCorning_Frm* Corning_Frm;
