// The Ohara glass entry screen.
#include "screens/glass/tohara_frm.h"

TOhara_Frm* Ohara_Frm = nullptr;

namespace {
const GlassMember Ohara{
    "Ohara_Frm", "オハラ", "株式会社オハラ", "Ohara", "（例）Ｓ-BSL7", "（例）64.5", "オハラ",
    "「はい」をクリックの後、オハラ社製の生地名を入力して下さい　　", true,
};
} // namespace

TOhara_Frm::TOhara_Frm()
    : TGlassFrm(Ohara)
{
}
