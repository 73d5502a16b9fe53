// The drawing sheet as a display list: the canvas operations of one "図面表示", in paint order.
#pragma once

#include "drawing/notes.h"
#include "lens/lensspec.h"
#include "surface/movecount.h"
#include "surface/prescription.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};

enum class PenStyle { Solid, Dash, DashDotDot };

// One canvas operation. Coordinates are sheet pixels, already truncated toward zero.
struct SheetOp {
    enum class Kind {
        Pen,    // colour, width, style for the lines and rectangles that follow
        Brush,  // colour of rectangle fills and of the cell behind each text
        Font,   // size in points for the texts that follow
        Line,   // (x1, y1) to (x2, y2), both ends drawn
        Rect,   // outline with the pen, filled with the brush, from (x1, y1) to (x2, y2)
        Pixel,  // (x1, y1) in colour
        Text,   // text with its top-left corner at (x1, y1), black on an opaque brush cell
    };
    Kind kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb colour{};
    int width = 1;  // pen width, or font size in points
    PenStyle style = PenStyle::Solid;
    std::string text;  // UTF-8

    bool operator==(const SheetOp&) const = default;
};

using DisplayList = std::vector<SheetOp>;

// One surface as the sheet reads it. The profile is viewed, not copied; none plots the vertex only.
struct SheetSurface {
    SurfacePrescription prescription;
    const SagProfile* profile = nullptr;
};

// Everything the sheet reads, at paint time.
struct SheetInput {
    double magnification = 3.0;  // pixels per mm; negative mirrors the section
    LensSpec spec;
    SheetSurface left;
    SheetSurface right;
    double edgeThickness = 0;
    double leftFinalAngle = 0;
    double rightFinalAngle = 0;
    int32_t leftInflection = 0;
    int32_t rightInflection = 0;
    std::optional<ThicknessNote> thicknessNote;  // the whole lens thinner than 1 mm inside, or crossing
    std::array<std::string, 4> glass;     // maker, glass name, nd, vd: as the selection screen holds them
    std::array<std::string, 3> customer;  // company, contact person, telephone
    std::array<std::string, 4> maker;     // the maker's company, contact person, address, telephone
    std::string source;                   // the lens or design file and element; empty: none named
    // The width in pixels of a text at a size in points, in the face the sheet is drawn with;
    // none estimates it (half an em a narrow character, an em a wide one).
    std::function<int(const std::string& text, int points)> measure;
};

// The glass name as a sheet or table shows it: a model glass (a design program's ___BLANK: no
// name, an nd and νd) as "モデル硝材"; the selection screen's placeholder "\"  \"" as it is.
std::string ShownGlassName(const std::string& name, const std::string& nd);

// The maker box of every sheet.
const std::array<std::string, 4>& MakerDetails();

// The sheet's canvas operations, from the frame to the notes.
DisplayList PaintSheet(const SheetInput& in);

// A sheet coordinate truncated toward zero; not-a-number and values beyond the
// canvas's reach are held at a far-off pixel instead of overflowing.
int SheetPixel(double value);
