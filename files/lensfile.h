// Lens files: one lens as JSON, read and written for the program and the command line alike.
#pragma once

#include "lens/isocodes.h"
#include "lens/lensform.h"
#include "lens/lensspec.h"
#include "platform/json.h"

#include <QByteArray>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A lens file that cannot be used; the message is one Japanese line (UTF-8) naming the problem.
class LensFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most a lens file may hold; a lens takes a few kilobytes.
inline constexpr qsizetype MaxLensFileSize = 4 * 1024 * 1024;
// The newest version this program reads. A file is written as version 1 while it holds nothing
// version 2 added (the ISO codes, each side's effective diameter, the source), so that an older
// program still opens it.
inline constexpr int LensFileVersion = 2;
inline constexpr const char* LensFileFormat = "siravox-lens";

// One value as a field would hold it. A number in the file is kept as the double it
// reads as, too, so that the command line analyses exactly what the file says.
struct FileText {
    std::string text;
    std::optional<double> number;

    FileText() = default;
    FileText(std::string t) : text(std::move(t)) {}  // NOLINT(google-explicit-constructor)
    bool operator==(const FileText& o) const = default;
};

// The surface kind chosen on the main screen, as the radio items are numbered:
// left 0 非球面, 1 球面; right 0 非球面, 1 球面, 2 平面.
enum class SurfaceKind { Aspheric = 0, Spherical = 1, Flat = 2 };

// A surface the file gives: what it lacks is filled in (K, terms "0"; kind and correction derived).
struct LensFileSurface {
    std::optional<FileText> radius;  // absent: the screen keeps its radius
    FileText k{"0"};
    std::array<FileText, 21> a;  // mantissas A1 … A20 (index 0 unused)
    std::array<FileText, 21> e;  // exponents E1 … E20
    // Always set when read (derived where absent); left out when written while unset.
    std::optional<SurfaceKind> kind;
    std::optional<int> hosei;  // 0 なし, 1 偶数のみ, 2 奇数のみ, 3 その他

    LensFileSurface();
    bool operator==(const LensFileSurface& o) const = default;
};

// Where an imported lens came from: the design file as it was given, its element, each side's
// surface in the design, and whether the element was turned round to be a Siravox lens.
struct LensSource {
    std::string file;
    int element = 0;
    int leftSurface = 0;
    int rightSurface = 0;
    bool reversed = false;
    bool traced = false;  // its clear apertures come from a trace of the design, which gives none
    std::vector<int> diffractive;  // surfaces whose diffractive structure is left out (their substrate is judged)
    bool operator==(const LensSource&) const = default;
};

// A lens as a file holds it; a member the file lacks is empty.
struct LensFile {
    std::array<std::optional<FileText>, SpecFieldCount> spec;  // by SpecField
    std::optional<LensForm> lensForm;
    std::optional<LensFileSurface> left;
    std::optional<LensFileSurface> right;
    std::array<std::optional<std::string>, 3> customer;  // Syamei, Tantou, Tel
    std::array<std::optional<std::string>, 4> glass;     // Maker, Name, Nd, Vd
    std::optional<std::string> magnification;
    IsoCodes iso;  // the ISO 10110 codes the lens holds; empty: none
    // Each side's effective diameter (mm) where the sides differ, as a design gives them; none:
    // Yukoukei. Editing Yukoukei sets both.
    std::optional<FileText> leftYukoukei;
    std::optional<FileText> rightYukoukei;
    std::optional<LensSource> source;  // none for a lens typed by hand

    const std::optional<FileText>& operator[](SpecField f) const { return spec[static_cast<size_t>(f)]; }
    std::optional<FileText>& operator[](SpecField f) { return spec[static_cast<size_t>(f)]; }
    bool operator==(const LensFile& o) const = default;
};

// The number a value stands for: the file's number, else its text converted strictly; none where
// it does not convert (a text of spaces included). Every reader of lens files takes numbers so.
std::optional<double> NumberOf(const FileText& value);

inline constexpr std::array<const char*, 3> CustomerKeys{"Syamei", "Tantou", "Tel"};

// What a QJsonParseError::ParseError means, in Japanese.
std::string JsonErrorText(int parseError);
// Checks and reads the whole text; throws LensFileError for anything that is not a lens file
// of this version (not JSON, unknown member, wrong type, value outside its set, newer version).
LensFile ParseLensFile(const QByteArray& bytes);
// Reads the file at the path (the system's bytes), refusing folders, unreadable and oversized files.
LensFile ReadLensFile(const std::string& path);
// The bytes the file at the path holds, at most one past MaxLensFileSize; throws LensFileError
// saying why it cannot be read. With regularOnly a FIFO or device is refused unopened.
QByteArray ReadLensFileBytes(const std::string& path, bool regularOnly = false);
// The same from standard input.
QByteArray ReadLensFileFromStdin();

// The lens as a lens file: format and version first, every member the lens has, pretty-printed.
std::string WriteLensFile(const LensFile& lens);
// Writes the text to the path whole or not at all; throws LensFileError.
void SaveTextFile(const std::string& path, const std::string& text);

// The kind and the correction selection of a surface from its values, as a file without
// them is read: aspheric when K or a coefficient is not zero; the orders that are not zero.
SurfaceKind DerivedKind(const LensFileSurface& s);
// Whether K or a coefficient is not zero (a text that is no number counts: the finish refuses it).
bool HasCoefficients(const LensFileSurface& s);
int DerivedHosei(const LensFileSurface& s);
