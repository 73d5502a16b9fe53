// .zmx prescription files: SURF blocks with their type, curvature, conic, parameters,
// distance, glass and apertures; the header's unit, catalogues, aperture, fields, wavelengths,
// ray aiming and environment.
#include "files/design.h"
#include "files/designread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Any malformed line ends the whole read here, so ReadZmx returns no partial design.
[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

// Token i of a line, or a refusal that names the line's command (t.front(), so t must not be
// empty) and the 1-based line number. For example, t = {"CURV"} with i = 1 refuses.
const std::string& arg(const std::vector<std::string>& t, size_t i, size_t line)
{
    if (i >= t.size())
        refuse(t.front() + " に数値がありません（" + std::to_string(line) + " 行目）");
    return t[i];
}

// The numbers of a list line (XFLN 0 0 0 …) from index 1 on; 0 for a text that is none.
std::vector<double> numbers(const std::vector<std::string>& t)
{
    std::vector<double> out;
    // Index 0 is the command. At most MaxDesignFields values are kept. A token TraceNumber cannot
    // read becomes 0, so later values keep their positions.
    for (size_t i = 1; i < t.size() && out.size() < MaxDesignFields; ++i)
        out.push_back(TraceNumber(t[i]).value_or(0));
    return out;
}

// The number at t[i], or `otherwise` where there is none.
double numberAt(const std::vector<std::string>& t, size_t i, double otherwise = 0)
{
    return i < t.size() ? TraceNumber(t[i]).value_or(otherwise) : otherwise;
}

int wholeAt(const std::vector<std::string>& t, size_t i, int otherwise = 0)
{
    // Unlike arg, a missing or unreadable token never refuses and gives `otherwise`.
    return i < t.size() ? TraceWhole(t[i]).value_or(otherwise) : otherwise;
}

} // namespace

