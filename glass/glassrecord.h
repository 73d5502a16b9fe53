// The glass record: maker, glass name, nd and vd, as texts only.
#pragma once

#include <array>

// What each of the four texts holds before a glass is entered: a double quote, two spaces, a double quote.
inline constexpr const char* GlassPlaceholder = "\"  \"";

// Keys of the record in lens files, in record order.
inline constexpr std::array<const char*, 4> GlassRecordKeys{"Maker", "Name", "Nd", "Vd"};
