// .seq command files: SO, S and SI surfaces with their apertures, conics, polynomial
// coefficients and mirrors; the radius mode and the dimension.
#include "files/design.h"
#include "files/designread.h"

#include <array>

namespace {

[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

// The commands of the file, one a line number: comments dropped, continued lines joined,
// commands split at semicolons.
std::vector<std::pair<std::string, size_t>> commands(const std::string& text)
{
    std::vector<std::pair<std::string, size_t>> out;
    const std::vector<std::string> lines = DesignLines(text);
    std::string pending;
    size_t start = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\'')
                quoted = !quoted;
            else if (line[i] == '!' && !quoted) {
                line.erase(i);
                break;
            }
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (pending.empty())
            start = n + 1;
        if (!line.empty() && line.back() == '&') {
            line.pop_back();
            pending += line + " ";
            continue;
        }
        pending += line;
        std::string command;
        quoted = false;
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
        out.emplace_back(command, start);
        pending.clear();
    }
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
    return 0;
}

} // namespace

Design ReadSeq(const QByteArray& bytes)
{
    Design design;
    bool radiusMode = true;
    bool imageSeen = false;
    for (const auto& [text, line] : commands(DecodeDesignText(bytes))) {
        const std::vector<std::string> t = DesignTokens(text);
        if (t.empty())
            continue;
        const std::string command = Upper(t.front());
        if (command == "RDM") {
            radiusMode = t.size() < 2 || Upper(t[1]) == "Y";
        } else if (command == "DIM" && t.size() >= 2) {
            const std::string unit = Upper(t[1]);
            design.toMm = unit == "C" ? 10 : unit == "I" ? 25.4 : 1;
        } else if ((command == "SO" || command == "S" || command == "SI") && !imageSeen) {
            if (command == "SO")
                design.surfaces.clear();
            imageSeen = command == "SI";
            DesignSurface s;
            s.number = static_cast<int>(design.surfaces.size());
            if (t.size() >= 2) {
                const double first = DesignNumber(t[1], line);
                if (radiusMode)
                    s.radiusText = t[1];
                else
                    s.curvature = first;
            }
            if (t.size() >= 3)
                s.thickness = DesignNumber(t[2], line);
            if (t.size() >= 4 && Upper(t[3]) != "AIR")
                s.glass = t[3];
            design.surfaces.push_back(s);
        } else if (design.surfaces.empty() || imageSeen) {
            continue;
        } else if (command == "CIR") {
            DesignSurface& s = design.surfaces.back();
            if (t.size() >= 2 && Upper(t[1]) == "OBS")
                continue;  // an obscuration blocks light; it does not bound the glass
            if (t.size() >= 3 && Upper(t[1]) == "EDG")
                s.mechanical = DesignNumber(t[2], line);
            else if (t.size() >= 2)
                s.clear = DesignNumber(t[1], line);
        } else if (command == "K" || orderOf(command) > 0) {
            // "K k A a B b …": several pairs may share one command, as a continued line gives them.
            DesignSurface& s = design.surfaces.back();
            for (size_t i = 0; i + 1 < t.size(); i += 2) {
                const std::string name = Upper(t[i]);
                if (name != "K" && orderOf(name) == 0)
                    break;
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
            // The first command that makes the surface unreadable is the one the user looks for.
            if (!s.unsupported.empty())
                continue;
            std::string written = text;
            written.erase(0, written.find_first_not_of(" \t"));
            written.erase(written.find_last_not_of(" \t") + 1);
            s.unsupported = "面 " + std::to_string(s.number) +
                            (command == "SPS" ? " の種類 " + written + " は扱えません" : " は回折面です（" + written + "）");
        }
    }
    return design;
}
