// The catalogue's glasses for the command line.
#include "judge/glasslist.h"

#include "glass/catalogue.h"
#include "glass/dispersion.h"
#include "judge/lensinput.h"
#include "platform/json.h"
#include "platform/numbers.h"

#include <vector>

// The catalogue glasses whose name begins with or contains the text, one JSON object a line.
std::string GlassListJson(const std::string& text)
{
    // Builds the array by hand: each object after the first is preceded by ",\n ", the first by
    // "\n ", so two matches give "[\n {…},\n {…}\n]\n".
    std::string out = "[";
    const std::vector<const GlassEntry*> found = SearchGlass(text);
    for (size_t i = 0; i < found.size(); ++i) {
        const GlassEntry& g = *found[i];
        out += std::string(i ? ",\n " : "\n ") + "{\"maker\": " + JsonString(g.maker) + ", \"name\": " +
               JsonString(g.name) + ", \"nd\": " + JsonNumber(g.nd) + ", \"vd\": " + JsonNumber(g.vd) + "}";
    }
    // With no match the array closes on the same line as "[]\n", which has no inner newline to
    // close.
    return out + (found.empty() ? "]\n" : "\n]\n");
}

GlassIndexAnswer GlassIndexJson(const std::string& name, double wavelengthNm, std::optional<double> temperatureC)
{
    // A name the .seq form (NAME_MAKER) resolves is taken directly; otherwise the bare name is
    // looked up across every maker, and only a single match is accepted.
    const DispersionGlass* glass = FindSeqGlass(name);
    if (!glass) {
        const std::vector<const DispersionGlass*> named = DispersionNamed(name);
        if (named.empty())
            throw InputError("硝材「" + ShownText(name) + "」は分散式のカタログにありません");
        // Several makers share the name: the error lists them all, joined by "、", and shows the
        // first maker as the suffix to add.
        if (named.size() > 1) {
            std::string makers;
            for (const DispersionGlass* g : named)
                makers += (makers.empty() ? "" : "、") + std::string(g->maker);
            throw InputError("硝材「" + ShownText(name) + "」は複数のメーカーにあります（" + makers + "）。「" +
                             ShownText(name) + "_" + std::string(named.front()->maker) + "」のようにメーカーを付けて下さい");
        }
        glass = named.front();
    }
    // From nm to µm, the unit the formula and its range take (lambdaMin and lambdaMax are printed
    // in µm): 587.56 nm becomes 0.58756.
    const double lambda = wavelengthNm / 1000;
    // Without a temperature the glass's reference temperature is reported and no environment is
    // passed, so the index is the plain formula's; with one, the environment (T, 1) corrects it.
    const double T = temperatureC.value_or(glass->temperature);
    const double n = GlassIndex(*glass, lambda,
                                temperatureC ? std::optional<GlassEnvironment>(GlassEnvironment{T, 1}) : std::nullopt);
    GlassIndexAnswer out;
    out.json = "{\"maker\": " + JsonString(glass->maker) + ", \"name\": " + JsonString(glass->name) +
               ", \"wavelength_nm\": " + JsonNumber(wavelengthNm) + ", \"temperature_c\": " + JsonNumber(T) +
               ", \"n\": " + JsonNumber(n) + "}\n";
    // The index is returned all the same; the warning only travels beside it.
    if (!WithinFormulaRange(*glass, lambda))
        out.warning = "波長 " + ShortestText(wavelengthNm) + " nm は " + std::string(glass->name) + " の分散式の範囲（" +
                      ShortestText(glass->lambdaMin) + "〜" + ShortestText(glass->lambdaMax) +
                      " µm）の外です。式のまま計算しました";
    return out;
}
