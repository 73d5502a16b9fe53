// Rays through a centred system of surfaces: paraxial rays for the system's first-order data,
// real rays by intersecting each surface and refracting or reflecting there.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// A rotationally symmetric surface: z = c r² / (1 + √(1 − (1+K) c² r²)) + Σ a_i r^i (i = 1 … 20).
struct TraceShape {
    double c = 0;
    double K = 0;
    std::array<double, 21> a{};  // a_i by order; a[0] unused

    // The sag at r ≥ 0 and dz/dr; no number outside the conic's domain.
    void evaluate(double r, double& z, double& slope) const;
};

struct TraceSurface {
    TraceShape shape;
    double thickness = 0;        // signed, to the next surface's vertex
    bool mirror = false;
    bool ends = false;           // rays end here (a diffractive surface the trace does not follow)
    std::vector<double> index;   // of the medium after it, per wavelength (a mirror's: the medium before)
};

// The surfaces from the first after the object to the image, in file order.
struct TraceSystem {
    double objectDistance = 0;      // from the object to the first surface; infinite for an object at infinity
    std::vector<double> objectIndex;  // per wavelength
    std::vector<TraceSurface> surfaces;
    size_t stop = 0;                // index into surfaces
    bool objectAtInfinity() const;
};

// First-order data at one wavelength.
struct Paraxial {
    double efl = 0;
    double pupilPosition = 0;  // the entrance pupil from the first surface's vertex, positive toward the image
    double pupilToStop = 0;    // the stop's height of a ray through the entrance pupil at unit height
};
Paraxial ParaxialData(const TraceSystem& system, size_t wavelength);
// Heights (and the reduced angle n·u after each surface) of a paraxial ray given at the first surface.
struct ParaxialRay {
    std::vector<double> y;
    double nu = 0;  // after the last surface
};
ParaxialRay TraceParaxial(const TraceSystem& system, size_t wavelength, double y, double u, size_t upTo);

// A real ray: a point it passes and its direction (unit), in the first surface's frame.
struct Ray {
    std::array<double, 3> p{};
    std::array<double, 3> d{0, 0, 1};
};
enum class RayFailure { None, Misses, TotalReflection };
struct RayPath {
    std::vector<std::array<double, 3>> at;  // the intersection with each surface reached
    RayFailure failure = RayFailure::None;
    size_t failedAt = 0;                    // the surface it did not pass
    Ray last;                               // after the last surface reached, in that surface's frame
};
// Traces a ray to the image, or to the surface where it fails or ends.
RayPath TraceRay(const TraceSystem& system, size_t wavelength, const Ray& ray);
