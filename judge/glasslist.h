// The catalogue's glasses for the command line.
#pragma once

#include <string>

// Catalogue glasses whose name begins with or contains the text, as a JSON array (one object a
// line: maker, name, nd, vd).
std::string GlassListJson(const std::string& text);
