// siravox-analyse's side of lens files: the lens to analyse, the JSON report, the profile and the sheet.
#pragma once

#include "judge/lensjob.h"
#include "drawing/dxf.h"
#include "drawing/sheet.h"
#include "surface/sagtable.h"
#include "files/lensfile.h"

#include <QByteArray>

#include <cmath>

#include <stdexcept>
#include <string>

// A lens file or option that cannot be used; the message is one line (UTF-8).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lens to analyse; throws InputError for a missing value or a text that is no number.
LensJob ReadLensJob(const LensFile& lens);

// The results, doubles to 17 significant digits (null where not a number). With a tool
// radius (mm), a side whose smallest local radius is below it adds "left_tool_radius" or
// "right_tool_radius" to the notes.
std::string ReportJson(const LensReport& report, double toolRadius = NAN);
// Whether a side's smallest local radius is below the tool radius (never without either).
bool BelowToolRadius(const SideFigures& figures, double toolRadius);
// The recorded profiles as CSV (side,n,Y,Z); the file appears whole or not at all.
void WriteProfileCsv(const std::string& path, const SagProfile& left, const SagProfile* right);
// The sheet of the analysed lens, with what the lens file adds for it (other specification
// values, customer, glass); missing values as the screens start with them.
SheetInput LensSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                     const SagProfile& right, double magnification);
// The sag table of the analysed lens (step 0: the default rule); InputError for a step
// outside 0 < S ≤ h.
SagTableDocument LensSagTable(const LensFile& lens, const LensJob& job, const LensReport& report, double step);
// The section of the analysed lens for the DXF.
DxfLens LensSection(const LensJob& job);
// Catalogue glasses whose name begins with or contains the text, as JSON.
std::string GlassListJson(const std::string& text);

// Reads and analyses a lens file: the report, or the one-line reason it cannot be.
struct AnalyseOutcome {
    bool ok = false;
    std::string report;
    std::string error;
    LensFile lens;
    LensJob job;
    LensReport result;
};
AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right);
