// The ISO 10110 element drawing as a list of paper items in millimetres: the section to scale
// with its dimensions, the three-field table, each aspheric side's ISO 10110-12 block, the
// notes, the verdict box and the title block, on A4 or A3 landscape.
#pragma once

#include "drawing/isotable.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct PaperPoint {
    double x = 0, y = 0;  // mm from the page's top-left corner, y downward
};

struct PaperItem {
    enum class Kind {
        Line,     // points[0] to points[1]
        Path,     // an open polyline through the points
        Polygon,  // closed; filled black when filled, else outlined
        Text,     // at points[0]: the baseline's left end, its centre or its right end by anchor
    };
    enum class Anchor { Left, Centre, Right };
    Kind kind = Kind::Line;
    std::vector<PaperPoint> points;
    double width = 0.25;   // line width (mm)
    bool thin = false;     // a dimension, hatch or centre line
    bool chain = false;    // the axis: long dash, dot
    bool filled = false;
    std::string text;      // UTF-8
    double height = 2.5;   // text height (mm)
    Anchor anchor = Anchor::Left;
    bool vertical = false;  // a text read from bottom to top
};

struct IsoDrawing {
    double width = 297, height = 210;  // mm, landscape
    std::string paper = "A4";
    double scale = 1;                  // paper mm per lens mm
    std::string scaleText = "1:1";
    bool sectionFits = true;           // false: no standard scale holds the section on A3 (1:100 at most)
    std::vector<PaperItem> items;
};

// The sheet: the section at the largest standard scale (10:1, 5:1, 2:1, 1:1, 1:2, … 1:100) at which
// it and its dimensions fit, on A4 when the blocks fit beside it, else on A3.
IsoDrawing LayoutIsoSheet(const IsoSheetInput& in);
// Whether the section fits a standard scale on A3.
bool IsoSectionFits(const IsoSheetInput& in);

