// One lens judged: read from a lens file, analysed as the screens would, reported as JSON.
#pragma once

#include "files/lensfile.h"
#include "judge/lensjob.h"
#include "judge/verdict.h"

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

// The results, numbers as the shortest text that reads back the same (null where not a
// number). With a tool radius (mm), a side whose smallest local radius is below it adds
// "left_tool_radius" or "right_tool_radius" to the notes.
// With the judgement, its thinnest point and its members (verdict, reasons, remarks, remedies).
std::string ReportJson(const LensReport& report, double toolRadius = NAN, const LensJudgement* judgement = nullptr);
// Whether a side's smallest local radius is below the tool radius (never without either).
bool BelowToolRadius(const SideFigures& figures, double toolRadius);

// Reads and analyses a lens file: the report, or the one-line reason it cannot be.
struct AnalyseOutcome {
    bool ok = false;
    std::string report;
    std::string error;
    LensFile lens;
    LensJob job;
    LensReport result;
    LensJudgement judgement;
};
// The judgement comes with the report; a lens the specification check or a finish refuses is
// refused with that message, as the program refuses it.
AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right, double toolRadius = NAN);
