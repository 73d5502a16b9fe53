// .seq command files: SO, S and SI surfaces with their apertures, conics, polynomial
// coefficients and mirrors; the radius mode and the dimension; the aperture, fields,
// vignetting, wavelengths, stop, temperature and pressure.
#include "files/design.h"
#include "files/designread.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Every refusal while reading a .seq file leaves as a LensFileError, so callers catch one type for
// any unusable file.
[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

// The commands of the file, one a line number: comments dropped, continued lines joined,
// commands split at semicolons.
std::vector<std::pair<std::string, size_t>> commands(const std::string& text)
{
    // Each command is paired with the 1-based line on which it began, so a command joined from
    // continued lines carries its first line.
    std::vector<std::pair<std::string, size_t>> out;
    const std::vector<std::string> lines = DesignLines(text);
    std::string pending;
    size_t start = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        bool quoted = false;
        // A '!' starts a comment only outside single quotes, so a quoted text may hold one; quote
        // state is tracked per physical line.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\'')
                quoted = !quoted;
            else if (line[i] == '!' && !quoted) {
                line.erase(i);
                break;
            }
        }
        // Trailing blanks go first, so that a '&' followed by spaces still continues the line.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        // The start line is only taken when no continuation is pending.
        if (pending.empty())
            start = n + 1;
        // A trailing '&' is dropped and a space is put in its place, so "K 0.5 &" followed by "A
        // 1e-5" joins as "K 0.5  A 1e-5" without fusing tokens.
        if (!line.empty() && line.back() == '&') {
            line.pop_back();
            pending += line + " ";
            continue;
        }
        pending += line;
        std::string command;
        quoted = false;
        // Semicolons inside quotes stay part of the command; quote state starts afresh for each
        // joined command line.
        for (const char c : pending) {
            if (c == '\'')
                quoted = !quoted;
            if (c == ';' && !quoted) {
                out.emplace_back(command, start);
                command.clear();
            } else {
                command += c;
            }
        }
        // The last piece is kept even when empty; ReadSeq skips commands that give no tokens.
        out.emplace_back(command, start);
        pending.clear();
    }
    // A last line ending in '&' leaves text pending, and the file is refused rather than reading a
    // half command.
    if (!pending.empty())
        refuse("ファイルが途中で終わっています（続きの行がありません）");
    return out;
}

// The order of r of each coefficient letter: A r^4, B r^6, … H r^18, J r^20.
int orderOf(const std::string& letter)
{
    static const std::array<std::pair<const char*, int>, 9> orders{
        {{"A", 4}, {"B", 6}, {"C", 8}, {"D", 10}, {"E", 12}, {"F", 14}, {"G", 16}, {"H", 18}, {"J", 20}}};
    for (const auto& [name, order] : orders)
        if (letter == name)
            return order;
    // Zero means the letter is not a coefficient, which the callers test for.
    return 0;
}

// The values of a list command by field (1, 2, …): "YAN 0 7 10", or "VUY F2 0.1" for one field;
// a text that is no number is passed over.
std::map<size_t, double> fieldValues(const std::vector<std::string>& t)
{
    std::map<size_t, double> out;
    // The field number advances after every token after the command, number or not, so a
    // non-number still uses up a field: "YAN 0 x 10" gives fields 1 and 3.
    size_t next = 1;
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string token = Upper(t[i]);
        // "F" followed only by digits moves the field number: "VUY F2 0.1 0.2" gives {2: 0.1, 3:
        // 0.2}; a negative or unreadable number becomes 0, and values for field 0 are dropped.
        if (token.size() > 1 && token[0] == 'F' && token.find_first_not_of("0123456789", 1) == std::string::npos) {
            next = static_cast<size_t>(std::max(0, TraceWhole(token.substr(1)).value_or(0)));
            continue;
        }
        const std::optional<double> value = TraceNumber(t[i]);
        // Fields outside 1 … MaxDesignFields are dropped, but counting goes on.
        if (value && next >= 1 && next <= MaxDesignFields)
            out[next] = *value;
        ++next;
    }
    return out;
}

} // namespace

