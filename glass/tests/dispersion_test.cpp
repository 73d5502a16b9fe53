// The indices of the dispersion catalogue, model glasses and the names design files give glasses.
#include "glass/dispersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace {

const DispersionGlass& nbk7()
{
    const DispersionGlass* g = FindDispersion("SCHOTT", "N-BK7");
    EXPECT_NE(g, nullptr);
    return *g;
}

} // namespace

// The catalogue's own check values, and a correction to another temperature and pressure worked
// out by hand from the maker's four steps.
TEST(Dispersion, IndicesOfNBK7)
{
    const struct {
        double lambdaUm;
        std::optional<GlassEnvironment> environment;
        double n;
        double within;
    } cases[] = {
        {0.5875618, std::nullopt, 1.5168000, 5e-8},
        {0.58756, std::nullopt, 1.5168001, 5e-8},
        {0.54607, std::nullopt, 1.5187222, 5e-8},
        {0.54607, GlassEnvironment{40, 1}, 1.5187816772127496, 1e-12},
        {0.54607, GlassEnvironment{-10, 0.9}, 1.518682310913402, 1e-12},
        // At the glass's own conditions the correction changes nothing.
        {0.54607, GlassEnvironment{20, 1}, 1.5187221769, 1e-10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lambdaUm);
        EXPECT_NEAR(GlassIndex(nbk7(), c.lambdaUm, c.environment), c.n, c.within);
    }
    EXPECT_TRUE(WithinFormulaRange(nbk7(), 0.5875618));
    EXPECT_FALSE(WithinFormulaRange(nbk7(), 0.2));
}

// Every formula of the table gives the glass's nd at the d line (the source's one known exception
// aside): each of the four formulas and every row's coefficients read in order.
TEST(Dispersion, EveryGlassGivesItsNd)
{
    int checked = 0;
    for (const DispersionGlass& g : DispersionCatalogue()) {
        if (std::isnan(g.nd) || g.name == "BOROFLOAT33")
            continue;
        EXPECT_NEAR(FormulaIndex(g, 0.5875618), g.nd, 5e-5) << g.maker << " " << g.name;
        ++checked;
    }
    EXPECT_GT(checked, 1500);
}

// A model glass meets nd and both dispersions it was made from.
TEST(Dispersion, ModelGlassMeetsItsFigures)
{
    for (const auto& [nd, vd, dPgF] : {std::tuple{1.6207, 60.279, 0.0}, std::tuple{1.8467, 23.78, 0.0167}}) {
        const ModelGlass g(nd, vd, dPgF);
        const double fc = (nd - 1) / vd;
        EXPECT_NEAR(g.index(0.5875618), nd, 1e-14);
        EXPECT_NEAR(g.index(0.4861327) - g.index(0.6562725), fc, 1e-14);
        EXPECT_NEAR(g.index(0.4358343) - g.index(0.4861327), (0.6438 - 0.001682 * vd + dPgF) * fc, 1e-14);
    }
}

// Names as each kind of design file writes them.
TEST(Dispersion, NamesAsDesignFilesWriteThem)
{
    auto named = [](const DispersionGlass* g) {
        return g ? std::string(g->maker) + " " + std::string(g->name) : std::string("none");
    };
    EXPECT_EQ(named(FindSeqGlass("NBK7_SCHOTT")), "SCHOTT N-BK7");
    EXPECT_EQ(named(FindSeqGlass("SLAL8_OHARA")), "OHARA S-LAL8");
    EXPECT_EQ(named(FindSeqGlass("nbk7_schott")), "SCHOTT N-BK7");
    EXPECT_EQ(named(FindSeqGlass("NBK7")), "none");
    EXPECT_EQ(named(FindSeqGlass("NBK7_NOBODY")), "none");
    EXPECT_EQ(named(FindZmxGlass("N-BK7", {"SCHOTT"})), "SCHOTT N-BK7");
    EXPECT_EQ(named(FindZmxGlass("SF11", {"HIKARI", "SCHOTT"})), "HIKARI SF11");
    EXPECT_EQ(named(FindZmxGlass("SF11", {"SCHOTT", "HIKARI"})), "SCHOTT SF11");
    EXPECT_EQ(named(FindZmxGlass("S-LAL8", {"SCHOTT"})), "none");  // not in the catalogues the file names
    EXPECT_EQ(named(FindZmxGlass("S-LAL8", {"MISC"})), "OHARA S-LAL8");  // none the program has: any maker
    EXPECT_EQ(named(FindZmxGlass("SF11", {})), "none");                 // two makers have it
    EXPECT_EQ(DispersionNamed("SF11").size(), 2U);
    EXPECT_EQ(named(DispersionNamed("slal8").at(0)), "OHARA S-LAL8");
    EXPECT_TRUE(DispersionNamed("B270").empty());
}

TEST(Dispersion, GlassesWrittenByTheirFigures)
{
    const struct {
        const char* text;
        double nd, vd;
    } cases[] = {
        {"517000.642000", 1.517, 64.2}, {"517.642", 1.517, 64.2}, {"620700.602790", 1.6207, 60.279},
        {"1.6207:60.279", 1.6207, 60.279}, {"N-BK7", NAN, NAN}, {"517.6", NAN, NAN}, {"1.5:x", NAN, NAN},
        {"51a.642", NAN, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ModelGlass> g = FigureGlass(c.text);
        ASSERT_EQ(g.has_value(), !std::isnan(c.nd));
        if (g) {
            EXPECT_EQ(g->nd(), c.nd);
            EXPECT_EQ(g->vd(), c.vd);
        }
    }
}
