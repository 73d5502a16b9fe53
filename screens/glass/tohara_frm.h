// The Ohara glass entry screen.
#pragma once

#include "screens/glass/tglassfrm.h"

class TOhara_Frm : public TGlassFrm {
    Q_OBJECT
public:
    TOhara_Frm();
};

extern TOhara_Frm* Ohara_Frm;
