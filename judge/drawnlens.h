// The lens on the drawing screen turned into everything its sheets need, each side walked once:
// the judgement with its report and profiles, the panel's lines, the thickness note, the ISO
// sheet's input and its completeness check.
#pragma once

#include "files/lensfile.h"
#include "judge/isoreport.h"
#include "judge/lensjob.h"
#include "judge/verdict.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The lens of the sheet last painted: what the sag table and the DXF describe, whatever the
// entry fields hold since (a file opened after it whose road stopped, a value typed).
struct DrawnLens {
    LensFile texts;      // the whole lens, the customer and the glass as the sheet shows them
    LensJob job;         // the values the sheet was drawn from
    std::string base;    // the file it came from, for the names exports suggest ("/d/US08427765-1 要素5")
    std::string source;  // the same as outputs name it ("US08427765-1.zmx 要素5"); empty for typed values
};

struct LensDrawing {
    DrawnLens drawn;                          // its job read from the lens file where it can be
    bool readable = false;                    // the lens file gave a lens to walk (job)
    std::optional<LensJudgement> judgement;   // none when the lens cannot be judged
    std::string problem;                      // why there is no analysed lens to draw (ISO)
    std::unique_ptr<SagProfile> left, right;  // the judgement's walk, for the ISO section
    std::vector<std::string> panelLines;      // the verdict, its reasons, remarks and remedies
    IsoCheck isoCheck;
};

// Judges the lens once (tool radius in mm, none: the tool is not judged).
LensDrawing DrawLens(const DrawnLens& drawn, double toolRadius);

// The ISO check of the drawn lens with what the drawing knows: its judgement (or why there is
// none) and whether its section fits a scale.
IsoCheck CheckDrawnIso(const LensDrawing& drawing);

// The ISO sheet's input of an analysed drawing; none when the lens was not analysed (problem).
std::optional<IsoSheetInput> DrawnIsoSheet(const LensDrawing& drawing, const std::string& source, const std::string& date);
