// Judging every element of design files: read in order, analysed in parallel, told in order.
#include "judge/designreport.h"

#include "files/design.h"
#include "judge/designtrace.h"
#include "judge/lensreport.h"
#include "platform/files.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

// An absent field gives no number without consulting NumberOf; a present one gives whatever
// NumberOf makes of its text.
std::optional<double> numberOf(const std::optional<FileText>& value)
{
    return value ? NumberOf(*value) : std::nullopt;
}

// Only the file and one Unreadable reason are set: the task has no element, lens or fingerprint,
// so judgeElement returns it as Unreadable straight away, and ReadElementTasks gives it no
// fingerprint.
ElementTask unreadableFile(const std::string& file, const std::string& reason)
{
    ElementTask task;
    task.judgement.file = file;
    task.judgement.reasons = {{Reason::Unreadable, reason}};
    return task;
}

// ReadDesign's refusals (LensFileError) reach readElementTasks' catch. An empty element list
// becomes a single unreadable task for the whole file. Otherwise every element yields a task, even
// one whose import fails, so the result has as many entries as the design has elements.
std::vector<ElementTask> designTasks(const std::string& file, const QByteArray& bytes, DesignFormat format, double margin)
{
    const Design design = ReadDesign(bytes, format);
    const std::vector<DesignElement> elements = Elements(design);
    if (elements.empty())
        return {unreadableFile(file, "レンズの要素がありません")};
    // One trace serves every element: sizes where the file gives none, a remark where a traced
    // one passes the file's.
    std::string untraced;
    // The trace runs once here, before the loop, and every element reuses its sizes. When it
    // fails, the map is empty and `untraced` holds the reason, which is added to each element that
    // lacks a size.
    const std::map<int, double> traced = TracedSizes(design, &untraced);
    std::vector<ElementTask> tasks;
    for (const DesignElement& e : elements) {
        ElementTask task;
        ElementJudgement& j = task.judgement;
        j.file = file;
        j.element = e.number;
        // e.first indexes design.surfaces; the element is that surface and the next, reported by
        // the numbers the file gives them.
        j.surfaces = {design.surfaces[e.first].number, design.surfaces[e.first + 1].number};
        j.glass = ElementGlassName(design, e);
        // This is set before the import so that an element whose import throws still shows the
        // file's size. A size from the imported lens then replaces it.
        j.lensSize = ElementLensSize(design, e);
        // Opening the element reads it exactly so: its refusals are the element's reason.
        try {
            // ElementLens throws LensFileError on refusal. That is caught below, and task.lens
            // stays empty, so the element is judged unreadable with the import's message.
            const ImportedLens imported = ElementLens(design, e, {file, margin, traced});
            j.thickness = numberOf(imported.lens[SpecField::Thickness]);
            if (imported.lens[SpecField::LensSize])
                j.lensSize = numberOf(imported.lens[SpecField::LensSize]);
            // Without a size, the lens is deliberately not kept in the task, so judgeElement
            // judges it unreadable while the reason explains the missing size rather than a read
            // failure.
            if (!imported.lens[SpecField::LensSize])
                j.reasons = {{Reason::NoLensSize, "レンズの大きさ（面の半径）がファイルにありません" +
                                                      (untraced.empty() ? std::string() : "（光線追跡できません：" + untraced + "）")}};
            else
                task.lens = imported.lens;
            j.traced = imported.lens.source && imported.lens.source->traced;
            j.formName = imported.formName;
            // Only the import notes that mention the ray trace are carried on; judgeElement
            // attaches them to the judgement as TracedLarger remarks.
            for (const std::string& note : imported.notes)
                if (note.find("光線追跡") != std::string::npos)
                    task.remarks.push_back(note);
        } catch (const LensFileError& error) {
            j.reasons = {{Reason::Unreadable, error.what()}};
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// A lens file is always a single element on surfaces 1 and 2. ParseLensFile's LensFileError is not
// caught here: readElementTasks decides how to word it.
std::vector<ElementTask> lensFileTask(const std::string& file, const QByteArray& bytes)
{
    ElementTask task;
    ElementJudgement& j = task.judgement;
    const LensFile lens = ParseLensFile(bytes);
    j.file = file;
    j.element = 1;
    j.surfaces = {1, 2};
    j.glass = lens.glass[1].value_or("");
    j.lensSize = numberOf(lens[SpecField::LensSize]);
    j.thickness = numberOf(lens[SpecField::Thickness]);
    task.lens = lens;
    return {task};
}

// The analysis's JSON on one line: the same object, its line breaks taken out.
std::string oneLine(std::string json)
{
    // Newlines are dropped, along with the spaces that indent the following line. A newline that
    // follows a comma becomes one space. So "{\n  \"a\": 1,\n  \"b\": 2\n}" becomes "{\"a\": 1,
    // \"b\": 2}". Valid JSON strings hold no raw newline, so only layout is touched.
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        if (json[i] != '\n') {
            out += json[i];
            continue;
        }
        while (i + 1 < json.size() && json[i + 1] == ' ')
            ++i;
        if (!out.empty() && out.back() == ',')
            out += ' ';
    }
    return out;
}

// A text cell: valid UTF-8 (a file name in another encoding shows U+FFFD), and never a live
// formula: what a spreadsheet would take for one (=, +, -, @, tab, CR first) gets an apostrophe.
std::string csvCell(const std::string& raw)
{
    // The apostrophe is added before the quoting test, so "=A1" becomes "'=A1" and stays unquoted.
    // A cell starting with CR gets the apostrophe and is then quoted as well.
    std::string text = ValidUtf8(raw);
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        text.insert(0, 1, '\'');
    // Only a cell containing a comma, quote, CR or LF is wrapped in quotes, with each quote
    // doubled: a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

size_t fingerprintOf(const QByteArray& bytes)
{
    // Equal bytes always give equal values within one run of the program. Different bytes almost
    // always differ, but std::hash does not guarantee it.
    return std::hash<std::string_view>{}(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// The file name alone picks a design format. Any other name is tried as a lens file. If parsing
// fails and the suffix is neither siravox nor json, the message says what the file is not. For
// those two suffixes the parse error is rethrown, and the outer catch reports it as it stands.
std::vector<ElementTask> readElementTasks(const std::string& file, const QByteArray& bytes, double margin)
{
    try {
        if (const std::optional<DesignFormat> format = DesignFormatOf(file))
            return designTasks(file, bytes, *format, margin);
        // A text of another kind is not a broken lens file: say what it is not.
        const std::string suffix = LowerSuffix(file);
        try {
            return lensFileTask(file, bytes);
        } catch (const LensFileError&) {
            if (suffix != "siravox" && suffix != "json")
                return {unreadableFile(file, "設計ファイル（.zmx、.seq）でもレンズファイル（.siravox、.json）でもありません")};
            throw;
        }
    } catch (const LensFileError& e) {
        return {unreadableFile(file, e.what())};
    }
}

} // namespace

// This uses the same read and hash as ReadElementTasks, so an equal value means the bytes match
// those its tasks were read from.
std::optional<size_t> FileFingerprint(const std::string& file, bool regularOnly)
{
    try {
        return fingerprintOf(ReadLensFileBytes(file, regularOnly));
    } catch (const LensFileError&) {
        return std::nullopt;
    }
}

// A file that cannot be read gives one unreadable task and is never parsed.
std::vector<ElementTask> ReadElementTasks(const std::string& file, bool regularOnly, double margin)
{
    QByteArray bytes;
    try {
        bytes = ReadLensFileBytes(file, regularOnly);
    } catch (const LensFileError& e) {
        return {unreadableFile(file, e.what())};
    }
    std::vector<ElementTask> tasks = readElementTasks(file, bytes, margin);
    const size_t fingerprint = fingerprintOf(bytes);
    // Only tasks with an element get the fingerprint: every design element (even one refused on
    // import) and the single lens-file task. Tasks from unreadableFile get none.
    for (ElementTask& task : tasks)
        if (task.judgement.element)
            task.fingerprint = fingerprint;
    return tasks;
}

namespace {

// The task's judgement is copied and then completed. Without a lens, the task's own reasons are
// kept. The form is taken from the lens before judging; an InputError clears it, while a
// LensJobError keeps it. Any other exception passes to the caller (JudgeTasks catches it).
ElementJudgement judgeElement(const ElementTask& task, const JudgeOptions& options, SagProfile* left, SagProfile* right)
{
    ElementJudgement j = task.judgement;
    if (!task.lens) {
        j.verdict = Verdict::Unreadable;
        return j;
    }
    if (task.lens->lensForm)
        j.form = static_cast<int>(*task.lens->lensForm);
    try {
        // The walks are used only when both are given; otherwise JudgeLens runs without them.
        j.judged = left && right ? JudgeLens(*task.lens, options, *left, *right) : JudgeLens(*task.lens, options);
        for (const std::string& remark : task.remarks)
            j.judged->remarks.push_back({Reason::TracedLarger, remark});
        j.verdict = j.judged->verdict;
        j.reasons = j.judged->reasons;
    } catch (const InputError& e) {
        j.form.reset();
        j.verdict = Verdict::Unreadable;
        j.reasons = {{Reason::Unreadable, e.what()}};
    } catch (const LensJobError& e) {
        j.verdict = Verdict::Unreadable;
        j.reasons = {{Reason::Unreadable, e.what()}};
    }
    return j;
}

} // namespace

ElementJudgement JudgeElement(const ElementTask& task, const JudgeOptions& options)
{
    return judgeElement(task, options, nullptr, nullptr);
}

ElementJudgement JudgeElement(const ElementTask& task, const JudgeOptions& options, SagProfile& left, SagProfile& right)
{
    return judgeElement(task, options, &left, &right);
}

std::vector<ElementJudgement> JudgeTasks(const std::vector<ElementTask>& tasks, int jobs,
                                         const std::function<void(size_t done)>& progress,
                                         const std::atomic<bool>* cancel,
                                         const std::function<void(const ElementJudgement&)>& ready,
                                         const JudgeOptions& options, const JudgedHook& hook)
{
    // There is one slot per task, filled by index, so the output keeps task order however the
    // threads finish.
    std::vector<std::optional<ElementJudgement>> judged(tasks.size());
    std::atomic<size_t> next{0};
    std::mutex tell;
    size_t done = 0;       // under tell
    size_t delivered = 0;  // under tell: judgements handed to `ready`
    auto work = [&] {
        // The walks a hook reads, one pair a thread.
        std::unique_ptr<SagProfile> left = hook ? std::make_unique<SagProfile>() : nullptr;
        std::unique_ptr<SagProfile> right = hook ? std::make_unique<SagProfile>() : nullptr;
        // Each fetch-and-increment of `next` hands out a distinct index. A thread stops once the
        // index passes the end.
        for (size_t i = next++; i < tasks.size(); i = next++) {
            // Cancelling is checked only between tasks: a judgement already under way is finished
            // and stored.
            if (cancel && cancel->load())
                return;
            std::optional<ElementJudgement> j;
            try {
                // Exceptions from the hook are caught here too, so a throwing hook turns that
                // element into an unreadable one with an internal-error reason.
                j = judgeElement(tasks[i], options, left.get(), right.get());
                if (hook)
                    hook(i, *j, *left, *right);
            } catch (const std::exception& e) {
                // Out of memory or the like: this element is not judged, the others are.
                j = tasks[i].judgement;
                j->verdict = Verdict::Unreadable;
                j->judged.reset();
                j->reasons = {{Reason::Unreadable, std::string("判定できませんでした（") +
                                                 (dynamic_cast<const std::bad_alloc*>(&e) ? "メモリーが足りません"
                                                                                           : "内部のエラーです") +
                                                 "）"}};
            }
            // Storing, counting and both callbacks all happen under one lock, so progress and
            // ready never run at the same time.
            const std::lock_guard<std::mutex> guard(tell);
            judged[i] = std::move(j);
            ++done;
            if (progress)
                progress(done);
            // `delivered` passes over the unbroken run of filled slots. If four tasks finish in
            // the order 2, 0, 1, nothing is delivered after 2; after 0, task 0 is delivered; after
            // 1, tasks 1 and 2 are. After a cancel, delivery stops at the first empty slot.
            if (ready)
                for (; delivered < judged.size() && judged[delivered]; ++delivered)
                    ready(*judged[delivered]);
        }
    };
    // A jobs value below 1 counts as 1, and the count is capped at the number of tasks (and kept
    // at least 1). With jobs 8 and 3 tasks, two threads start and the caller makes the third.
    const size_t threads = std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, std::max<size_t>(tasks.size(), 1));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had (a process limit): judge with those that started
        }
    }
    // The caller's own thread works too, so a pool that cannot start any threads still judges
    // everything.
    work();
    for (std::thread& t : pool)
        t.join();
    std::vector<ElementJudgement> out;
    out.reserve(tasks.size());
    // Slots left empty by a cancel are dropped, so the result can be shorter than `tasks`.
    for (std::optional<ElementJudgement>& j : judged)
        if (j)
            out.push_back(std::move(*j));
    return out;
}

std::string JudgementJsonLine(const ElementJudgement& j, double toolRadius)
{
    // The key order is fixed. traced_sizes, form_name, iso_sheet and iso_errors appear only when
    // set, while the other keys are written as null when absent.
    std::string out = "{\"file\": " + JsonString(j.file) + ", \"element\": " +
                      (j.element ? std::to_string(*j.element) : "null") + ", \"surfaces\": ";
    if (j.element) {
        out += "[";
        for (size_t i = 0; i < j.surfaces.size(); ++i)
            out += (i ? ", " : "") + std::to_string(j.surfaces[i]);
        out += "]";
    } else {
        out += "null";
    }
    out += ", \"glass\": " + (j.glass ? JsonString(*j.glass) : "null");
    out += ", \"lens_size\": " + (j.lensSize ? JsonNumber(*j.lensSize) : "null");
    if (j.traced)
        out += ", \"traced_sizes\": true";
    out += ", \"form\": " + (j.form ? std::to_string(*j.form) : "null");
    if (!j.formName.empty())
        out += ", \"form_name\": " + JsonString(j.formName);
    // The verdict and reasons come from the element itself, not from judged, because an unreadable
    // element has no judged.
    LensJudgement members;
    members.verdict = j.verdict;
    members.reasons = j.reasons;
    if (j.judged) {
        members.remarks = j.judged->remarks;
        members.remedies = j.judged->remedies;
    }
    out += ", " + JudgementMembersJson(members);
    out += ", \"result\": " +
           (j.judged && j.judged->report ? oneLine(ReportJson(*j.judged->report, toolRadius, &*j.judged)) : "null");
    if (!j.isoSheet.empty())
        out += ", \"iso_sheet\": " + JsonString(j.isoSheet);
    if (j.isoErrors) {
        out += ", \"iso_errors\": [";
        for (size_t i = 0; i < j.isoErrors->size(); ++i)
            out += (i ? ", " : "") + JsonString((*j.isoErrors)[i]);
        out += "]";
    }
    return out + "}\n";
}

std::string FormText(int form)
{
    static const char* const forms[] = {"両凸", "平凸", "メニスカス", "両凹"};
    // Any form outside 0…3 gives an empty text.
    return form >= 0 && form <= 3 ? forms[form] : "";
}

std::string SurfacesText(const std::vector<int>& surfaces)
{
    // Anything but exactly two surfaces gives an empty text, for example the empty list of a file
    // that could not be read.
    return surfaces.size() == 2 ? std::to_string(surfaces[0]) + "–" + std::to_string(surfaces[1]) : "";
}

std::string ReasonsText(const std::vector<JudgedReason>& reasons)
{
    std::string out;
    // For example, reasons "a" and "b" give "a／b"; no reasons give "".
    for (size_t i = 0; i < reasons.size(); ++i)
        out += (i ? "／" : "") + reasons[i].text;
    return out;
}

std::string RemediesText(const std::vector<Remedy>& remedies)
{
    std::string out;
    for (size_t i = 0; i < remedies.size(); ++i)
        out += (i ? "／" : "") + remedies[i].text;
    return out;
}

std::string JudgementCsv(const std::vector<ElementJudgement>& judgements)
{
    // The header has 24 columns, and every row writes exactly 24 cells, with empty cells where a
    // value is missing.
    std::string out = "\xef\xbb\xbf"
                      "ファイル,要素,面,硝材,外径,中心厚,形状,判定,理由,左 最終角度,左 偏曲点,左 移動回数,"
                      "右 最終角度,右 偏曲点,右 移動回数,コバ厚,"
                      "注記,改善案,最薄部,最薄部の高さ,左 最小局所曲率半径,右 最小局所曲率半径,左 PV,右 PV\r\n";
    auto side = [](const std::optional<SideReport>& s) {
        // A side without a report fills its three columns with empty cells. The inflection height
        // is empty when the side has no inflection.
        if (!s)
            return std::string(",,");
        return FloatToStr(ShownStep(s->finalAngleShown, 1)) + "," +
               (s->inflection ? FloatToStr(ShownStep(s->inflectionHeight, 1)) : "") + "," +
               std::to_string(s->moves);
    };
    for (const ElementJudgement& j : judgements) {
        std::string row;
        for (const std::string& cell : {j.file, j.element ? std::to_string(*j.element) : "", SurfacesText(j.surfaces),
                                        j.glass.value_or("")})
            row += csvCell(cell) + ",";
        // Numbers stay numbers, a negative one included.
        row += (j.lensSize ? ShortestText(*j.lensSize) : "") + "," + (j.thickness ? ShortestText(*j.thickness) : "") + ",";
        // A form name such as 平凹 takes precedence over the numbered form.
        for (const std::string& cell : {!j.formName.empty() ? j.formName : j.form ? FormText(*j.form) : "", VerdictText(j.verdict),
                                        ReasonsText(j.reasons)})
            row += csvCell(cell) + ",";
        const LensReport* result = j.judged && j.judged->report ? &*j.judged->report : nullptr;
        row += side(result ? std::optional<SideReport>(result->left) : std::nullopt) + ",";
        row += side(result ? result->right : std::nullopt) + ",";
        row += (result ? FloatToStr(ShownStep(result->edgeThickness, 4)) : "") + ",";
        row += csvCell(j.judged ? ReasonsText(j.judged->remarks) : "") + ",";
        row += csvCell(j.judged ? RemediesText(j.judged->remedies) : "") + ",";
        const bool thin = j.judged && j.judged->thinnest;
        // The thinnest point and its height are written as two cells, or as two empty cells when
        // there is no thinnest point.
        row += (thin ? FloatToStr(ShownStep(*j.judged->thinnest, 4)) + "," + FloatToStr(ShownStep(j.judged->thinnestHeight, 4))
                     : ",") + ",";
        auto rho = [](const SideReport* s) {
            // A radius that is not finite (for example, none found) leaves the cell empty.
            return s && std::isfinite(s->figures.localRadiusMin) ? FloatToStr(s->figures.localRadiusMin) : std::string();
        };
        row += rho(result ? &result->left : nullptr) + "," + rho(result && result->right ? &*result->right : nullptr) + ",";
        row += j.judged ? std::to_string(j.judged->leftPV) + "," + std::to_string(j.judged->rightPV) : ",";
        out += row + "\r\n";
    }
    return out;
}
