// The SCHOTT glass entry screen.
#include "screens/glass/tschott_frm.h"

TSchott_Frm* Schott_Frm = nullptr;

namespace {
// closeButtonFirst is false, so the tab order runs name, nd, vd, then close, as for HOYA and
// unlike Ohara.
const GlassMember Schott{
    "Schott_Frm", "SCHOTTフォーム", "SCHOTT", "Schott", "（例）N-BK7", "（例）64.14", "SCHOTT",
    "「はい」をクリックの後、SCHOTT社製の生地名を入力して下さい　　", false,
};
} // namespace

TSchott_Frm::TSchott_Frm()
    : TGlassFrm(Schott)
{
}
