// The Ohara glass entry screen.
#pragma once

#include "platform/ui/screen.h"

class TOhara_Frm : public Screen {
    Q_OBJECT
public:
    TOhara_Frm();
};

extern TOhara_Frm* Ohara_Frm;
