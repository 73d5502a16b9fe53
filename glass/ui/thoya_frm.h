// The HOYA glass entry screen.
#pragma once

#include "app/ui/screen.h"

class THoya_Frm : public Screen {
    Q_OBJECT
public:
    THoya_Frm();
};

extern THoya_Frm* Hoya_Frm;
