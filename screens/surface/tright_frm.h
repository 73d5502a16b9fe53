// The right surface entry screen.
#pragma once

#include "screens/surface/tsurfacefrm.h"

class TRight_Frm : public TSurfaceFrm {
    Q_OBJECT
public:
    TRight_Frm();

    // These are references to the base members, so they always see the pointers that buildLayout
    // stored.
    EntryField* const& Ed_RightRadius = EdRadius;
    EntryField* const& Ed_RightK = EdK;
    QLabel* const& Lb_RightZ = LbZ;
    RadioGroup* const& Rg_RightHosei = RgHosei;
    QPushButton* const& RightClearButton = ClearButton;
    // Aliases the base EndButton, whose object name on the right side is "Button1". Button1Click
    // runs the same Finish as the button's click.
    QPushButton* const& Button1 = EndButton;
    std::array<EntryField*, 21>& Ed_RightA = EdA;
    std::array<EntryField*, 21>& Ed_RightE = EdE;

    void Button1Click() { Finish(); }
    void Rg_RightHoseiClick() { HoseiClick(); }
    void RightClearButtonClick() { ClearClick(); }
};

extern TRight_Frm* Right_Frm;
