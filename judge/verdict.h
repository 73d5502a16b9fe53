// Whether a lens can be made, every reason why not or only on a condition, and the nearest
// change that removes each reason, proved by judging the changed lens again.
#pragma once

#include "drawing/notes.h"
#include "files/lensfile.h"
#include "judge/lensjob.h"
#include "lens/lensform.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class Verdict { Ok, Conditional, Ng, Unreadable };

// "ok", "conditional", "ng", "unreadable".
const char* VerdictKey(Verdict verdict);

// Every reason and remark a judgement gives, and the combined remedy.
enum class Reason {
    LensSize, EffectiveDiameter, LensAccuracy, Thickness, ThicknessAccuracy,  // the check
    LeftFinish, RightFinish,
    EdgeThickness, Thinnest, Crossing,
    LeftInflection, LeftFinalAngle, RightInflection, RightFinalAngle,  // conditions on the form tolerance
    LeftToolRadius, RightToolRadius,
    LeftA1, RightA1, TracedSizes, TracedLarger, Diffractive,  // remarks
    Unreadable, NoLensSize,  // a design's element that cannot be judged
    Combined,                // a remedy of every reason at once
};

// What the one table says of a reason.
struct ReasonInfo {
    Reason reason;
    const char* key;        // as JSON and the program name it: "edge_thickness", "left_a1", …
    bool refusal;           // the program refuses the lens for it (the check, a finish)
    bool condition;         // a looser form tolerance meets it
    std::optional<LensSide> side;
};
const ReasonInfo& InfoOf(Reason reason);
// "edge_thickness", …
const char* ReasonKey(Reason reason);

// A reason, or a remark, and its text.
struct JudgedReason {
    Reason key;
    std::string text;
    bool operator==(const JudgedReason&) const = default;
};

// Lens-file keys with their new texts.
using LensChanges = std::vector<std::pair<std::string, std::string>>;

// One alternative: the changes (none: nothing in the lens helps).
struct Remedy {
    Reason reason;       // the reason it removes, or Combined
    LensChanges changes;
    std::string text;
    bool none = false;   // 「改善案はありません（…）」: neither a change nor advice
};

struct LensJudgement {
    Verdict verdict = Verdict::Ok;
    std::vector<JudgedReason> reasons;  // every one that applies
    std::vector<JudgedReason> remarks;  // conditions the lens already meets
    std::vector<Remedy> remedies;       // per reason in order, then the combined change
    std::optional<LensReport> report;   // the analysis, when both finishes passed
    // The thinnest point of the whole lens: thickness truncated to 0.0001 mm, its grid height.
    std::optional<double> thinnest;
    double thinnestHeight = 0;
    std::optional<ThicknessNote> thicknessNote;  // what the sheet notes of it
    int leftPV = 1;   // the form tolerances judged with (µm)
    int rightPV = 1;
};

struct JudgeOptions {
    double toolRadius = NAN;  // mm; none: the tool is not judged
    bool remedies = true;
};

// Judges a lens as the program would: the whole specification check, both finishes, the sheet's
// notes, the thinnest point, the tool. Throws InputError for a value that is missing or no
// number (the lens cannot be judged). Defaults where the file gives none: tolerances 0.05, the
// effective diameter LensSize − 2, PV 1 µm.
LensJudgement JudgeLens(const LensFile& lens, const JudgeOptions& options = {});
// The same, keeping the walk's profiles of each side where the lens was analysed.
LensJudgement JudgeLens(const LensFile& lens, const JudgeOptions& options, SagProfile& left, SagProfile& right);

// Whether a reason is one the program refuses the lens for (the specification check, a finish).
bool IsRefusal(Reason reason);

// The lens with the changes in its fields.
LensFile WithChanges(const LensFile& lens, const LensChanges& changes);
// The lens with a remedy's changes in its fields.
LensFile WithChanges(const LensFile& lens, const Remedy& remedy);
// The remedy the command line applies: the combined change, else the first alternative that
// changes something; none when nothing is offered.
const Remedy* RemedyToApply(const LensJudgement& judgement);

// The texts the table and CSV show.
std::string VerdictText(Verdict verdict);  // 製作可, 条件付き, 製作不可, 判定できません
