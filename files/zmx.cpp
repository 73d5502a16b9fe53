// .zmx prescription files: SURF blocks with their type, curvature, conic, parameters,
// distance, glass and apertures; the header's unit and catalogues.
#include "files/design.h"
#include "files/designread.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

const std::string& arg(const std::vector<std::string>& t, size_t i, size_t line)
{
    if (i >= t.size())
        refuse(t.front() + " に数値がありません（" + std::to_string(line) + " 行目）");
    return t[i];
}

} // namespace

Design ReadZmx(const QByteArray& bytes)
{
    Design design;
    const std::vector<std::string> lines = DesignLines(DecodeDesignText(bytes));
    DesignSurface* s = nullptr;
    std::string type = "STANDARD";
    std::vector<std::pair<int, std::string>> parms;

    // A surface's parameters mean what its type says, known only once the block is read.
    auto close = [&] {
        if (!s)
            return;
        if (type == "EVENASPH") {
            for (const auto& [i, text] : parms)
                if (i >= 1 && i <= 8)
                    s->terms[2 * i] = text;
        } else if (type == "ODDASPHE") {
            for (const auto& [i, text] : parms)
                if (i >= 1 && i <= 8)
                    s->terms[i] = text;
        } else if (type != "STANDARD") {
            s->unsupported = "面 " + std::to_string(s->number) + " の種類 " + type + " は扱えません";
        }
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
            close();
            design.surfaces.emplace_back();
            s = &design.surfaces.back();
            s->number = DesignWhole(arg(t, 1, line), line);
        } else if (command == "UNIT" && !s) {
            const std::string unit = Upper(arg(t, 1, line));
            design.toMm = unit == "CM" ? 10 : unit == "IN" ? 25.4 : unit == "METER" ? 1000 : 1;
        } else if (command == "GCAT" && !s) {
            design.catalogues.assign(t.begin() + 1, t.end());
        } else if (!s) {
            continue;
        } else if (command == "TYPE") {
            type = Upper(arg(t, 1, line));
        } else if (command == "CURV") {
            s->curvature = DesignNumber(arg(t, 1, line), line);
        } else if (command == "CONI") {
            DesignNumber(arg(t, 1, line), line);
            s->conicText = t[1];
        } else if (command == "PARM") {
            const int i = DesignWhole(arg(t, 1, line), line);
            DesignNumber(arg(t, 2, line), line);
            parms.emplace_back(i, t[2]);
        } else if (command == "DISZ") {
            s->thickness = Upper(arg(t, 1, line)) == "INFINITY" ? std::numeric_limits<double>::infinity()
                                                                 : DesignNumber(t[1], line);
        } else if (command == "GLAS") {
            const std::string name = arg(t, 1, line);
            if (Upper(name) == "MIRROR") {
                s->mirror = true;
            } else {
                s->glass = name;
                if (t.size() >= 6 && name.find("BLANK") != std::string::npos)
                    s->modelGlass = std::pair{DesignNumber(t[4], line), DesignNumber(t[5], line)};
            }
        } else if (command == "DIAM") {
            s->clear = DesignNumber(arg(t, 1, line), line);
        } else if (command == "MEMA") {
            s->mechanical = DesignNumber(arg(t, 1, line), line);
        }
    }
    close();
    return design;
}
