// Indices from the dispersion formulas, model glasses, and the names design files give glasses.
#include "glass/dispersion.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The name as names are compared: upper case, and without hyphens where asked.
std::string key(std::string_view name, bool hyphens)
{
    // For example, "n-bk7" gives "NBK7" with hyphens and "N-BK7" without.
    std::string out;
    for (const char c : name)
        if (!(hyphens && c == '-'))
            out += upper(c);
    return out;
}

bool digitsOnly(std::string_view s)
{
    // Empty text counts as not digits.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The Conrady terms 1/λ and λ^-3.5.
double first(double lambda)
{
    return 1.0 / lambda;
}

double second(double lambda)
{
    return std::pow(lambda, -3.5);
}

// Fraunhofer lines (µm): d, F, C, g.
constexpr double LineD = 0.5875618, LineF = 0.4861327, LineC = 0.6562725, LineG = 0.4358343;

} // namespace

double AirIndex(double lambdaUm, double temperatureC, double pressureAtm)
{
    const double l2 = lambdaUm * lambdaUm;
    // The refractivity is a function of λ². The next line divides it by a term linear in
    // temperature, which is 1 at 15 °C, and scales it by pressure.
    const double refractivity = (6432.8 + 2949810 * l2 / (146 * l2 - 1) + 25540 * l2 / (41 * l2 - 1)) * 1e-8;
    return 1 + refractivity / (1 + (temperatureC - 15) * 0.0034785) * pressureAtm;
}

double FormulaIndex(const DispersionGlass& g, double lambdaUm)
{
    const double l2 = lambdaUm * lambdaUm;
    // The sum starts at C1. The following coefficients are read in pairs (a, b): C2 and C3, then
    // C4 and C5, and so on. A last one without a partner is not used.
    double sum = g.c[0];
    const auto count = static_cast<size_t>(g.count);
    for (size_t i = 1; i + 1 < count; i += 2) {
        const double a = g.c[i], b = g.c[i + 1];
        switch (g.formula) {
        // Formula 1 subtracts b², formula 2 subtracts b itself, and any other formula adds a·λ^b
        // terms.
        case 1: sum += a * l2 / (l2 - b * b); break;
        case 2: sum += a * l2 / (l2 - b); break;
        default: sum += a * std::pow(lambdaUm, b); break;
        }
    }
    switch (g.formula) {
    case 1:
    case 2: return std::sqrt(1 + sum);
    case 3: return std::sqrt(sum);
    default: return sum;
    }
}

double GlassIndex(const DispersionGlass& g, double lambdaUm, const std::optional<GlassEnvironment>& environment)
{
    // With no environment, the formula's index comes back with no correction.
    if (!environment)
        return FormulaIndex(g, lambdaUm);
    const double T = environment->temperature, P = environment->pressure, T0 = g.temperature;
    const double systemAir = AirIndex(lambdaUm, T, P);
    const double catalogueAir = AirIndex(lambdaUm, T0, 1);
    // The wavelength as measured in the catalogue's air is λ scaled by the ratio of the two air
    // indices.
    const double lambda0 = lambdaUm * systemAir / catalogueAir;
    const double n = FormulaIndex(g, lambda0);
    // Multiplying by the catalogue air's index gives the absolute index at the reference
    // temperature.
    double absolute = n * catalogueAir;
    if (g.hasThermal) {
        const auto& [D0, D1, D2, E0, E1, ltk] = g.thermal;
        const double dT = T - T0;
        // A negative λtk makes sign·λtk² negative, so its square is added to λ0² instead of
        // subtracted.
        const double sign = ltk > 0 ? 1.0 : (ltk < 0 ? -1.0 : 0.0);
        // At T = T0, dT is 0 and this term adds nothing.
        absolute += (n * n - 1) / (2 * n) *
                    (D0 * dT + D1 * dT * dT + D2 * dT * dT * dT + (E0 * dT + E1 * dT * dT) / (lambda0 * lambda0 - sign * ltk * ltk));
    }
    // Dividing by the system air's index makes the result relative to the system's air.
    return absolute / systemAir;
}

bool WithinFormulaRange(const DispersionGlass& g, double lambdaUm)
{
    return lambdaUm >= g.lambdaMin && lambdaUm <= g.lambdaMax;
}

