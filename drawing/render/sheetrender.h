// Draws a sheet's display list with Qt: on screen, into a picture, or into PNG, PDF and SVG files.
#pragma once

#include "drawing/sheet.h"

#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// The sheet's face: "ＭＳ Ｐゴシック" where installed, IPAPGothic otherwise.
QString SheetFontFamily();

// A text for an SVG document: characters XML 1.0 does not allow become U+FFFD, so that the
// document always parses; the rest escaped.
QString XmlText(const QString& text);

// The width in pixels of a sheet text at a size in points, in the sheet's face: the
// measure the sheet places its units by.
int SheetTextWidth(const std::string& text, int points);

// Replays the operations onto a painter whose units are sheet pixels. A size of n points
// is n × 96 / 72 pixels whatever the device, since every sheet position is a pixel.
void ReplaySheet(const DisplayList& ops, QPainter& painter);

// The sheet as a 1000 × 1000 picture on the given background.
QImage RenderSheet(const DisplayList& ops, const QColor& background);

// The sheet as an SVG document: one text element per sheet text, in the sheet's face.
QByteArray SheetSvg(const DisplayList& ops);

// The sheet on one A4 landscape page of a PDF writer or printer: the frame centred, at the
// sheet's own scale (96 pixels an inch). False when the device cannot be painted.
bool PaintSheetPage(const DisplayList& ops, QPagedPaintDevice& device);

// Writes the sheet by the file's extension: .png (1000 × 1000), .pdf or .svg (vector).
// The file appears whole or not at all; false with a one-line message otherwise. The path is
// the system's bytes (QFile::encodeName of a chosen name).
bool WriteSheet(const DisplayList& ops, const std::string& path, QString* error);

// Bytes drawn for a file, written through the one writer; false with its message when the
// drawing failed or the file cannot be written.
bool WriteRenderedFile(bool drawn, const QByteArray& bytes, const std::string& path, QString* error);

// A drawing written by the file's suffix: the target checked first (one of `suffixes`, else
// "PATH: refusal"), then drawn into memory by `draw` (false when it could not be) and written
// through the one writer. False with a one-line message otherwise.
bool WriteDrawing(const std::string& path, std::initializer_list<std::string_view> suffixes, const std::string& refusal,
                  const std::function<bool(const std::string& suffix, QIODevice& file)>& draw, QString* error);
