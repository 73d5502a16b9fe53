// --report: every element of every file judged, one JSON line each, with a table and ISO sheets.
#include "app/cli/cli.h"

#include "drawing/render/isosheetrender.h"
#include "files/design.h"
#include "judge/designreport.h"
#include "judge/isoreport.h"
#include "judge/lensoutputs.h"
#include "judge/lensreport.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

// Each element's sheet name in the folder, unique within the run; empty where no sheet is drawn.
std::vector<std::string> sheetNames(const std::vector<ElementTask>& tasks, const std::string& folder)
{
    std::vector<std::string> names(tasks.size());
    std::set<std::string> taken;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i].lens || !tasks[i].judgement.element)
            continue;
        const std::filesystem::path file(tasks[i].judgement.file);
        std::string stem = file.stem().string();
        if (DesignFormatOf(tasks[i].judgement.file))
            stem += " 要素" + std::to_string(*tasks[i].judgement.element);
        std::string name = stem + ".pdf";
        for (int n = 2; taken.count(name); ++n)
            name = stem + "（" + std::to_string(n) + "）.pdf";
        taken.insert(name);
        names[i] = (std::filesystem::path(folder) / name).string();
    }
    return names;
}

// The ISO sheet of each element as soon as it is judged, on the thread that judged it: checked
// with its judgement, written when the check finds no error (or --force says so and there is a
// lens to draw), the fonts drawn with one thread at a time. What it tells waits for the element's
// line, so that standard error keeps the order of the report.
class IsoSheetRun {
public:
    IsoSheetRun(const std::vector<ElementTask>& tasks, std::vector<std::string> names, bool force)
        : m_tasks(tasks), m_names(std::move(names)), m_force(force), m_messages(tasks.size()), m_date(TodayText())
    {
    }

    void sheet(size_t i, ElementJudgement& j, const SagProfile& left, const SagProfile& right)
    {
        if (m_names[i].empty() || !m_tasks[i].lens)
            return;
        const LensFile& lens = *m_tasks[i].lens;
        const std::string name =
            j.file + (DesignFormatOf(j.file) && j.element ? " 要素" + std::to_string(*j.element) : std::string());
        const LensJudgement* judgement = j.judged ? &*j.judged : nullptr;
        const IsoCheck check = CheckJudgedIso(lens, judgement, ReasonsText(j.reasons), left, right);
        for (const std::string& e : check.errors)
            m_messages[i].push_back(name + ": ISO 図面の誤り：" + e);
        const bool drawable = judgement && judgement->report;
        if (!drawable || (!check.errors.empty() && !m_force)) {
            // A lens without its analysis has nothing to draw, forced or not.
            j.isoErrors = check.errors.empty() ? std::vector<std::string>{"解析できません"} : check.errors;
            m_refused = true;
            return;
        }
        try {
            const LensJob job = ReadLensJob(lens);
            IsoSheetInput input = LensIsoSheet(lens, job, *judgement->report, left, right, judgement, ShownName(name), m_date);
            const std::lock_guard<std::mutex> lock(m_drawing);
            input.measure = IsoTextWidth;
            QString error;
            if (WriteIsoSheet(LayoutIsoSheet(input), m_names[i], &error)) {
                j.isoSheet = m_names[i];
            } else {
                m_messages[i].push_back(error.toStdString());
                m_refused = true;
            }
        } catch (const std::exception& e) {
            m_messages[i].push_back(name + ": ISO 図面を描けません（" + e.what() + "）");
            m_refused = true;
        }
    }

    // What the element's sheet told, before its line.
    void tell(size_t i) const
    {
        for (const std::string& line : m_messages[i])
            std::cerr << "siravox-analyse: " << ValidUtf8(line) << '\n';
    }

    // A sheet was refused or could not be written.
    bool refused() const { return m_refused; }

private:
    const std::vector<ElementTask>& m_tasks;
    const std::vector<std::string> m_names;
    const bool m_force;
    std::vector<std::vector<std::string>> m_messages;
    const std::string m_date;
    std::mutex m_drawing;
    std::atomic<bool> m_refused{false};
};

