// Lookup in the built-in glass catalogue.
#include "glass/catalogue.h"

#include "platform/numbers.h"

#include <algorithm>

namespace {

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// Position of needle in hay, letter case aside; npos when absent.
size_t findText(std::string_view hay, std::string_view needle)
{
    const auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                                [](char x, char y) { return lower(x) == lower(y); });
    return it == hay.end() && !needle.empty() ? std::string_view::npos : static_cast<size_t>(it - hay.begin());
}

} // namespace

std::string_view CatalogueMaker(std::string_view makerText)
{
    if (makerText == "ＨＯＹＡ")
        return "HOYA";
    for (const GlassEntry& g : GlassCatalogue())
        if (sameText(g.maker, makerText))
            return g.maker;
    return {};
}

const GlassEntry* FindGlass(std::string_view maker, std::string_view name)
{
    const std::string_view m = CatalogueMaker(maker);
    if (m.empty())
        return nullptr;
    for (const GlassEntry& g : GlassCatalogue())
        if (g.maker == m && sameText(g.name, name))
            return &g;
    return nullptr;
}

std::vector<const GlassEntry*> SearchGlass(std::string_view text, std::string_view maker)
{
    const std::string_view m = maker.empty() ? std::string_view() : CatalogueMaker(maker);
    std::vector<const GlassEntry*> starts;
    std::vector<const GlassEntry*> contains;
    if (!maker.empty() && m.empty())
        return {};
    for (const GlassEntry& g : GlassCatalogue()) {
        if (!m.empty() && g.maker != m)
            continue;
        const size_t at = findText(g.name, text);
        if (at == 0)
            starts.push_back(&g);
        else if (at != std::string_view::npos)
            contains.push_back(&g);
    }
    starts.insert(starts.end(), contains.begin(), contains.end());
    return starts;
}

std::string NdText(const GlassEntry& glass)
{
    return FormatFixed(glass.nd, 3);
}

std::string VdText(const GlassEntry& glass)
{
    return FormatFixed(glass.vd, 1);
}
