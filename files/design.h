// Lens-design files (.zmx prescriptions, .seq command files): their surfaces, the lens elements
// in them, and one element turned into a Siravox lens, digit for digit.
#pragma once

#include "files/lensfile.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DesignFormat { Zmx, Seq };
// The format a file name's extension names, letter case aside; nothing for a lens file.
std::optional<DesignFormat> DesignFormatOf(std::string_view path);

// How the file sets a surface's clear semi-aperture.
enum class ClearMode { None, Automatic, Fixed, Pickup };

// One surface as the file describes it, in the file's own length unit.
struct DesignSurface {
    int number = 0;                         // 0 the object surface
    double curvature = 0;                   // 1 / length
    std::optional<std::string> radiusText;  // the radius as written (.seq radius mode)
    std::string conicText = "0";
    std::map<int, std::string> terms;       // order of r → coefficient as written
    double thickness = 0;                   // to the next surface (may be infinite)
    std::string glass;                      // the medium after it, as written; empty for air
    bool mirror = false;
    double clear = 0;       // clear semi-aperture (DIAM, CIR); 0 none
    double mechanical = 0;  // mechanical or edge semi-aperture (MEMA, CIR EDG); 0 none
    std::optional<std::pair<double, double>> modelGlass;  // nd, vd of a .zmx model glass
    double modelDPgF = 0;                                  // its ΔPgF
    int glassPickup = -1;     // .zmx: the surface whose glass this one takes; −1 none
    ClearMode clearMode = ClearMode::None;
    bool stop = false;
    std::string type;         // .zmx TYPE as written (STANDARD, EVENASPH, …); empty in a .seq file
    bool diffractive = false; // a diffractive structure on the surface (.seq DIF, HOE; .zmx BINARY_2)
    std::string unsupported;  // why the surface cannot be read, as a message; empty when it can
};

// What a trace of the design needs besides its surfaces, in the file's own units.
enum class ApertureKind { None, EntrancePupil, FNumber, ObjectNA, FloatByStop };
enum class FieldKind { Angle, ObjectHeight, ParaxialImageHeight, RealImageHeight };
struct DesignField {
    double x = 0, y = 0;           // degrees or lengths, as the field kind says
    double vdx = 0, vdy = 0;       // .zmx vignetting: decentre and compression
    double vcx = 0, vcy = 0;
    double vux = 0, vlx = 0;       // .seq vignetting: upper and lower
    double vuy = 0, vly = 0;
};
// No design program has more: a file that says otherwise is not followed past them.
inline constexpr size_t MaxDesignFields = 100;
inline constexpr size_t MaxDesignWavelengths = 100;
struct DesignSystem {
    ApertureKind aperture = ApertureKind::None;
    double apertureValue = 0;
    FieldKind fieldKind = FieldKind::Angle;
    std::vector<DesignField> fields;
    std::vector<double> wavelengths;  // µm, those in use
    size_t primary = 0;               // index into wavelengths
    bool aiming = false;              // .zmx ray aiming on
    double temperature = 20;          // °C
    double pressure = 1;              // atm
    bool correctGlass = false;        // the file asks for indices at its temperature and pressure
};

struct Design {
    std::vector<DesignSurface> surfaces;
    double toMm = 1;                      // length unit in mm
    std::vector<std::string> catalogues;  // .zmx GCAT, in order
    DesignFormat format = DesignFormat::Zmx;
    DesignSystem system;
};

// Reads a design; throws LensFileError for what cannot be read (binary, truncated, a number
// that does not parse, no surfaces).
Design ReadZmx(const QByteArray& bytes);
Design ReadSeq(const QByteArray& bytes);
Design ReadDesign(const QByteArray& bytes, DesignFormat format);

// A glass between two surfaces of the design, neither a mirror, object and image aside.
struct DesignElement {
    int number = 0;  // 1, 2, … in file order
    size_t first = 0;  // index of its first surface in Design::surfaces
};
std::vector<DesignElement> Elements(const Design& design);

// The element as one line of a choice: "2: 面 3–4　L-TIM28_MOLD　Ø12.96".
std::string ElementItem(const Design& design, const DesignElement& element);
// The glass as the file names it; empty for a glass code, "nd:vd" or a model glass.
std::string ElementGlassName(const Design& design, const DesignElement& element);
// The lens size the file gives (mm): twice the larger semi-aperture; nothing without one.
std::optional<double> ElementLensSize(const Design& design, const DesignElement& element);
// The element as one JSON object (number, surfaces, glass, semi-apertures in mm).
std::string ElementJson(const Design& design, const DesignElement& element);

// The element as a lens file, with what the user is told in passing (a lens size taken from the
// clear aperture, a glass not in the catalogue, a missing size). Each side's effective diameter
// is twice its surface's clear semi-aperture (the other side's where it has none), Yukoukei the
// larger; the lens size is the design's mechanical size where it gives one, else the larger clear
// diameter and the margin. Throws LensFileError for an unsupported surface, form or term.
struct ImportedLens {
    LensFile lens;                  // no LensSize when the file gives no aperture
    std::string formName;           // "平凹" or "平行平板" where the 両凹 form stands for one; else empty
    bool glassFound = false;        // lens.glass holds a record
    std::vector<std::string> notes;
};
inline constexpr double MinimumMargin = 2;  // mm: the maker's rule wants Øe at least 2 mm under Ø
struct ImportOptions {
    std::string file;              // the design file as given, for the lens's source
    double margin = MinimumMargin;  // mm between the clear and the outer diameter, where the design gives no size
    // The clear semi-diameters (mm) a trace of the design gives, by surface number: an element
    // neither of whose surfaces has one in the file takes them.
    std::map<int, double> traced;
};
ImportedLens ElementLens(const Design& design, const DesignElement& element, const ImportOptions& options = {});

// a = A × 10^(−E) with 1 ≤ |A| < 10 and a whole E, from the decimal text digit for digit.
struct MantissaExponent {
    std::string mantissa;
    std::string exponent;
    bool operator==(const MantissaExponent&) const = default;
};
// Nothing when the text is no finite decimal number.
std::optional<MantissaExponent> SplitCoefficient(std::string_view text);
