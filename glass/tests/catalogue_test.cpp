// The built-in glass catalogue and its lookup.
#include "glass/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> names(const std::vector<const GlassEntry*>& found)
{
    std::vector<std::string> out;
    for (const GlassEntry* g : found)
        out.emplace_back(g->name);
    return out;
}

TEST(GlassCatalogue, AllOfTheDataIsBuiltIn)
{
    const auto all = GlassCatalogue();
    // These pin the size of the built-in data, one maker's count and the first entry; any change
    // to the data must update them.
    EXPECT_EQ(all.size(), 762u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const GlassEntry& g) { return g.maker == "オハラ"; }), 410);
    EXPECT_EQ(all.front().name, "APL1");
    EXPECT_EQ(all.front().nd, 1.517277);
    EXPECT_EQ(all.front().status, "preferred");
}

TEST(GlassCatalogue, ExactNamesByMaker)
{
    const struct {
        const char* maker;
        const char* name;
        // A null nd means FindGlass must return null.
        const char* nd;  // nullptr: not found
        const char* vd;
    } cases[] = {
        {"SCHOTT", "N-BK7", "1.517", "64.2"},
        {"オハラ", "S-BSL7", "1.516", "64.1"},
        {"HOYA", "BSC7", "1.517", "64.2"},
        {"ＨＯＹＡ", "BSC7", "1.517", "64.2"},  // as the HOYA screen writes its maker
        {"SCHOTT", "n-bk7", "1.517", "64.2"},
        {"HOYA", "N-BK7", nullptr, nullptr},    // another maker's glass
        {"CORNING", "7980", nullptr, nullptr},
        {"SCHOTT", "N-BK", nullptr, nullptr},   // a prefix is not a name
        {"SCHOTT", "BK-7X", nullptr, nullptr},
    };
    // Found glasses are checked through NdText and VdText, so a change in their rounding shows
    // here as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maker) + " " + c.name);
        const GlassEntry* g = FindGlass(c.maker, c.name);
        if (!c.nd) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(NdText(*g), c.nd);
        EXPECT_EQ(VdText(*g), c.vd);
    }
}

TEST(GlassCatalogue, SearchByPrefixOrContainedText)
{
    const auto bk7 = names(SearchGlass("bk7", "SCHOTT"));
    for (const char* n : {"N-BK7", "N-BK7HT", "N-BK7HTi"})
        EXPECT_NE(std::find(bk7.begin(), bk7.end(), n), bk7.end()) << n;
    // BK7G18 begins with the text, so it comes before N-BK7, which only contains it.
    EXPECT_EQ(bk7.front(), "BK7G18");  // names that begin with the text come first
    EXPECT_TRUE(SearchGlass("bk7", "HOYA").empty());
    EXPECT_TRUE(SearchGlass("bk7", "CORNING").empty());
    EXPECT_TRUE(SearchGlass("zzz").empty());
    const auto everywhere = SearchGlass("BSL7");
    EXPECT_GE(everywhere.size(), 1u);
    // An empty text matches every name at 0, so this is the number of HOYA entries.
    EXPECT_EQ(SearchGlass("", "HOYA").size(), 190u);
}

TEST(GlassCatalogue, FullWidthAndSurroundingSpacesAside)
{
    const struct {
        const char* maker;
        const char* typed;
        // A null `found` means no glass is expected.
        const char* found;
    } rows[] = {
        {"オハラ", "Ｓ-BSL7", "S-BSL7"},
        {"SCHOTT", "ＮＢＫ７", nullptr},  // punctuation still counts
        {"SCHOTT", "Ｎ－ＢＫ７", "N-BK7"},
        {"HOYA", "  fcd1", "FCD1"},
        {"HOYA", "FCD1\u3000", "FCD1"},
        {"ＨＯＹＡ", "\u3000ｆｃｄ１  ", "FCD1"},
    };
    // Each row is checked by exact lookup and also as the first result of a search.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const GlassEntry* g = FindGlass(row.maker, row.typed);
        if (!row.found) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->name, row.found);
        EXPECT_EQ(names(SearchGlass(row.typed, row.maker)).front(), row.found);
    }
    // Spaces of both kinds are dropped around the text, and full-width letters, digits and signs
    // become ASCII.
    EXPECT_EQ(GlassSearchForm("\u3000 ＡＢＣ０９！～ "), "ABC09!~");
}

} // namespace
