// The ISO 10110 indications of an element drawing: the material's codes 0/ to 2/, each side's
// 3/ to 6/, coating and chamfer, and the drawing number. Texts as the user writes them; an
// empty text is "not given".
#pragma once

#include "lens/lensspec.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

enum class IsoCode {
    Stress,         // 0/ stress birefringence (nm/cm)
    Bubbles,        // 1/ bubbles and inclusions
    Inhomogeneity,  // 2/ inhomogeneity and striae
    Form,           // 3/ surface form tolerance
    Centring,       // 4/ centring (tilt)
    Imperfections,  // 5/ surface imperfections
    Laser,          // 6/ laser damage threshold
    Coating,        // free text
    Chamfer,        // protective chamfer: width (mm), optionally × angle
    DrawingNumber,  // free text
};

struct IsoSideCodes {
    std::string form;           // 3/
    std::string centring;       // 4/
    std::string imperfections;  // 5/
    std::string laser;          // 6/
    std::string coating;
    std::string chamfer;
    bool operator==(const IsoSideCodes&) const = default;
    bool empty() const { return *this == IsoSideCodes{}; }
};

struct IsoCodes {
    std::string drawingNumber;
    std::string stress;         // 0/
    std::string bubbles;        // 1/
    std::string inhomogeneity;  // 2/
    IsoSideCodes left;
    IsoSideCodes right;
    bool operator==(const IsoCodes&) const = default;
    bool empty() const { return *this == IsoCodes{}; }
};

// Every code a lens holds, as lens files and the store name it, and where it lives: the
// material's in IsoCodes, each side's in IsoSideCodes, in the order the screens list them.
struct IsoMember {
    const char* name;  // "Stress", "Form", …
    IsoCode code;
    std::string IsoCodes::*material;   // none for a side's code
    std::string IsoSideCodes::*side;   // none for the material's
};
inline constexpr std::array<IsoMember, 4> IsoMaterialMembers{{
    {"DrawingNumber", IsoCode::DrawingNumber, &IsoCodes::drawingNumber, nullptr},
    {"Stress", IsoCode::Stress, &IsoCodes::stress, nullptr},
    {"Bubbles", IsoCode::Bubbles, &IsoCodes::bubbles, nullptr},
    {"Inhomogeneity", IsoCode::Inhomogeneity, &IsoCodes::inhomogeneity, nullptr},
}};
inline constexpr std::array<IsoMember, 6> IsoSideMembers{{
    {"Form", IsoCode::Form, nullptr, &IsoSideCodes::form},
    {"Centring", IsoCode::Centring, nullptr, &IsoSideCodes::centring},
    {"Imperfections", IsoCode::Imperfections, nullptr, &IsoSideCodes::imperfections},
    {"Laser", IsoCode::Laser, nullptr, &IsoSideCodes::laser},
    {"Coating", IsoCode::Coating, nullptr, &IsoSideCodes::coating},
    {"Chamfer", IsoCode::Chamfer, nullptr, &IsoSideCodes::chamfer},
}};

// Why the text is not the code's ISO form, with an example ("3/ の書き方ではありません（例：…）");
// none when it is, or when it is empty. Coating and drawing number take any one-line text of at
// most 200 characters; no code takes a format character that turns text round (U+202E, …), and
// in 3/A(B/C) the rotationally symmetric part C may not exceed the irregularity B.
std::optional<std::string> IsoCodeError(IsoCode code, const std::string& text);
// What a code of the right form asks beyond ISO 10110's classes or a shop's practice, each naming
// the bound: 0/ over 20 nm/cm, 1/ over 100 × 1.6, 2/ classes over 5, 3/ values over 20 fringes,
// 4/ over 60′ (or 1 mm), 5/ grades over 1.6, a 6/ threshold of 0.
std::vector<std::string> IsoCodeWarnings(IsoCode code, const std::string& text);
// The code as kept: an x or X for × in 1/, 5/ and the chamfer becomes ×.
std::string NormalIsoCode(IsoCode code, const std::string& text);
// What each code is called on screens and in messages ("3/ 面形状").
std::string IsoCodeTitle(IsoCode code);
// An example of the code's form.
std::string IsoCodeExample(IsoCode code);

// The chamfer's width in mm; none when the text gives none.
std::optional<double> ChamferWidth(const std::string& chamfer);

// A default a code takes while the lens gives none of its own, and where it came from.
struct IsoDefault {
    std::string code;
    std::string source;  // 「光軸 150″ から」
};
// 4/ of both sides from the optical axis (seconds of arc) as a tilt: 150 → 4/2'30".
std::optional<IsoDefault> CentringDefault(int32_t koujiku);
// 3/ of a spherical side from its fringe counts at 546.07 nm: A ニュートン, B the irregularity
// アス + クセ, C its rotationally symmetric part クセ (which C ≤ B keeps).
std::optional<IsoDefault> FormDefault(double newton, int32_t asu, int32_t kuse);
// 3/ of an aspheric side from its form tolerance PV ±pv µm: 3/-(B), B = 2·PV ÷ (λ/2) fringes at
// λ = 546.07 nm, rounded up to 0.1 (PV ±1 µm: 3/-(7.4)).
std::optional<IsoDefault> AsphereFormDefault(int32_t pv);

// The codes with the defaults put where the lens holds none: 4/ on both sides, 3/ on each side from
// its fringe counts (spherical) or its PV (aspheric: LeftPV, RightPV; a flat right side counts as
// spherical).
IsoCodes WithIsoDefaults(const IsoCodes& codes, const LensSpec& spec, bool leftSpherical, bool rightSpherical);
