// --report: every element of every file judged, one JSON line each, with a table and ISO sheets.
#include "app/cli/cli.h"

#include "drawing/render/isosheetrender.h"
#include "files/design.h"
#include "judge/designreport.h"
#include "judge/isoreport.h"
#include "judge/lensoutputs.h"
#include "judge/lensreport.h"
#include "platform/files.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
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

// Every element of every file judged, one JSON line each in the order given; status 2 when a
// file could not be read at all (verdicts do not change it).
// The ISO sheets of every element that could be read, into the folder: analysed on up to `jobs`
// threads, drawn one at a time (the font machinery is shared). Completeness errors and sheets that
// cannot be drawn are told on standard error, in task order; false when a sheet was not written.
bool writeIsoSheets(const std::vector<ElementTask>& tasks, const std::vector<ElementJudgement>& judged, int jobs,
                    const std::vector<std::string>& names, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const std::string date = TodayText();
    std::vector<std::vector<std::string>> messages(tasks.size());
    std::vector<char> failed(tasks.size(), 0);
    std::atomic<size_t> next{0};
    std::mutex drawing;
    auto work = [&] {
        auto left = std::make_unique<SagProfile>();
        auto right = std::make_unique<SagProfile>();
        for (size_t i = next++; i < tasks.size(); i = next++) {
            if (names[i].empty())
                continue;
            const ElementTask& task = tasks[i];
            const std::string name = task.judgement.file + (DesignFormatOf(task.judgement.file)
                                                                 ? " 要素" + std::to_string(*task.judgement.element)
                                                                 : std::string());
            for (const std::string& e : CheckIsoLens(*task.lens).errors)
                messages[i].push_back(name + ": ISO 図面の誤り：" + e);
            try {
                // The walk is our own code; what draws with Qt runs one thread at a time.
                if (judged[i].verdict == Verdict::Unreadable) {
                    // Its line in the report says why; there is no lens to draw.
                    messages[i].push_back(name + ": ISO 図面を書きません（" + ReasonsText(judged[i].reasons) + "）");
                    continue;
                }
                const LensJob job = ReadLensJob(*task.lens);
                const LensReport report = AnalyseLens(job, *left, *right);
                const LensJudgement* judgement = judged[i].judged ? &*judged[i].judged : nullptr;
                IsoSheetInput input = LensIsoSheet(*task.lens, job, report, *left, *right, judgement,
                                                   std::filesystem::path(name).filename().string(), date);
                const std::lock_guard<std::mutex> lock(drawing);
                input.measure = IsoTextWidth;
                QString error;
                if (!WriteIsoSheet(LayoutIsoSheet(input), names[i], &error)) {
                    messages[i].push_back(error.toStdString());
                    failed[i] = 1;
                }
            } catch (const std::exception& e) {
                messages[i].push_back(name + ": ISO 図面を描けません（" + e.what() + "）");
                failed[i] = 1;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < jobs && static_cast<size_t>(t) < tasks.size(); ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads that started, and this one, do the rest
        }
    }
    work();
    for (std::thread& t : pool)
        t.join();
    for (const auto& lines : messages)
        for (const std::string& line : lines)
            std::cerr << "siravox-analyse: " << ValidUtf8(line) << '\n';
    return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

int report(std::vector<std::string> files, int jobs, const std::string& csvPath, double toolRadius,
           const std::string& isoFolder, char** argv)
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
        std::vector<ElementTask> more = ReadElementTasks(file);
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
        [&](const ElementJudgement& j) {
            if (outputFailed)
                return;
            try {
                Print(JudgementJsonLine(j, toolRadius));
            } catch (const InputError&) {
                outputFailed = true;
            }
        },
        JudgeOptions{toolRadius, true});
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
    const bool sheetsWritten = isoFolder.empty() || writeIsoSheets(tasks, judged, jobs, names, argv);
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
                  o.reportCsv, o.toolRadius, o.isoSheets, argv);
}
