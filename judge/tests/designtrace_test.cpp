// Designs traced against heights worked out on their own: spheres met in closed form and Snell's
// law in the meridional plane, indices from the maker's steps.
#include "judge/designtrace.h"
#include "judge/lensinput.h"
#include "platform/numbers.h"
#include "surface/raytrace.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A .zmx file: the header's lines, then each surface's.
Design zmx(const std::string& header, const std::vector<std::string>& surfaces)
{
    std::string text = "VERS 190513 80 123457\nMODE SEQ\nUNIT MM X W X CM MR CPMM\n" + header;
    for (size_t i = 0; i < surfaces.size(); ++i)
        text += "SURF " + std::to_string(i) + "\n" + surfaces[i];
    return ReadZmx(QByteArray::fromStdString(text));
}

const std::string Object = "  DISZ INFINITY\n";
const std::string Image = "  CURV 0\n  DISZ 0\n";

// A singlet behind its stop: f/6.5, fields 0° and 5°, the d line (and a second wavelength FTYP leaves out).
const std::string SingletHeader = "ENPD 10\nENVD 20 1 0\nGCAT SCHOTT\nRAIM 0 0 1 1 0 0 0 0 0\nFTYP 0 0 2 1 0 0 0\n"
                                  "XFLN 0 0 0\nYFLN 0 5 0\nWAVM 1 0.5875618 1\nWAVM 2 0.4861327 1\nPWAV 1\n";

std::vector<std::string> singlet(const std::string& glass)
{
    return {Object, "  STOP\n  CURV 0\n  DISZ 5\n  DIAM 5 0 0 0 1 \"\"\n",
            "  CURV 0.02\n  DISZ 4\n  GLAS " + glass + "\n  DIAM 7.5 1 0 0 1 \"\"\n", "  CURV -0.01\n  DISZ 90\n", Image};
}

std::vector<double> traced(const TracedDesign& t)
{
    std::vector<double> out;
    for (const TracedSurface& s : t.surfaces)
        out.push_back(s.traced ? *s.traced : NAN);
    return out;
}

void expectHeights(const TracedDesign& t, const std::vector<double>& want, double within)
{
    const std::vector<double> got = traced(t);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        if (std::isnan(want[k]))
            EXPECT_TRUE(std::isnan(got[k])) << "surface " << k + 1;
        else
            EXPECT_NEAR(got[k], want[k], within) << "surface " << k + 1;
}

} // namespace

