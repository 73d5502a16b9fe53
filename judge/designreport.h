// Every element of a design file judged at once: can it be made, and if not, why not.
#pragma once

#include "files/design.h"
#include "files/lensfile.h"
#include "judge/lensjob.h"
#include "judge/verdict.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>


struct ElementJudgement {
    std::string file;                  // as given
    std::optional<int> element;        // 1, 2, … in file order; none when the file cannot be read
    std::vector<int> surfaces;         // the element's surface numbers in the file
    std::optional<std::string> glass;  // as the file writes it; "" for a glass code, nd:vd or a model glass
    std::optional<double> lensSize;    // mm, as the element is judged with, whenever the file gives an aperture
    std::optional<double> thickness;   // mm
    std::optional<int> form;           // 0 両凸 … 3 両凹; none when unreadable
    bool traced = false;               // its clear apertures come from a trace of the design
    std::string formName;              // "平凹", "平行平板" where the 両凹 form stands for one
    Verdict verdict = Verdict::Unreadable;
    std::vector<JudgedReason> reasons;  // key "unreadable" where the element cannot be judged
    std::optional<LensJudgement> judged;  // remarks, remedies, the thinnest point, the analysis
    std::string isoSheet;                 // the ISO sheet written of it; empty: none
    std::optional<std::vector<std::string>> isoErrors;  // the check's errors that stopped its sheet
};

// One element read from its file, ready to be analysed; or why it cannot be.
struct ElementTask {
    ElementJudgement judgement;        // everything but the verdict, reasons and result
    std::optional<LensFile> lens;      // none: unreadable, judgement.reasons says why
    std::optional<size_t> fingerprint; // of the file's bytes as read; none when unreadable
    std::vector<std::string> remarks;  // the import's remarks on the trace, for the judgement
};

// The fingerprint ReadElementTasks gives the file's tasks, of the file as it is now; none when
// it cannot be read. A different one means the file changed since its tasks were read.
std::optional<size_t> FileFingerprint(const std::string& file, bool regularOnly = false);

// The elements of one file in file order, read as opening that element reads it. A file that
// cannot be read at all gives one task without an element, judged unreadable. The program passes
// regularOnly: a FIFO or device would hold its screens.
// margin: the design's elements without a mechanical size take the clear aperture and this (mm).
std::vector<ElementTask> ReadElementTasks(const std::string& file, bool regularOnly = false,
                                          double margin = MinimumMargin);

// The verdict of one task: the judgement siravox-analyse --element N prints, remedies included.
ElementJudgement JudgeElement(const ElementTask& task, const JudgeOptions& options = {});
// The same, keeping the judgement's walks.
ElementJudgement JudgeElement(const ElementTask& task, const JudgeOptions& options, SagProfile& left, SagProfile& right);

// What a run does with an element as soon as it is judged, on the thread that judged it, before
// the judgement is handed on: its task's index, the judgement (which it may add to) and its walks.
using JudgedHook =
    std::function<void(size_t index, ElementJudgement& judged, const SagProfile& left, const SagProfile& right)>;

// Judges every task on up to `jobs` threads, the caller's among them: as many as can be started.
// The results in task order. `progress` (from the judging threads, one at a time) is told the
// number finished, rising by one each call; `ready` (likewise) each judgement as soon as it and
// every one before it are done, in task order. A set `cancel` stops handing out tasks, and those
// not judged are left out. A task that fails (no memory) is judged unreadable with the reason.
std::vector<ElementJudgement> JudgeTasks(const std::vector<ElementTask>& tasks, int jobs,
                                         const std::function<void(size_t done)>& progress = {},
                                         const std::atomic<bool>* cancel = nullptr,
                                         const std::function<void(const ElementJudgement&)>& ready = {},
                                         const JudgeOptions& options = {}, const JudgedHook& hook = {});

// The judgement as one JSON Lines object, with the newline.
std::string JudgementJsonLine(const ElementJudgement& j, double toolRadius = NAN);

// The table for a spreadsheet: UTF-8 with BOM, CRLF, a header row and one row per element.
std::string JudgementCsv(const std::vector<ElementJudgement>& judgements);

// The table's texts, as the CSV and the program's table show them.
std::string FormText(int form);               // 両凸, 平凸, メニスカス, 両凹
std::string SurfacesText(const std::vector<int>& surfaces);  // "3–4"
std::string ReasonsText(const std::vector<JudgedReason>& reasons);  // the texts joined by "／"
std::string RemediesText(const std::vector<Remedy>& remedies);     // likewise