Design ReadZmx(const QByteArray& bytes)
{
    Design design;
    const std::vector<std::string> lines = DesignLines(DecodeDesignText(bytes));
    // s is null until the first SURF. This is how header commands, each guarded by !s, are told
    // apart from surface commands.
    DesignSurface* s = nullptr;
    // type and parms collect the current block's TYPE and PARM lines until close() applies and
    // resets them.
    std::string type = "STANDARD";
    std::vector<std::pair<int, std::string>> parms;
    DesignSystem& sys = design.system;
    // -1 means FTYP gave no counts. The primary wavelength defaults to index 1.
    int fieldCount = -1, waveCount = -1, primary = 1;
    // Keyed by the WAVM index, so wavelengths come out in index order and a repeated index
    // overwrites the earlier value.
    std::map<int, double> waves;
    std::vector<double> xf, yf, vdx, vdy, vcx, vcy;

    // A surface's parameters mean what its type says, known only once the block is read.
    auto close = [&] {
        if (!s)
            return;
        s->type = type;
        // For EVENASPH and BINARY_2, PARM i goes to terms[2i] (PARM 3 goes to terms[6]). For
        // ODDASPHE it goes to terms[i]. Indices outside 1..8 are dropped.
        if (type == "EVENASPH" || type == "BINARY_2") {
            for (const auto& [i, text] : parms)
                if (i >= 1 && i <= 8)
                    s->terms[2 * i] = text;
        } else if (type == "ODDASPHE") {
            for (const auto& [i, text] : parms)
                if (i >= 1 && i <= 8)
                    s->terms[i] = text;
        }
        s->diffractive = type == "BINARY_2";
        // A surface of any other type is still kept with its data, but marked unsupported with a
        // message naming its number and type.
        if (type != "STANDARD" && type != "EVENASPH" && type != "ODDASPHE" && type != "BINARY_2")
            s->unsupported = "面 " + std::to_string(s->number) + " の種類 " + type + " は扱えません";
        // The next block starts as STANDARD with no parameters.
        parms.clear();
        type = "STANDARD";
    };

    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> t = DesignTokens(lines[n]);
        if (t.empty())
            continue;
        const size_t line = n + 1;
        const std::string command = Upper(t.front());
        if (command == "SURF") {
            // The previous surface is closed before emplace_back, which may move the elements; s
            // is then pointed at the new last surface.
            close();
            design.surfaces.emplace_back();
            s = &design.surfaces.back();
            s->number = DesignWhole(arg(t, 1, line), line);
        } else if (command == "UNIT" && !s) {
            const std::string unit = Upper(arg(t, 1, line));
            // CM gives 10, IN 25.4 and METER 1000. Anything else, MM included, gives 1.
            design.toMm = unit == "CM" ? 10 : unit == "IN" ? 25.4 : unit == "METER" ? 1000 : 1;
        } else if (command == "GCAT" && !s) {
            // Every token after GCAT is kept, in file order.
            design.catalogues.assign(t.begin() + 1, t.end());
        } else if (command == "ENPD" && !s) {
            sys.aperture = ApertureKind::EntrancePupil;
            sys.apertureValue = numberAt(t, 1);
        } else if (command == "FNUM" && !s) {
            sys.aperture = ApertureKind::FNumber;
            sys.apertureValue = numberAt(t, 1);
        } else if (command == "OBNA" && !s) {
            sys.aperture = ApertureKind::ObjectNA;
            sys.apertureValue = numberAt(t, 1);
        } else if (command == "FLOA" && !s) {
            sys.aperture = ApertureKind::FloatByStop;
        } else if (command == "FTYP" && !s) {
            const int kind = wholeAt(t, 1);
            // 1, 2 and 3 select a height. Any other value, 0 or a missing one included, selects
            // Angle.
            sys.fieldKind = kind == 1   ? FieldKind::ObjectHeight
                            : kind == 2 ? FieldKind::ParaxialImageHeight
                            : kind == 3 ? FieldKind::RealImageHeight
                                        : FieldKind::Angle;
            // The counts at t[3] and t[4] are read only from a line of five or more tokens;
            // otherwise both stay -1.
            if (t.size() > 4) {
                fieldCount = wholeAt(t, 3, -1);
                waveCount = wholeAt(t, 4, -1);
            }
        } else if (command == "XFLN" && !s) {
            xf = numbers(t);
        } else if (command == "YFLN" && !s) {
            yf = numbers(t);
        } else if (command == "VDXN" && !s) {
            vdx = numbers(t);
        } else if (command == "VDYN" && !s) {
            vdy = numbers(t);
        } else if (command == "VCXN" && !s) {
            vcx = numbers(t);
        } else if (command == "VCYN" && !s) {
            vcy = numbers(t);
        } else if (command == "WAVM" && !s) {
            // A WAVM line needs three tokens and a readable index. Once MaxDesignWavelengths
            // indices are stored, later WAVM lines are ignored, even those for a stored index.
            if (const std::optional<int> i = t.size() > 2 ? TraceWhole(t[1]) : std::nullopt; i && waves.size() < MaxDesignWavelengths)
                waves[*i] = numberAt(t, 2);
        } else if (command == "PWAV" && !s) {
            primary = wholeAt(t, 1, 1);
        } else if (command == "RAIM" && !s) {
            // Aiming is on when t[2] is non-zero; a missing value counts as 0.
            sys.aiming = numberAt(t, 2) != 0;
        } else if (command == "ENVD" && !s) {
            // Missing values give 20 °C, 1 atm and no glass correction. The correction needs
            // exactly 1 in the third value.
            sys.temperature = numberAt(t, 1, 20);
            sys.pressure = numberAt(t, 2, 1);
            sys.correctGlass = numberAt(t, 3) == 1;
        } else if (!s) {
            // After the first SURF, header commands fall past their !s tests to this chain and are
            // ignored, like any unknown command.
            continue;
        } else if (command == "STOP") {
            s->stop = true;
        } else if (command == "TYPE") {
            type = Upper(arg(t, 1, line));
        } else if (command == "CURV") {
            s->curvature = DesignNumber(arg(t, 1, line), line);
        } else if (command == "CONI") {
            // Parsed only to refuse a non-number; the conic is stored as its text t[1].
            DesignNumber(arg(t, 1, line), line);
            s->conicText = t[1];
        } else if (command == "PARM") {
            const int i = DesignWhole(arg(t, 1, line), line);
            // The value is checked as a number but kept as text, paired with its index for
            // close().
            DesignNumber(arg(t, 2, line), line);
            parms.emplace_back(i, t[2]);
        } else if (command == "DISZ") {
            // INFINITY in any letter case gives +inf. Any other text must be a number.
            s->thickness = Upper(arg(t, 1, line)) == "INFINITY" ? std::numeric_limits<double>::infinity()
                                                                 : DesignNumber(t[1], line);
        } else if (command == "GLAS") {
            const std::string name = arg(t, 1, line);
            if (Upper(name) == "MIRROR") {
                s->mirror = true;
            } else {
                s->glass = name;
                // The second field: 0 the catalogue glass (the figures after it are placeholders),
                // 1 a model glass by its figures, 2 the glass of the surface the third names.
                const int solve = wholeAt(t, 2);
                // Figures come from t[4] and t[5], with t[6] as dPgF (0 when absent). They are
                // read only from lines of six or more tokens, when solve is 1 or the name contains
                // BLANK as written. For example, GLAS X 1 0 1.5 60 gives (1.5, 60).
                if (t.size() >= 6 && (solve == 1 || name.find("BLANK") != std::string::npos)) {
                    s->modelGlass = std::pair{DesignNumber(t[4], line), DesignNumber(t[5], line)};
                    s->modelDPgF = numberAt(t, 6);
                }
                // The surface number at t[3] is kept, or -1 when it is missing or unreadable.
                if (solve == 2)
                    s->glassPickup = wholeAt(t, 3, -1);
            }
        } else if (command == "DIAM") {
            s->clear = DesignNumber(arg(t, 1, line), line);
            const int mode = wholeAt(t, 2);
            // 1 is Fixed and 2 is Pickup. Anything else, a missing mode included, is Automatic.
            s->clearMode = mode == 1 ? ClearMode::Fixed : mode == 2 ? ClearMode::Pickup : ClearMode::Automatic;
        } else if (command == "MEMA") {
            s->mechanical = DesignNumber(arg(t, 1, line), line);
        }
    }
    // The last block has no following SURF to close it.
    close();
    // Only as many fields and wavelengths as FTYP says are in use, whatever else the lines hold.
    // Only as many as the lines give values for, whatever FTYP says.
    const size_t listed = std::max(xf.size(), yf.size());
    // For example, FTYP counts of 3 with XFLN and YFLN of 12 values each give min(3, 12,
    // MaxDesignFields) = 3 fields. Without counts, the longer list decides.
    const size_t fields = std::min({fieldCount >= 0 ? static_cast<size_t>(fieldCount) : listed, listed, MaxDesignFields});
    // Lists shorter than the field count give 0 for their missing entries.
    auto at = [](const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    for (size_t i = 0; i < fields; ++i) {
        DesignField f;
        f.x = at(xf, i);
        f.y = at(yf, i);
        f.vdx = at(vdx, i);
        f.vdy = at(vdy, i);
        f.vcx = at(vcx, i);
        f.vcy = at(vcy, i);
        sys.fields.push_back(f);
    }
    // Only indices up to waveCount are kept, when FTYP gave it. For example, indices 1, 2 and 5
    // with waveCount 2 and PWAV 2 keep two wavelengths and set primary to 1. A PWAV index that is
    // not kept leaves sys.primary unchanged.
    for (const auto& [i, lambda] : waves)
        if ((waveCount < 0 || i <= waveCount) && sys.wavelengths.size() < MaxDesignWavelengths) {
            if (i == primary)
                sys.primary = sys.wavelengths.size();
            sys.wavelengths.push_back(lambda);
        }
    return design;
}
