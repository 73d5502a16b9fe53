// The HOYA glass entry screen.
#pragma once

#include "screens/glass/tglassfrm.h"

class THoya_Frm : public TGlassFrm {
    Q_OBJECT
public:
    THoya_Frm();
};

extern THoya_Frm* Hoya_Frm;
