// The Ohara glass entry screen.
#pragma once

#include "glass/ui/tglassfrm.h"

class TOhara_Frm : public TGlassFrm {
    Q_OBJECT
public:
    TOhara_Frm();
};

extern TOhara_Frm* Ohara_Frm;