// Every element of every file judged, one JSON line each in the order given; status 2 when a
// file could not be read at all (verdicts do not change it) or an ISO sheet was refused.
int report(std::vector<std::string> files, int jobs, const std::string& csvPath, double toolRadius,
           const std::string& isoFolder, bool force, double margin, char** argv)
{
    if (files.size() == 1 && files.front() == "-") {
        files.clear();
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                files.push_back(line);
        }
    }
    if (files.empty())
        return UsageError("--report に判定するファイルがありません");
    KeepRunInputs(files);
    // What cannot be written, or would replace an input, is told before the long work.
    if (!csvPath.empty())
        CheckRunFiles(files, {{Opt::ReportCsv, csvPath}});
    if (!isoFolder.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(isoFolder, error))
            throw InputError("--iso-sheets: フォルダー " + isoFolder + " がありません");
    }
    std::vector<ElementTask> tasks;
    for (const std::string& file : files) {
        std::vector<ElementTask> more = ReadElementTasks(file, false, margin);
        tasks.insert(tasks.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    std::vector<std::string> names;
    if (!isoFolder.empty()) {
        names = sheetNames(tasks, isoFolder);
        for (const std::string& name : names) {
            if (name.empty())
                continue;
            CheckNotAnInput(name, files);
            if (!csvPath.empty() && SameFile(name, csvPath))
                throw InputError(ValidUtf8(name) + " は別の出力と同じファイルです");
        }
    }
    // Fonts need an application; no display is needed to draw into a file, and its chatter would
    // break the report's lines.
    std::optional<QApplication> app;
    static int qtArgc = 1;
    std::optional<IsoSheetRun> sheets;
    if (!isoFolder.empty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app.emplace(qtArgc, argv);
        sheets.emplace(tasks, names, force);
    }
    // Progress for a person watching, never into a file or pipe.
    const bool tell = ::isatty(STDERR_FILENO) == 1;
    const size_t total = tasks.size();
    // Each line as soon as it and those before it are judged: a run cut short keeps what it judged.
    // A closed standard output stops the lines, not the judging: the CSV is still written.
    bool outputFailed = false;
    const std::vector<ElementJudgement> judged = JudgeTasks(
        tasks, jobs,
        [&](size_t done) {
            if (tell)
                std::fprintf(stderr, "\r%zu/%zu 要素", done, total);
        },
        nullptr,
        [&, index = size_t{0}](const ElementJudgement& j) mutable {
            if (sheets)
                sheets->tell(index++);
            if (outputFailed)
                return;
            try {
                Print(JudgementJsonLine(j, toolRadius));
            } catch (const InputError&) {
                outputFailed = true;
            }
        },
        JudgeOptions{toolRadius, true},
        sheets ? JudgedHook([&](size_t i, ElementJudgement& j, const SagProfile& left, const SagProfile& right) {
            sheets->sheet(i, j, left, right);
        })
               : JudgedHook());
    if (tell)
        std::fprintf(stderr, "\n");
    const bool unreadableFile =
        std::any_of(judged.begin(), judged.end(), [](const ElementJudgement& j) { return !j.element; });
    if (!csvPath.empty()) {
        try {
            WriteOutputFile(csvPath, JudgementCsv(judged));
        } catch (const FileError& e) {
            throw InputError(e.what());
        }
    }
    const bool sheetsWritten = !sheets || !sheets->refused();
    if (outputFailed)
        throw InputError("標準出力に書き込めません");
    return unreadableFile || !sheetsWritten ? 2 : 0;
}

} // namespace

int ReportCommand(const Options& o, char** argv)
{
    if (o.has(Opt::Force) && o.isoSheets.empty())
        return UsageError("--force は --iso-sheets か --iso-sheet と一緒に使います");
    if (o.inputs.empty())
        return UsageError("--report に判定するファイルがありません");
    if (std::find(o.inputs.begin(), o.inputs.end(), "-") != o.inputs.end() && o.inputs.size() > 1)
        return UsageError("--report - はほかのファイルと一緒には使えません");
    return report(o.inputs, o.jobs.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
                  o.reportCsv, o.toolRadius, o.isoSheets, o.has(Opt::Force), o.margin.value_or(MinimumMargin), argv);
}
