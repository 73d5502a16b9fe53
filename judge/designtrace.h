// A design traced as its design program traces it: each surface's clear semi-diameter from the
// real chief and pupil-edge rays of every field and wavelength in use.
#pragma once

#include "files/design.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct TracedSurface {
    int number = 0;                 // the file's surface number
    std::optional<double> traced;   // mm; none where no ray arrived
    std::optional<double> file;     // the file's clear semi-diameter, mm
    ClearMode mode = ClearMode::None;
};

struct FailedRay {
    int surface = 0;      // the file's number of the surface it did not pass
    size_t field = 0;     // 1, 2, …
    double wavelength = 0;  // nm
    std::string ray;      // "chief", "+y", "-y", "+x", "-x"
    bool totalReflection = false;  // else it misses the surface
};

struct TracedDesign {
    double efl = 0;               // mm
    double pupilDiameter = 0;     // mm
    double pupilPosition = 0;     // mm from the first surface's vertex, positive toward the image
    bool aimedAtStop = false;
    // Each field as traced: its angles (degrees) for an object at infinity, else its object
    // heights (file units); an image height is turned into one of them.
    std::vector<std::pair<double, double>> fields;
    std::vector<TracedSurface> surfaces;  // from the first surface to the image
    std::vector<FailedRay> failures;
    std::vector<std::string> warnings;  // wavelengths outside a glass's formula, which is used all the same
};

// Traces the design. Throws InputError naming a glass it cannot find, a surface it cannot trace
// (toroid, Q-type) or a system it cannot set up (no aperture, no wavelength).
TracedDesign TraceDesign(const Design& design);

// The traced clear semi-diameters (mm) of the design's surfaces by surface number, for elements the
// file gives none and to compare with those it gives; empty where the design cannot be traced
// (`why` then says why).
std::map<int, double> TracedSizes(const Design& design, std::string* why = nullptr);

// The trace as siravox-analyse prints it: the system's line, then one line a surface.
std::string TraceJson(const Design& design, const TracedDesign& traced);
// A failed ray as one JSON line.
std::string FailedRayJson(const FailedRay& failed);
