// Any bytes as a design (the first byte picks .seq or .zmx) are traced or refused in one line,
// never a crash or a hang; every element imported with the traced sizes reads back as written.
#include "files/design.h"
#include "judge/designtrace.h"
#include "judge/lensinput.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const DesignFormat format = data[0] == 'S' ? DesignFormat::Seq : DesignFormat::Zmx;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    Design design;
    try {
        design = ReadDesign(bytes, format);
    } catch (const LensFileError&) {
        return 0;
    }
    try {
        const TracedDesign traced = TraceDesign(design);
        if (traced.surfaces.size() + 1 != design.surfaces.size())
            std::abort();
        const std::string json = TraceJson(design, traced);
        if (json.empty() || json.front() != '{')
            std::abort();
    } catch (const InputError& e) {
        if (std::string(e.what()).find('\n') != std::string::npos)
            std::abort();
    }
    const std::map<int, double> sizes = TracedSizes(design);
    for (const DesignElement& element : Elements(design)) {
        try {
            const ImportedLens imported = ElementLens(design, element, {"fuzz", MinimumMargin, sizes});
            if (!(ParseLensFile(QByteArray::fromStdString(WriteLensFile(imported.lens))) == imported.lens))
                std::abort();
        } catch (const LensFileError&) {
        }
    }
    return 0;
}
