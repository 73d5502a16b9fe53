// The prescription of one surface: radius, conic constant, correction selection and twenty terms.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

struct SurfacePrescription {
    double Radius = 0;  // paraxial radius R (mm)
    double K = 0;       // conic constant
    int32_t Hosei = -1;  // correction selection: 0 なし, 1 偶数のみ, 2 奇数のみ, 3 その他, −1 none
    std::array<double, 21> A{};  // mantissas A1 … A20 (index 0 unused)
    std::array<double, 21> E{};  // exponent magnitudes E1 … E20, as typed (index 0 unused)
    double EdgeSag = 0;          // rim sag truncated toward zero to 0.0001 (mm)

    // a_i = pow(10, −E_i) × A_i
    double effective(int i) const;
};

// The texts of a surface screen, as ReadPrescription converts them.
struct PrescriptionTexts {
    std::string radius;
    std::string k;
    int32_t hosei = -1;  // the selected item of the correction group
    std::array<std::string, 21> a;
    std::array<std::string, 21> e;
};

// Converts Radius, K, Hosei, A1 … A20, E1 … E20 in that order, writing each as it goes;
// a text that is not a number throws ConversionError with the earlier fields already set.
void ReadPrescription(const PrescriptionTexts& texts, SurfacePrescription& p);

// The sag at height h (mm) with all twenty terms, each a_i from the record's A_i and E_i:
// c·h²/(1 + √(1 − (1+K)c²h²)) + Σ a_i·h^i. Not a number for a radius of 0 or outside the conic's domain.
double RimSag(const SurfacePrescription& p, double h);

// The rim sag of a lens of the given size (mm): the untruncated value is returned, EdgeSag is set.
double ComputeEdgeSag(SurfacePrescription& p, double lensSize);

// Whether a surface with this rim sag may be analysed: zero or more, and finite (an
// exponent that overflows a coefficient gives an infinite sag, which no lens has).
inline bool RimSagAcceptable(double z)
{
    return z >= 0 && std::isfinite(z);
}
