// The SCHOTT glass entry screen.
#pragma once

#include "screens/glass/tglassfrm.h"

class TSchott_Frm : public TGlassFrm {
    Q_OBJECT
public:
    TSchott_Frm();
};

extern TSchott_Frm* Schott_Frm;
