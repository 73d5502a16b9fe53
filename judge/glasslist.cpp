// The catalogue's glasses for the command line.
#include "judge/glasslist.h"

#include "glass/catalogue.h"
#include "platform/json.h"

#include <vector>

// The catalogue glasses whose name begins with or contains the text, one JSON object a line.
std::string GlassListJson(const std::string& text)
{
    std::string out = "[";
    const std::vector<const GlassEntry*> found = SearchGlass(text);
    for (size_t i = 0; i < found.size(); ++i) {
        const GlassEntry& g = *found[i];
        out += std::string(i ? ",\n " : "\n ") + "{\"maker\": " + JsonString(g.maker) + ", \"name\": " +
               JsonString(g.name) + ", \"nd\": " + JsonNumber(g.nd) + ", \"vd\": " + JsonNumber(g.vd) + "}";
    }
    return out + (found.empty() ? "]\n" : "\n]\n");
}
