// One lens judged: read from a lens file, analysed as the screens would, reported as JSON.
#pragma once

#include "files/lensfile.h"
#include "judge/lensinput.h"
#include "judge/lensjob.h"
#include "judge/verdict.h"

#include <QByteArray>

#include <cmath>
#include <stdexcept>
#include <string>

// The results, numbers as the shortest text that reads back the same (null where not a
// number). With a tool radius (mm), a side whose smallest local radius is below it adds
// "left_tool_radius" or "right_tool_radius" to the notes.
// With the judgement, its thinnest point and its members (verdict, reasons, remarks, remedies).
std::string ReportJson(const LensReport& report, double toolRadius = NAN, const LensJudgement* judgement = nullptr);

// The judgement as JSON pieces: "verdict": …, "reasons": […], "remarks": […], "remedies": […]
// (no braces), and the thinnest point as an object or null.
std::string JudgementMembersJson(const LensJudgement& judgement);
std::string ThinnestJson(const LensJudgement& judgement);

// Reads and analyses a lens file: the report, or the one-line reason it cannot be.
struct AnalyseOutcome {
    bool ok = false;
    std::string report;
    std::string error;
    LensFile lens;
    LensJob job;
    LensReport result;
    LensJudgement judgement;
    bool judged = false;  // the judgement was made (it may refuse the lens: error)
};
// The judgement comes with the report; a lens the specification check or a finish refuses is
// refused with that message, as the program refuses it.
AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right, double toolRadius = NAN);