ModelGlass::ModelGlass(double nd, double vd, double dPgF) : m_nd(nd), m_vd(vd)
{
    // B and C from the two dispersions, A from nd.
    const double fc = (nd - 1) / vd;
    // The normal line's partial dispersion (0.6438 − 0.001682·vd), plus dPgF, times fc gives the
    // g–F dispersion.
    const double gf = (0.6438 - 0.001682 * vd + dPgF) * fc;
    const double a11 = first(LineF) - first(LineC), a12 = second(LineF) - second(LineC);
    const double a21 = first(LineG) - first(LineF), a22 = second(LineG) - second(LineF);
    // Cramer's rule on B·a11 + C·a12 = fc and B·a21 + C·a22 = gf. A is then set so that the d line
    // gives exactly nd.
    const double det = a11 * a22 - a12 * a21;
    m_b = (fc * a22 - a12 * gf) / det;
    m_c = (a11 * gf - a21 * fc) / det;
    m_a = nd - m_b * first(LineD) - m_c * second(LineD);
}

double ModelGlass::index(double lambdaUm) const
{
    return m_a + m_b * first(lambdaUm) + m_c * second(lambdaUm);
}

std::vector<const DispersionGlass*> DispersionNamed(std::string_view name)
{
    std::vector<const DispersionGlass*> out;
    // Exact names are tried first, and names with hyphens aside only when none matched. So "slal8"
    // finds S-LAL8 on the second pass.
    for (const bool hyphens : {false, true}) {
        const std::string wanted = key(name, hyphens);
        for (const DispersionGlass& g : DispersionCatalogue())
            if (key(g.name, hyphens) == wanted)
                out.push_back(&g);
        if (!out.empty())
            break;
    }
    return out;
}

const DispersionGlass* FindDispersion(std::string_view maker, std::string_view name, bool hyphens)
{
    // The maker text is upper-cased and compared with g.maker as stored.
    const std::string wantedMaker = key(maker, false), wanted = key(name, hyphens);
    for (const DispersionGlass& g : DispersionCatalogue())
        if (g.maker == wantedMaker && key(g.name, hyphens) == wanted)
            return &g;
    return nullptr;
}

const DispersionGlass* FindSeqGlass(std::string_view text)
{
    // The text is split at its last underscore. For example, "SLAL8_OHARA" is maker OHARA and name
    // SLAL8, compared with hyphens aside.
    const size_t cut = text.rfind('_');
    if (cut == std::string_view::npos || cut == 0 || cut + 1 == text.size())
        return nullptr;
    return FindDispersion(text.substr(cut + 1), text.substr(0, cut), true);
}

const DispersionGlass* FindZmxGlass(std::string_view name, const std::vector<std::string>& catalogues)
{
    bool known = false;
    // The first listed catalogue that has the name wins. known records whether any listed
    // catalogue is one of the program's makers.
    for (const std::string& catalogue : catalogues) {
        const std::string maker = key(catalogue, false);
        known = known || std::any_of(DispersionCatalogue().begin(), DispersionCatalogue().end(),
                                     [&](const DispersionGlass& g) { return g.maker == maker; });
        if (const DispersionGlass* g = FindDispersion(maker, name))
            return g;
    }
    // If any listed catalogue is known, a name missing from them is not looked up elsewhere.
    if (known)
        return nullptr;
    const std::string wanted = key(name, false);
    const DispersionGlass* found = nullptr;
    for (const DispersionGlass& g : DispersionCatalogue())
        if (key(g.name, false) == wanted) {
            if (found)
                return nullptr;  // a name several makers have: the file must say whose
            found = &g;
        }
    return found;
}

std::optional<ModelGlass> FigureGlass(std::string_view text)
{
    // Both parts must parse, with 1 < nd < 5 and 0 < vd < 200. Any failure gives none.
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        try {
            const double nd = StrToFloat(text.substr(0, colon)), vd = StrToFloat(text.substr(colon + 1));
            if (nd > 1 && nd < 5 && vd > 0 && vd < 200)
                return ModelGlass(nd, vd);
        } catch (const ConversionError&) {
        }
        return std::nullopt;
    }
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view n = text.substr(0, dot), v = text.substr(dot + 1);
    // Each part must be 3 to 9 digits. For example, "517.642" gives nd 1.517.
    if (!digitsOnly(n) || !digitsOnly(v) || n.size() < 3 || v.size() < 3 || n.size() > 9 || v.size() > 9)
        return std::nullopt;
    // As decimals, so that 517000.642000 is nd 1.517 itself, not 1 + 0.517.
    const double nd = StrToFloat("1." + std::string(n));
    // The first two digits are vd's whole part, so "642000" gives 64.2000.
    const double vd = StrToFloat(std::string(v.substr(0, 2)) + "." + std::string(v.substr(2)));
    // A vd part of zeros only gives none.
    if (!(vd > 0))
        return std::nullopt;
    return ModelGlass(nd, vd);
}
