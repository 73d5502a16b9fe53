// The ISO sheet drawn with Qt: a picture for the screen, and PDF (vector), SVG and PNG files.
#pragma once

#include "drawing/isosheet.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// The width in mm of a text at a height in mm, in the sheet's face: what the layout measures with.
double IsoTextWidth(const std::string& text, double height);

// Replays the items onto a painter whose units are millimetres.
void PaintIsoItems(const IsoDrawing& drawing, QPainter& painter);

// The sheet on a white picture at the given pixels per mm.
QImage RenderIsoSheet(const IsoDrawing& drawing, double pixelsPerMm);

// The sheet as an SVG document in millimetres.
QByteArray IsoSheetSvg(const IsoDrawing& drawing);

// The sheet on one page of its paper size, landscape, at 1:1 on paper. False when the device
// cannot be painted.
bool PaintIsoSheetPage(const IsoDrawing& drawing, QPagedPaintDevice& device);

// Writes the sheet by the file's extension: .pdf, .svg or .png (200 pixels an inch), whole or
// not at all; false with a one-line message otherwise. The path is the system's bytes.
bool WriteIsoSheet(const IsoDrawing& drawing, const std::string& path, QString* error);
