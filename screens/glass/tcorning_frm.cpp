// The CORNING glass entry screen.
#include "screens/glass/tcorning_frm.h"

// Stays null until something outside this file assigns the screen; GlassScreens reads it as it
// stands.
TCorning_Frm* Corning_Frm = nullptr;

namespace {
// These are the texts that set the CORNING screen apart from the other glass screens, and
// TGlassFrm builds the screen from them.
const GlassMember Corning{
    "Corning_Frm", "ＣＯＲＮＩＮＧフォーム", "CORNING", "Corning", "（例）CORNING7980", "（例）64.14", "CORNING",
    "「はい」をクリックの後、コーニング社製の生地名を入力して下さい　　", false,
};
} // namespace

TCorning_Frm::TCorning_Frm()
    : TGlassFrm(Corning)
{
}
