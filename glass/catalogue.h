// Glasses of the makers' catalogues, built into the program, and their lookup.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GlassEntry {
    std::string_view maker;  // as the selection screen's items spell it: "オハラ", "SCHOTT", "HOYA"
    std::string_view name;
    double nd;
    double vd;
    std::string_view code;
    std::string_view status;  // "preferred", "standard", "special" or empty
};

// Every glass, sorted by maker, then name.
std::span<const GlassEntry> GlassCatalogue();

// The catalogue's maker for a maker text of the glass record or the lens file: the
// HOYA screen writes "ＨＯＹＡ". Empty for a maker with no catalogue entries.
std::string_view CatalogueMaker(std::string_view makerText);

// A typed glass name as the catalogue is searched with: full-width letters, digits and signs
// as their ASCII forms ("ＢＫ７" as "BK7"), spaces (and ideographic ones) around it dropped.
std::string GlassSearchForm(std::string_view text);

// The glass of this maker whose name is exactly this, letter case, full width and
// surrounding spaces aside; null when none.
const GlassEntry* FindGlass(std::string_view maker, std::string_view name);

// Glasses whose name begins with or contains the text, letter case, full width and
// surrounding spaces aside; those that begin with it first. An empty maker searches every maker.
std::vector<const GlassEntry*> SearchGlass(std::string_view text, std::string_view maker = {});

// nd as "#0.000" and vd as "#0.0", as the entry screens format them.
std::string NdText(const GlassEntry& glass);
std::string VdText(const GlassEntry& glass);
