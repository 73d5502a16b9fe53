// Refractive indices at any wavelength: the makers' dispersion formulas, built into the program,
// and model glasses known only by nd and vd. What a trace of a design needs of its glasses.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DispersionGlass {
    std::string_view maker;          // as design files spell it: "SCHOTT", "OHARA", "HIKARI", …
    std::string_view name;           // as the maker spells it: "N-BK7", "S-LAL8"
    int formula;                     // 1 Sellmeier, 2 Sellmeier-2, 3 polynomial, 5 Cauchy
    std::array<double, 15> c;        // C1 … (λ in µm)
    int count;
    double lambdaMin, lambdaMax;     // µm: where the maker gives the formula
    double temperature;              // °C: the formula's index is relative to air at it and 1 atm
    bool hasThermal;
    std::array<double, 6> thermal;   // D0 D1 D2 E0 E1 λtk (µm) of the absolute index's change with temperature
    double nd, vd;                   // as the catalogue writes them; no number where it does not
};

// Every glass, sorted by maker, then name.
std::span<const DispersionGlass> DispersionCatalogue();

// Air's index at λ (µm), T (°C) and P (atm), in the form the makers' temperature data take.
double AirIndex(double lambdaUm, double temperatureC, double pressureAtm);

// The formula itself at λ (µm): relative to air at the glass's reference temperature and 1 atm.
double FormulaIndex(const DispersionGlass& glass, double lambdaUm);

// The system's air, where a design asks for its indices at its own temperature and pressure.
struct GlassEnvironment {
    double temperature = 20;  // °C
    double pressure = 1;      // atm
};

// The index relative to the system's air at λ (µm): the formula's at the glass's reference
// conditions where no environment is given, else corrected to it (the maker's method: the
// wavelength into the catalogue's air, the absolute index's change with temperature, back to
// the system's air).
double GlassIndex(const DispersionGlass& glass, double lambdaUm, const std::optional<GlassEnvironment>& environment = {});

// Whether the maker gives the formula at λ (µm); outside, it is used all the same.
bool WithinFormulaRange(const DispersionGlass& glass, double lambdaUm);

// A glass known by nd, vd and its partial dispersion's deviation ΔPgF: Conrady's form
// n = A + B/λ + C/λ^3.5 through nd, the F–C dispersion and the g–F dispersion of the normal line.
class ModelGlass {
public:
    ModelGlass(double nd, double vd, double dPgF = 0);
    double index(double lambdaUm) const;
    double nd() const { return m_nd; }
    double vd() const { return m_vd; }

private:
    double m_nd, m_vd;
    double m_a, m_b, m_c;
};

// The glasses of this name, letter case aside (where none is, hyphens aside too), whatever their maker.
std::vector<const DispersionGlass*> DispersionNamed(std::string_view name);
// The glass of a maker by name, letter case aside; `hyphens`: hyphens aside too. Null where none.
const DispersionGlass* FindDispersion(std::string_view maker, std::string_view name, bool hyphens = false);
// A .seq glass, NAME_MAKER: the maker's name without its hyphens ("SLAL8_OHARA" is OHARA's S-LAL8).
const DispersionGlass* FindSeqGlass(std::string_view text);
// A .zmx glass by its name, in the order of the file's GCAT catalogues (every maker where it lists
// none of them, and then only a name one maker has).
const DispersionGlass* FindZmxGlass(std::string_view name, const std::vector<std::string>& catalogues);
// A glass written by its figures: .seq's fictitious nnnnnn.vvvvvv or nnn.vvv (nd = 1.nnnnnn,
// vd = vv.vvvv), or nd:vd. None where the text is not one.
std::optional<ModelGlass> FigureGlass(std::string_view text);
