// The HOYA glass entry screen.
#pragma once

#include "platform/ui/screen.h"

class THoya_Frm : public Screen {
    Q_OBJECT
public:
    THoya_Frm();
};

extern THoya_Frm* Hoya_Frm;
