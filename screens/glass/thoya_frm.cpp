// The HOYA glass entry screen.
#include "screens/glass/thoya_frm.h"

THoya_Frm* Hoya_Frm = nullptr;

namespace {
const GlassMember Hoya{
    "Hoya_Frm", "HOYAフォーム", "HOYA", "Hoya", "（例）BSC7", "（例）64.14", "ＨＯＹＡ",
    "「はい」をクリックの後、ＨＯＹＡ社製の生地名を入力して下さい　　", false,
};
} // namespace

THoya_Frm::THoya_Frm()
    : TGlassFrm(Hoya)
{
}
