// Lookup in the built-in glass catalogue.
#include "glass/catalogue.h"

#include "platform/numbers.h"

#include <algorithm>

namespace {

// Folds ASCII only; the bytes of multibyte UTF-8 text pass unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameText(std::string_view a, std::string_view b)
{
    // Lengths must match, then every byte is compared with ASCII case folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// Position of needle in hay, letter case aside; npos when absent.
size_t findText(std::string_view hay, std::string_view needle)
{
    const auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                                [](char x, char y) { return lower(x) == lower(y); });
    // An empty needle is found at 0, even in an empty hay. So every name "begins with" empty text.
    return it == hay.end() && !needle.empty() ? std::string_view::npos : static_cast<size_t>(it - hay.begin());
}

} // namespace

std::string GlassSearchForm(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // U+FF01 … U+FF5E are EF BC 81 … EF BD 9E; U+3000 is E3 80 80.
        if (b0 == 0xef && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            // Rebuilds the code point from the low bits of a three-byte UTF-8 sequence.
            const unsigned code = ((b0 & 0x0fu) << 12) | ((b1 & 0x3fu) << 6) | (b2 & 0x3fu);
            if (code >= 0xff01 && code <= 0xff5e) {
                // For example, U+FF21 gives 0xff21 − 0xff01 + 0x21 = 0x41, 'A'.
                out += static_cast<char>(code - 0xff01 + 0x21);
                i += 2;
                continue;
            }
        }
        if (b0 == 0xe3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) == 0x80) {
            out += ' ';
            i += 2;
            continue;
        }
        out += text[i];
    }
    // Ideographic spaces are already ASCII spaces here, so one trim drops both. Text of spaces
    // only gives empty.
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string_view CatalogueMaker(std::string_view makerText)
{
    if (makerText == "ＨＯＹＡ")
        return "HOYA";
    // Apart from ASCII case, the text must equal a catalogue maker. The catalogue's own spelling
    // is returned, so callers can compare it with ==.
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
    const std::string wanted = GlassSearchForm(name);
    // Only the first entry of that maker whose name matches the normalised text is returned.
    for (const GlassEntry& g : GlassCatalogue())
        if (g.maker == m && sameText(g.name, wanted))
            return &g;
    return nullptr;
}

std::vector<const GlassEntry*> SearchGlass(std::string_view typed, std::string_view maker)
{
    const std::string text = GlassSearchForm(typed);
    const std::string_view m = maker.empty() ? std::string_view() : CatalogueMaker(maker);
    std::vector<const GlassEntry*> starts;
    std::vector<const GlassEntry*> contains;
    // A maker that is given but unknown yields nothing, rather than a search of every maker.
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
    // Prefix matches come first, then contained ones, each group in catalogue order.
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
