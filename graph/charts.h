// The analysis graphs of a lens: slope angle, sag and machining moves along the radial height,
// left and right side by side, drawn with Qt Charts from the walk's recorded series only.
#pragma once

#include "surface/analysis.h"

#include <QPointF>

#include <cmath>
#include <QString>

class QWidget;

// Builds the graphs into an empty widget: for each side its three charts, or a line saying it
// has not been analysed yet. Both sides share their scales where both exist.
// A plano-convex lens's right side is a plane: said so instead of "not yet analysed".
// A tool radius (mm) draws a dashed line on the local radius charts and notes each side whose
// smallest local radius is below it.
void BuildAnalysisGraphs(QWidget* into, const SideSeries& left, const SideSeries& right, bool rightIsPlane = false,
                         double toolRadius = NAN);
// "右側の局所曲率半径 ρ mm（中心から Y mm）が工具半径 R mm より小さい部分があります" (ρ to
// 0.01 mm, Y to 0.1 mm); empty when the side's smallest concave radius is not below the tool's.
QString ToolRadiusNote(bool left, const SideFigures& figures, double toolRadius);

// The points of a series that are numbers on the given quantity, and how many are not.
int32_t MissingPoints(const SideSeries& series, double SeriesPoint::*value);

// Writes the built graphs by the file's extension (.png, .pdf, .svg), whole or not at all;
// false with a one-line message otherwise. A source (the lens or design file and element) heads
// them on a strip of its own.
// The path is the system's bytes (QFile::encodeName of a chosen name).
bool WriteAnalysisGraphs(QWidget* graphs, const std::string& path, QString* error, const QString& source = QString());

// What hovering a curve shows of its recorded point: the height truncated to 0.1 mm and the
// value to the given number of places, as the results screen shows them.
QString HoverText(const QPointF& point, const QString& quantity, const QString& unit, int decimals);

// The heading of each side's column and the line of a side not yet analysed.
QString SideHeading(bool left);
QString NotAnalysedText(bool left);
