// Any bytes as a design file: read or refused in one line, never a crash or a hang; every
// element it accepts becomes a lens file that the lens-file reader accepts.
#pragma once

#include "files/design.h"

#include <cstdlib>

inline int FuzzDesign(const uint8_t* data, size_t size, DesignFormat format)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Design design;
    try {
        design = ReadDesign(bytes, format);
    } catch (const LensFileError& e) {
        if (std::string(e.what()).find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    for (const DesignElement& element : Elements(design)) {
        ElementItem(design, element);
        ElementJson(design, element);
        ImportedLens imported;
        try {
            imported = ElementLens(design, element);
        } catch (const LensFileError& e) {
            if (std::string(e.what()).find('\n') != std::string::npos)
                std::abort();
            continue;
        }
        // Outside the try: a refusal of what the importer wrote is a fault, not a refusal.
        LensFile back;
        try {
            back = ParseLensFile(QByteArray::fromStdString(WriteLensFile(imported.lens)));
        } catch (const LensFileError&) {
            std::abort();
        }
        if (!(back == imported.lens))
            std::abort();
    }
    return 0;
}
