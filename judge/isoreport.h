// The ISO 10110 element drawing of a lens: its codes with the lens's defaults, the completeness
// check a maker would otherwise answer, and the sheet's input from a lens file and its analysis.
#pragma once

#include "drawing/dxf.h"
#include "drawing/isosheet.h"
#include "files/lensfile.h"
#include "judge/lensjob.h"
#include "judge/verdict.h"

#include <string>
#include <vector>

// What a maker would send back: errors block the drawing, warnings are for the designer to see.
struct IsoCheck {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The lens's codes, with the defaults from its optical axis and fringe counts where it has none.
IsoCodes LensIsoCodes(const LensFile& lens);
// The defaults alone, each with where it came from (empty where the lens gives none).
struct IsoDefaults {
    IsoCodes codes;
    std::string centringSource;
    std::string leftFormSource;
    std::string rightFormSource;
};
IsoDefaults LensIsoDefaults(const LensFile& lens);
// What the check knows of the lens beyond its file: its judgement (none: it could not be judged,
// `problem` says why; neither: not judged) and whether its section fits a standard scale on A3.
struct IsoCheckContext {
    const LensJudgement* judgement = nullptr;
    std::string problem;
    bool sectionFits = true;
};
// Checks the lens file as the ISO sheet would show it. Errors stop the sheet: a verdict of 製作不可
// or 判定できません (条件付き is a warning), Øe larger than Ø, a section no standard scale holds, a
// glass without nd and νd, anything the sheet must state and lacks.
IsoCheck CheckIsoLens(const LensFile& lens, const IsoCheckContext& context = {});
// The check of a judged lens: with its judgement (none: `problem` says why it could not be judged)
// and the judgement's walks, on which the section must fit a scale.
IsoCheck CheckJudgedIso(const LensFile& lens, const LensJudgement* judgement, const std::string& problem,
                        const SagProfile& left, const SagProfile& right);
// The lens judged (tool radius in mm; none: the tool is not judged) and checked.
IsoCheck JudgeAndCheckIso(const LensFile& lens, double toolRadius);
// {"errors": […], "warnings": […]} with the newline.
std::string IsoCheckJson(const IsoCheck& check);

// The verdict's lines as the sheet prints them: 判定, each reason, each remark.
std::vector<std::string> VerdictLines(const LensJudgement& judgement);

// The ISO sheet's input for an analysed lens file; what the file does not give stays empty.
// `source` names the file (and element), `date` is printed as given.
IsoSheetInput LensIsoSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                           const SagProfile& right, const LensJudgement* judgement, const std::string& source,
                           const std::string& date);

// The section for the DXF as a drawing: the lens's tolerances, Øe and chamfers for its
// dimensions, and the three-field table and each aspheric side's block as lines of text.
DxfLens IsoSection(const LensFile& lens, const LensJob& job);

// Today as the title block prints it (2026-12-13), in local time.
std::string TodayText();
