// The four glass entry screens in the order of the maker choice.
#include "screens/glass/glassscreens.h"

#include "screens/glass/tcorning_frm.h"
#include "screens/glass/thoya_frm.h"
#include "screens/glass/tohara_frm.h"
#include "screens/glass/tschott_frm.h"

std::array<TGlassFrm*, 4> GlassScreens()
{
    return {Ohara_Frm, Schott_Frm, Hoya_Frm, Corning_Frm};
}
