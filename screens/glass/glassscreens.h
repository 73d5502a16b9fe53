// The four glass entry screens in the order of the maker choice: オハラ, SCHOTT, HOYA, CORNING.
#pragma once

#include "screens/glass/tglassfrm.h"

#include <array>

std::array<TGlassFrm*, 4> GlassScreens();
