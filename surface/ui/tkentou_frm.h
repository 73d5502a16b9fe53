// The results screen: move counts per band and inflection results.
#pragma once

#include "app/ui/screen.h"

class TKentou_Frm : public Screen {
    Q_OBJECT
public:
    TKentou_Frm();
};

extern TKentou_Frm* Kentou_Frm;
