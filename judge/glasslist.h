// The catalogue's glasses for the command line.
#pragma once

#include <optional>
#include <string>

// Catalogue glasses whose name begins with or contains the text, as a JSON array (one object a
// line: maker, name, nd, vd).
std::string GlassListJson(const std::string& text);

// A glass's index at a wavelength, as JSON: maker, name, wavelength_nm, temperature_c, n. NAME is a
// maker's name (N-BK7) or NAME_MAKER as .seq files write it (NBK7_SCHOTT). Without a temperature the
// index is the formula's, at the glass's reference temperature and 1 atm; with one, corrected to it
// at 1 atm. Throws InputError for a glass the catalogue does not know or several makers have.
struct GlassIndexAnswer {
    std::string json;
    std::string warning;  // a wavelength outside the formula's range; empty where none
};
GlassIndexAnswer GlassIndexJson(const std::string& name, double wavelengthNm, std::optional<double> temperatureC);