Design ReadSeq(const QByteArray& bytes)
{
    Design design;
    design.format = DesignFormat::Seq;
    DesignSystem& sys = design.system;
    // Values are radii until "RDM N" (or any second token other than Y) switches to curvatures.
    bool radiusMode = true;
    // After SI, further surfaces and surface commands are ignored.
    bool imageSeen = false;
    // A repeated list command overwrites only the fields it names, so "YAN 0 7" then "YAN F3 10"
    // gives three fields.
    std::map<std::string, std::map<size_t, double>> lists;  // YAN, XAN, VUY, … by field
    std::string fieldCommand;
    std::vector<double> wavelengths;
    size_t reference = 0;  // REF, 1-based; 0 not given
    for (const auto& [text, line] : commands(DecodeDesignText(bytes))) {
        const std::vector<std::string> t = DesignTokens(text);
        if (t.empty())
            continue;
        const std::string command = Upper(t.front());
        static const std::array<const char*, 6> fieldCommands{"YAN", "XAN", "YOB", "XOB", "YIM", "YRI"};
        static const std::array<const char*, 4> vignetting{"VUY", "VLY", "VUX", "VLX"};
        const bool isField = std::find(fieldCommands.begin(), fieldCommands.end(), command) != fieldCommands.end();
        if (isField || std::find(vignetting.begin(), vignetting.end(), command) != vignetting.end()) {
            for (const auto& [field, value] : fieldValues(t))
                lists[command][field] = value;
            // Only the latest Y command picks the field kind; X commands never do.
            if (isField && command[0] == 'Y')
                fieldCommand = command;
            continue;
        }
        if (command == "EPD" || command == "FNO" || command == "NAO") {
            // The last aperture command wins; an unreadable value becomes 0.
            sys.aperture = command == "EPD" ? ApertureKind::EntrancePupil
                           : command == "FNO" ? ApertureKind::FNumber
                                              : ApertureKind::ObjectNA;
            if (t.size() >= 2)
                sys.apertureValue = TraceNumber(t[1]).value_or(0);
            continue;
        }
        if (command == "WL") {
            // A later WL replaces the earlier list; each value is divided by 1000, so 587.56
            // becomes 0.58756, and values past MaxDesignWavelengths are dropped.
            wavelengths.clear();
            for (size_t i = 1; i < t.size(); ++i) {
                const std::optional<double> nm = TraceNumber(t[i]);
                if (nm && wavelengths.size() < MaxDesignWavelengths)
                    wavelengths.push_back(*nm / 1000);
            }
            continue;
        }
        if (command == "REF" && t.size() >= 2) {
            // A negative or unreadable REF becomes 0, which counts as not given.
            reference = static_cast<size_t>(std::max(0, TraceWhole(t[1]).value_or(0)));
            continue;
        }
        if (command == "TEM" && t.size() >= 2) {
            // An unreadable value falls back to 20 (PRE to 1), and either command turns glass
            // correction on.
            sys.temperature = TraceNumber(t[1]).value_or(20);
            sys.correctGlass = true;
            continue;
        }
        if (command == "PRE" && t.size() >= 2) {
            sys.pressure = TraceNumber(t[1]).value_or(1);
            sys.correctGlass = true;
            continue;
        }
        if (command == "STO") {
            // STO marks the surface read last; before any surface or after SI it has no effect.
            if (!design.surfaces.empty() && !imageSeen)
                design.surfaces.back().stop = true;
            continue;
        }
        if (command == "RDM") {
            radiusMode = t.size() < 2 || Upper(t[1]) == "Y";
        } else if (command == "DIM" && t.size() >= 2) {
            const std::string unit = Upper(t[1]);
            design.toMm = unit == "C" ? 10 : unit == "I" ? 25.4 : 1;
        } else if ((command == "SO" || command == "S" || command == "SI") && !imageSeen) {
            // SO clears the list, so a second SO starts the surfaces over from number 0.
            if (command == "SO")
                design.surfaces.clear();
            imageSeen = command == "SI";
            DesignSurface s;
            s.number = static_cast<int>(design.surfaces.size());
            if (t.size() >= 2) {
                // The first value goes through DesignNumber even in radius mode, where only its
                // text is kept.
                const double first = DesignNumber(t[1], line);
                if (radiusMode)
                    s.radiusText = t[1];
                else
                    s.curvature = first;
            }
            if (t.size() >= 3)
                s.thickness = DesignNumber(t[2], line);
            // A medium of AIR leaves the glass empty.
            if (t.size() >= 4 && Upper(t[3]) != "AIR")
                s.glass = t[3];
            design.surfaces.push_back(s);
        } else if (design.surfaces.empty() || imageSeen) {
            continue;
        } else if (command == "CIR") {
            DesignSurface& s = design.surfaces.back();
            if (t.size() >= 2 && Upper(t[1]) == "OBS")
                continue;  // an obscuration blocks light; it does not bound the glass
            // "CIR EDG d" sets the mechanical diameter; a plain "CIR d" sets a fixed clear
            // aperture.
            if (t.size() >= 3 && Upper(t[1]) == "EDG")
                s.mechanical = DesignNumber(t[2], line);
            else if (t.size() >= 2) {
                s.clear = DesignNumber(t[1], line);
                s.clearMode = ClearMode::Fixed;
            }
        } else if (command == "K" || orderOf(command) > 0) {
            // "K k A a B b …": several pairs may share one command, as a continued line gives them.
            DesignSurface& s = design.surfaces.back();
            // Pairs are read until a name is neither K nor a coefficient letter, and a lone
            // trailing token is ignored: "K -1 A 1e-5 B 2e-8" sets the conic text and terms 4 and
            // 6.
            for (size_t i = 0; i + 1 < t.size(); i += 2) {
                const std::string name = Upper(t[i]);
                if (name != "K" && orderOf(name) == 0)
                    break;
                // The number is checked here but stored as text.
                DesignNumber(t[i + 1], line);
                if (name == "K")
                    s.conicText = t[i + 1];
                else
                    s.terms[orderOf(name)] = t[i + 1];
            }
        } else if (command == "REFL") {
            design.surfaces.back().mirror = true;
        } else if (command.rfind("DIF", 0) == 0 || command == "HOE" || command == "HCO" || command == "SPS") {
            DesignSurface& s = design.surfaces.back();
            // A diffractive structure rides on a surface that stays readable: its substrate.
            if (command != "SPS") {
                s.diffractive = true;
                continue;
            }
            // The first command that makes the surface unreadable is the one the user looks for.
            if (!s.unsupported.empty())
                continue;
            // Blanks are trimmed from both ends of the command as written, so the message quotes
            // it plainly.
            std::string written = text;
            written.erase(0, written.find_first_not_of(" \t"));
            written.erase(written.find_last_not_of(" \t") + 1);
            s.unsupported = "面 " + std::to_string(s.number) + " の種類 " + written + " は扱えません";
        }
    }
    // The fields: the kind of the Y command given (YAN without one), X beside it.
    sys.fieldKind = fieldCommand == "YOB"   ? FieldKind::ObjectHeight
                    : fieldCommand == "YIM" ? FieldKind::ParaxialImageHeight
                    : fieldCommand == "YRI" ? FieldKind::RealImageHeight
                                            : FieldKind::Angle;
    const std::string y = fieldCommand.empty() ? "YAN" : fieldCommand;
    // X takes XOB only beside YOB; with YIM, YRI or YAN it is XAN.
    const std::string x = fieldCommand == "YOB" ? "XOB" : "XAN";
    // The count is the highest field number in the Y or X list; vignetting alone adds no fields,
    // and gaps are filled with 0.
    size_t count = 0;
    for (const char* name : {y.c_str(), x.c_str()})
        if (!lists[name].empty())
            count = std::max(count, lists[name].rbegin()->first);
    auto value = [&](const char* name, size_t field) {
        const auto& values = lists[name];
        const auto found = values.find(field);
        return found == values.end() ? 0.0 : found->second;
    };
    for (size_t i = 1; i <= count; ++i) {
        DesignField f;
        f.y = value(y.c_str(), i);
        f.x = value(x.c_str(), i);
        f.vuy = value("VUY", i);
        f.vly = value("VLY", i);
        f.vux = value("VUX", i);
        f.vlx = value("VLX", i);
        sys.fields.push_back(f);
    }
    // The reference wavelength: REF where given, else the middle one.
    sys.wavelengths = wavelengths;
    if (!wavelengths.empty())
        sys.primary = reference >= 1 && reference <= wavelengths.size() ? reference - 1 : (wavelengths.size() - 1) / 2;
    return design;
}
