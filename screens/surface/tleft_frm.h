// The left surface entry screen.
#pragma once

#include "screens/surface/tsurfacefrm.h"

class TLeft_Frm : public TSurfaceFrm {
    Q_OBJECT
public:
    TLeft_Frm();

    // Each alias is a reference to the base member, so it sees whatever pointer the base
    // constructor's buildLayout stored. These names match the object names buildLayout gives on
    // Side::Left.
    EntryField* const& Ed_LeftRadius = EdRadius;
    EntryField* const& Ed_LeftK = EdK;
    QLabel* const& Lb_LeftZ = LbZ;
    RadioGroup* const& Rg_LeftHosei = RgHosei;
    QPushButton* const& LeftClearButton = ClearButton;
    QPushButton* const& LeftLensEnd_Btn = EndButton;
    std::array<EntryField*, 21>& Ed_LeftA = EdA;
    std::array<EntryField*, 21>& Ed_LeftE = EdE;

    // These handlers only forward to the shared base methods.
    void LeftLensEnd_BtnClick() { Finish(); }
    void Rg_LeftHoseiClick() { HoseiClick(); }
    void LeftClearButtonClick() { ClearClick(); }
};

extern TLeft_Frm* Left_Frm;