TEST(DesignTrace, SizesAgainstIndependentRays)
{
    const struct {
        const char* name;
        Design design;
        std::vector<double> heights;
    } cases[] = {
        // The 5° field's edge rays set every surface but the stop.
        {"singlet, catalogue glass", zmx(SingletHeader, singlet("N-BK7 0 0 1.5168 64.17 0 0 0 0 0 0")),
         {5, 5.4636382893143125, 5.533714181321782, 10.031171842838152}},
        // On axis alone: the stop, then the parallel edge ray's one refraction.
        {"singlet on axis, model glass",
         zmx("ENPD 10\nFTYP 0 0 1 1\nYFLN 0\nWAVM 1 0.5875618 1\nPWAV 1\n", singlet("___BLANK 1 0 1.5168 64.17 0")),
         {5, 5, 4.875822394994713, 2.1005345800420976}},
        // Two elements, 10°, OHARA's glass (25 °C) at the system's 20 °C as ENVD asks.
        {"two elements at 20 °C",
         zmx("ENPD 8\nENVD 20 1 1\nGCAT OHARA SCHOTT\nFTYP 0 0 2 1\nYFLN 0 10\nWAVM 1 0.5875618 1\nPWAV 1\n",
             {Object, "  STOP\n  CURV 0\n  DISZ 3\n", "  CURV 0.025\n  DISZ 5\n  GLAS S-LAL8 0 0 1.713 53.87\n",
              "  CURV -0.016666666666666666\n  DISZ 2\n", "  CURV -0.03333333333333333\n  DISZ 2\n  GLAS N-BK7 0 0 1.5168 64.17\n",
              "  CURV 0.005\n  DISZ 40\n", Image}),
         {4, 4.5752712410979735, 4.81456197889751, 4.873528670478023, 5.06447941353456, 10.319088376275346}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectHeights(TraceDesign(c.design), c.heights, 1e-9);
    }
}

TEST(DesignTrace, FirstOrderDataAndTheFileOwnSizes)
{
    const TracedDesign t = TraceDesign(zmx(SingletHeader, singlet("N-BK7 0 0 1.5168 64.17 0 0 0 0 0 0")));
    // The thick lens's focal length from its two radii, thickness and index.
    const double n = 1.5168000345005885;
    const double power = (n - 1) * (0.02 + 0.01 - (n - 1) * 4 * 0.02 * 0.01 / n);
    EXPECT_NEAR(t.efl, 1 / power, 1e-9);
    EXPECT_EQ(t.pupilDiameter, 10);
    EXPECT_EQ(t.pupilPosition, 0);
    ASSERT_EQ(t.surfaces.size(), 4U);
    EXPECT_EQ(t.surfaces[0].mode, ClearMode::Automatic);
    EXPECT_EQ(t.surfaces[1].mode, ClearMode::Fixed);
    EXPECT_EQ(*t.surfaces[1].file, 7.5);
    EXPECT_FALSE(t.surfaces[2].file.has_value());
}

// A parabolic mirror brings every ray of the axis to its focus: the image is a point.
TEST(DesignTrace, MirrorFocusesOnItsAxis)
{
    const TracedDesign t = TraceDesign(
        zmx("ENPD 20\nFTYP 0 0 1 1\nYFLN 0\nWAVM 1 0.55 1\nPWAV 1\n",
            {Object, "  STOP\n  CURV 0\n  DISZ 50\n", "  CURV -0.005\n  CONI -1\n  DISZ -100\n  GLAS MIRROR\n", Image}));
    EXPECT_NEAR(t.efl, 100, 1e-12);
    expectHeights(t, {10, 10, 0}, 1e-9);
}

// A ray that misses a surface is told, and the sizes come from the rays that pass; a diffractive
// surface ends the trace; what cannot be traced is refused by name.
TEST(DesignTrace, RaysThatFailAndSurfacesItCannotTrace)
{
    const TracedDesign steep = TraceDesign(zmx("ENPD 10\nFTYP 0 0 1 1\nYFLN 0\nWAVM 1 0.5875618 1\nPWAV 1\n",
                                               {Object, "  STOP\n  CURV 0\n  DISZ 5\n",
                                                "  CURV 0.25\n  DISZ 4\n  GLAS N-BK7 0 0 1.5168 64.17\n", Image}));
    ASSERT_EQ(steep.failures.size(), 2U);
    EXPECT_EQ(steep.failures[0].surface, 2);
    EXPECT_EQ(steep.failures[0].ray, "+y");
    EXPECT_FALSE(steep.failures[0].totalReflection);
    EXPECT_EQ(FailedRayJson(steep.failures[1]),
              "{\"failed_ray\": {\"surface\": 2, \"field\": 1, \"wavelength_nm\": 587.5618, \"ray\": \"-y\", \"reason\": \"misses\"}}");
    expectHeights(steep, {0, 0, 0}, 1e-12);  // the chief ray alone

    const TracedDesign diffractive = TraceDesign(zmx(
        "ENPD 10\nFTYP 0 0 1 1\nYFLN 0\nWAVM 1 0.5875618 1\nPWAV 1\n",
        {Object, "  STOP\n  CURV 0\n  DISZ 5\n", "  TYPE BINARY_2\n  CURV 0.02\n  DISZ 4\n  GLAS N-BK7 0 0 1.5168 64.17\n",
         "  CURV -0.01\n  DISZ 90\n", Image}));
    expectHeights(diffractive, {5, 5, NAN, NAN}, 1e-12);

    const struct {
        std::string surface;
        const char* message;
    } refused[] = {
        {"  TYPE TOROIDAL\n  CURV 0.02\n  DISZ 4\n  GLAS N-BK7 0 0 1.5168 64.17\n", "面 2 の種類 TOROIDAL は扱えません"},
        {"  CURV 0.02\n  DISZ 4\n  GLAS B270 0 0 1.523 58.5\n", "面 2 の硝材「B270」は分散式のカタログにありません"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        try {
            TraceDesign(zmx("ENPD 10\nFTYP 0 0 1 1\nYFLN 0\nWAVM 1 0.5875618 1\nPWAV 1\n",
                            {Object, "  STOP\n  CURV 0\n  DISZ 5\n", r.surface, "  CURV -0.01\n  DISZ 90\n", Image}));
            ADD_FAILURE() << "traced";
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}

// A .seq file: its stop, wavelengths with REF, fields, vignetting and glass names.
TEST(DesignTrace, SeqFileAsItsProgramTracesIt)
{
    const std::string seq = "RDM;LEN\nEPD 10\nDIM M\nWL 486.1327 587.5618 656.2725\nREF 2\nYAN 0 5\nSO 0 1e10\n"
                            "S 0 5\nSTO\nS 50 4 NBK7_SCHOTT\nCIR 7.5\nS -100 90\nSI 0 0\n";
    const Design design = ReadSeq(QByteArray::fromStdString(seq));
    EXPECT_EQ(design.system.primary, 1U);
    ASSERT_EQ(design.system.wavelengths.size(), 3U);
    const TracedDesign t = TraceDesign(design);
    EXPECT_TRUE(t.aimedAtStop);
    // The stop is the first surface: aiming at it is aiming at the entrance pupil.
    EXPECT_NEAR(*t.surfaces[0].traced, 5, 1e-9);
    EXPECT_EQ(t.surfaces[1].mode, ClearMode::Fixed);
    // The d line's rays are those of the .zmx singlet on the same fields; the F and C lines' add
    // to them behind the lens, where the colours part.
    const TracedDesign one = TraceDesign(zmx(SingletHeader, singlet("N-BK7 0 0 1.5168 64.17 0 0 0 0 0 0")));
    for (size_t k = 0; k < 4; ++k)
        EXPECT_GE(*t.surfaces[k].traced, *one.surfaces[k].traced - 1e-12) << k;
    EXPECT_GT(*t.surfaces[3].traced, *one.surfaces[3].traced + 1e-3);
}

// With ray aiming on, the edge rays meet the stop at its paraxial radius; launched through the
// paraxial entrance pupil they miss it by the pupil's aberration.
TEST(DesignTrace, AimingAtTheStop)
{
    auto design = [](const char* aiming) {
        return zmx(std::string("ENPD 10\nGCAT SCHOTT\nRAIM 0 ") + aiming + " 1 1 0 0 0 0 0\nFTYP 0 0 1 1\nYFLN 0\n"
                                                                       "WAVM 1 0.5875618 1\nPWAV 1\n",
                   {Object, "  CURV 0.04\n  DISZ 5\n  GLAS N-BK7 0 0 1.5168 64.17\n", "  CURV 0\n  DISZ 10\n",
                    "  STOP\n  CURV 0\n  DISZ 50\n", Image});
    };
    const double n = 1.5168000345005885;
    const double stopRadius = 5 * (1 - 0.04 * (n - 1) * (5 / n + 10));
    EXPECT_NEAR(*TraceDesign(design("1")).surfaces[2].traced, stopRadius, 1e-9);
    EXPECT_GT(std::fabs(*TraceDesign(design("0")).surfaces[2].traced - stopRadius), 1e-4);
    EXPECT_FALSE(TraceDesign(design("0")).aimedAtStop);
}

// A field given as an image height: paraxially, the paraxial chief ray's; really, the real chief
// ray lands there.
TEST(DesignTrace, ImageHeightFields)
{
    // The singlet's image at its paraxial focus: back focal length from its first-order data.
    const double n = 1.5168000345005885, c1 = 0.02, c2 = -0.01, t = 4;
    const double efl = 1 / ((n - 1) * (c1 - c2 + (n - 1) * t * c1 * c2 / n));
    const double bfl = efl * (1 - (n - 1) * t * c1 / n);
    auto design = [&](int kind) {
        return zmx("ENPD 10\nFTYP " + std::to_string(kind) + " 0 1 1\nYFLN 5\nWAVM 1 0.5875618 1\nPWAV 1\n",
                   {Object, "  STOP\n  CURV 0\n  DISZ 5\n", "  CURV 0.02\n  DISZ 4\n  GLAS N-BK7 0 0 1.5168 64.17\n",
                    "  CURV -0.01\n  DISZ " + ShortestText(bfl) + "\n", Image});
    };
    // Paraxially the image height is EFL × tan θ.
    const TracedDesign paraxial = TraceDesign(design(2));
    EXPECT_NEAR(std::tan(paraxial.fields.at(0).second * 3.14159265358979323846 / 180) * efl, 5, 1e-9);
    // The real chief ray through the stop's centre at the field found lands at 5 mm.
    const TracedDesign real = TraceDesign(design(3));
    const double theta = real.fields.at(0).second * 3.14159265358979323846 / 180;
    const Design d = design(3);
    TraceSystem system;
    system.objectDistance = INFINITY;
    system.objectIndex = {1};
    for (size_t k = 1; k < d.surfaces.size(); ++k) {
        TraceSurface s;
        s.shape.c = d.surfaces[k].curvature;
        s.thickness = d.surfaces[k].thickness;
        s.index = {d.surfaces[k].glass.empty() ? 1.0 : n};
        system.surfaces.push_back(s);
    }
    Ray chief;
    chief.d = {0, std::sin(theta), std::cos(theta)};
    const RayPath path = TraceRay(system, 0, chief);
    ASSERT_EQ(path.at.size(), 4U);
    EXPECT_NEAR(path.at.back()[1], 5, 1e-9);
    EXPECT_NE(real.fields[0].second, paraxial.fields[0].second);
}
