// siravox-analyse: analyses a lens file and prints the results as JSON, or the lens as a lens file.
#include "files/design.h"
#include "judge/designreport.h"
#include "judge/glasslist.h"
#include "judge/isoreport.h"
#include "judge/lensoutputs.h"
#include "judge/lensreport.h"
#include "drawing/render/isosheetrender.h"
#include "drawing/render/sagtablefile.h"
#include "drawing/render/sheetrender.h"
#include "graph/charts.h"
#include "platform/files.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* Usage =
    "使い方: siravox-analyse [--element N] [--profile FILE.csv] [--sheet FILE [--magnification X]] [--plot FILE]\n"
    "                        [--sag-table FILE [--sag-step S]] [--dxf FILE.dxf] [--iso-sheet FILE [--force]]\n"
    "                        [--tool-radius R] LENS\n"
    "        siravox-analyse --iso-check [--element N] LENS\n"
    "        siravox-analyse --to-json [--element N] LENS\n"
    "        siravox-analyse --apply-remedies OUT.siravox [--element N] [--tool-radius R] LENS\n"
    "        siravox-analyse --elements DESIGN\n"
    "        siravox-analyse --report [--jobs N] [--report-csv FILE.csv] [--iso-sheets FOLDER [--force]]\n"
    "                        [--tool-radius R] FILE… | -\n"
    "        siravox-analyse --glass TEXT\n"
    "        siravox-analyse --help | --version";

// Usage errors stay on one line, with the way to the full usage.
constexpr const char* Hint = "（使い方は siravox-analyse --help）";

constexpr const char* Help =
    "siravox-analyse: レンズ一枚を画面と同じ規則で解析し、結果を JSON で出力します。\n"
    "  LENS は レンズファイル（.siravox、.json、- で標準入力）か 設計ファイル（.zmx、.seq）です。\n"
    "\n"
    "オプション:\n"
    "  --profile FILE.csv      記録した断面の点を CSV に書き出します（side,n,Y,Z）\n"
    "  --sheet FILE            図面を書き出します（拡張子で .png、.pdf、.svg）\n"
    "  --magnification X       図面の倍率（既定はファイルの Magnification、なければ 3）\n"
    "  --plot FILE             解析グラフ（傾斜角、サグ量、移動回数）を書き出します（.png、.pdf、.svg）\n"
    "  --sag-table FILE        サグ表を書き出します（.csv か .pdf）\n"
    "  --sag-step S            サグ表の高さの間隔（mm、既定は 30 行以内になる 0.5、1、2、5 のいちばん小さいもの）\n"
    "  --dxf FILE.dxf          レンズの断面を DXF で書き出します（mm、実寸）\n"
    "  --iso-sheet FILE        ISO 10110 の要素図を書き出します（.pdf、.svg、.png。A4 か A3 の横）。\n"
    "                          抜けている指示（誤り）があれば書かずに終了状態 2、注意は標準エラーに出力します\n"
    "  --force                 誤りがあっても ISO の要素図を書きます\n"
    "  --iso-check             ISO の要素図に足りないものを {\"errors\": […], \"warnings\": […]} で出力します\n"
    "                          （誤りがあれば終了状態 2）\n"
    "  --tool-radius R         工具半径（mm）。局所曲率半径がこれより小さい面は製作不可と判定します\n"
    "  --apply-remedies OUT    改善案（まとめた変更、なければ最初の改善案）を入れたレンズを OUT に書き、その判定を出力します\n"
    "  --to-json               解析せず、レンズをレンズファイルとして出力します\n"
    "  --element N             設計ファイルの N 番目の要素を使います\n"
    "  --elements DESIGN       設計ファイルの要素を一行に一つずつ JSON で出力します\n"
    "  --glass TEXT            名前に TEXT を含むカタログの硝材を JSON の配列で出力します\n"
    "  --report FILE…          設計ファイルやレンズファイルの要素をすべて判定し、一要素一行の JSON で出力します\n"
    "                          （- なら標準入力からファイル名を一行に一つずつ読みます）\n"
    "  --jobs N                --report で同時に判定する数（既定は CPU の数）\n"
    "  --report-csv FILE.csv   --report の結果を表計算用の CSV にも書き出します\n"
    "  --iso-sheets FOLDER     --report で読めた要素ごとに ISO の要素図を FOLDER に書きます（「ファイル 要素N.pdf」）\n"
    "  -h, --help              この説明を出力します\n"
    "  --version               版を出力します\n"
    "\n"
    "レンズファイルの項目:\n"
    "  Format \"siravox-lens\", Version 1, LensSize, Yukoukei, LensSeido, LensForm (0 両凸, 1 平凸,\n"
    "  2 メニスカス, 3 両凹), Thickness, ThicknessSeido, Koujiku, LeftAsu, LeftKuse, LeftNt, LeftPV,\n"
    "  RightAsu, RightKuse, RightNt, RightPV, Left と Right（Kind, Radius, K, Hosei, A[20], E[20]）,\n"
    "  Customer（Syamei, Tantou, Tel）, Glass（Maker, Name, Nd, Vd）, Magnification,\n"
    "  Iso（DrawingNumber, Stress, Bubbles, Inhomogeneity, Left と Right（Form, Centring, Imperfections,\n"
    "  Laser, Coating, Chamfer））。Iso のあるファイルは Version 2 です\n"
    "\n"
    "終了状態: 0 成功、2 入力やオプションの誤り（標準エラーに一行）。--report では読めないファイルがあれば 2\n";

// The lens file, or standard input for "-"; at most one byte past the size a lens file may have.
QByteArray readInput(const std::string& input)
{
    if (input == "-")
        return ReadLensFileFromStdin();
    try {
        return ReadLensFileBytes(input);
    } catch (const LensFileError& e) {
        throw InputError(ValidUtf8(input) + ": " + e.what());
    }
}

// The drawing screen's rule: " " and "0" mean the default scale of 3.
double magnificationOf(const std::string& text, const char* from)
{
    if (text == " " || text == "0")
        return 3.0;
    try {
        return StrToFloat(text);
    } catch (const ConversionError&) {
        throw InputError(std::string(from) + ": 「" + text + "」は有効な数値ではありません");
    }
}

int fail(const std::string& message)
{
    // A file name in another encoding must not make the message itself unreadable.
    std::cerr << "siravox-analyse: " << ValidUtf8(message) << '\n';
    return 2;
}

// Standard output, checked: a full disk or a closed pipe is a failure, not a lost result.
void print(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw InputError("標準出力に書き込めません");
}

// How a refusal names its input.
std::string inputName(const std::string& input)
{
    return input == "-" ? std::string("標準入力") : input;
}

} // namespace

namespace {

// The lens as a lens file: read as one, or imported from a design file's element.
QByteArray lensText(const std::string& input, const std::optional<int>& element, bool toJson)
{
    const QByteArray bytes = readInput(input);
    const std::optional<DesignFormat> format = input == "-" ? std::nullopt : DesignFormatOf(input);
    if (!format) {
        if (element)
            throw InputError("--element は設計ファイル（.zmx、.seq）にだけ使えます");
        return bytes;
    }
    const Design design = ReadDesign(bytes, *format);
    const std::vector<DesignElement> elements = Elements(design);
    const int count = static_cast<int>(elements.size());
    if (count == 0)
        throw LensFileError("レンズの要素がありません");
    if (!element && count > 1)
        throw LensFileError("要素が " + std::to_string(count) + " 個あります。--element N で選んで下さい");
    const int chosen = element.value_or(1);
    if (chosen < 1 || chosen > count)
        throw LensFileError("要素 " + std::to_string(chosen) + " はありません（要素は 1 から " + std::to_string(count) + "）");
    const ImportedLens imported = ElementLens(design, elements[static_cast<size_t>(chosen - 1)]);
    if (!toJson && !imported.lens[SpecField::LensSize])
        throw LensFileError("レンズの大きさ（面の半径）がファイルにありません");
    for (const std::string& note : imported.notes)
        std::cerr << "siravox-analyse: " << note << '\n';
    return QByteArray::fromStdString(WriteLensFile(imported.lens));
}

int listElements(const std::string& input)
{
    const std::optional<DesignFormat> format = DesignFormatOf(input);
    if (!format)
        throw InputError("--elements は設計ファイル（.zmx、.seq）にだけ使えます");
    const Design design = ReadDesign(readInput(input), *format);
    std::string lines;
    for (const DesignElement& e : Elements(design))
        lines += ElementJson(design, e) + '\n';
    print(lines);
    return 0;
}

// Every element of every file judged, one JSON line each in the order given; status 2 when a
// file could not be read at all (verdicts do not change it).
// The ISO sheets of every element that could be read, into the folder: analysed on up to `jobs`
// threads, drawn one at a time (the font machinery is shared). Completeness errors and sheets that
// cannot be drawn are told on standard error, in task order; false when a sheet was not written.
bool writeIsoSheets(const std::vector<ElementTask>& tasks, const std::vector<ElementJudgement>& judged, int jobs,
                    const std::string& folder, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // Each element's file name in the folder, unique within the run.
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
    // A CSV that cannot be written is told before the long work, not after it.
    if (!csvPath.empty()) {
        try {
            CheckOutputPath(csvPath);
        } catch (const FileError& e) {
            throw InputError(e.what());
        }
    }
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
                print(JudgementJsonLine(j, toolRadius));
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
    const bool sheetsWritten = isoFolder.empty() || writeIsoSheets(tasks, judged, jobs, isoFolder, argv);
    if (outputFailed)
        throw InputError("標準出力に書き込めません");
    return unreadableFile || !sheetsWritten ? 2 : 0;
}

} // namespace

namespace {

// Everything the arguments say, before any of it is acted on.
struct Options {
    bool help = false;
    bool version = false;
    std::vector<std::string> inputs;
    bool report = false;
    std::optional<int> jobs;
    std::string reportCsv;
    std::string profile;
    std::string sagTable;
    std::string dxf;
    std::optional<double> sagStep;
    double toolRadius = NAN;
    std::string sheet;
    std::string plot;
    std::string elementsOf;
    std::optional<std::string> magnification;
    std::optional<std::string> glass;
    std::optional<int> element;
    bool toJson = false;
    std::string applyRemedies;
    std::string isoSheet;
    std::string isoSheets;
    bool isoCheck = false;
    bool force = false;
    int lensOptions = 0;  // options other than --report, --jobs, --report-csv and --tool-radius
};

// Reads the arguments; a usage error throws InputError. --help and --version end the reading.
Options parseArguments(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw InputError(arg + " には値が必要です");
            return argv[++i];
        };
        auto positive = [&](const std::string& n) {
            double v = NAN;
            try {
                v = StrToFloat(n);
            } catch (const ConversionError&) {
            }
            if (!(v > 0) || !std::isfinite(v))
                throw InputError(arg + ": 「" + n + "」は 0 より大きい数値ではありません");
            return v;
        };
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            return o;
        }
        if (arg == "--version") {
            o.version = true;
            return o;
        }
        if (arg == "-" || arg.empty() || arg.front() != '-') {
            o.inputs.push_back(arg);
        } else if (arg == "--report") {
            o.report = true;
        } else if (arg == "--jobs") {
            const std::string n = value();
            try {
                o.jobs = StrToInt(n);
            } catch (const ConversionError&) {
                o.jobs = 0;
            }
            if (*o.jobs < 1)
                throw InputError("--jobs: 「" + n + "」は 1 以上の整数ではありません");
        } else if (arg == "--report-csv") {
            o.reportCsv = value();
        } else if (arg == "--iso-sheets") {
            o.isoSheets = value();
        } else if (arg == "--force") {
            o.force = true;
        } else {
            ++o.lensOptions;
            if (arg == "--profile")
                o.profile = value();
            else if (arg == "--glass")
                o.glass = value();
            else if (arg == "--sheet")
                o.sheet = value();
            else if (arg == "--plot")
                o.plot = value();
            else if (arg == "--sag-table")
                o.sagTable = value();
            else if (arg == "--dxf")
                o.dxf = value();
            else if (arg == "--iso-sheet")
                o.isoSheet = value();
            else if (arg == "--iso-check")
                o.isoCheck = true;
            else if (arg == "--sag-step")
                o.sagStep = positive(value());
            else if (arg == "--tool-radius") {
                o.toolRadius = positive(value());
                --o.lensOptions;  // with --report too
            } else if (arg == "--apply-remedies")
                o.applyRemedies = value();
            else if (arg == "--magnification")
                o.magnification = value();
            else if (arg == "--to-json")
                o.toJson = true;
            else if (arg == "--elements")
                o.elementsOf = value();
            else if (arg == "--element") {
                const std::string n = value();
                try {
                    o.element = StrToInt(n);
                } catch (const ConversionError&) {
                    throw InputError("--element: 「" + n + "」は整数ではありません");
                }
            } else {
                throw InputError("不明なオプション: " + arg);
            }
        }
    }
    return o;
}

int usageError(const std::string& message)
{
    return fail(message + Hint);
}

int helpCommand(const Options&)
{
    print(std::string(Usage) + "\n\n" + Help);
    return 0;
}

int versionCommand(const Options&)
{
    print("siravox-analyse " SIRAVOX_VERSION "\n");
    return 0;
}

int reportCommand(const Options& o, char** argv)
{
    if (o.lensOptions != 0)
        return usageError("--report は --jobs、--report-csv、--iso-sheets、--force、--tool-radius のほかの引数と一緒には使えません");
    if (o.force && o.isoSheets.empty())
        return usageError("--force は --iso-sheets か --iso-sheet と一緒に使います");
    if (o.inputs.empty())
        return usageError("--report に判定するファイルがありません");
    if (std::find(o.inputs.begin(), o.inputs.end(), "-") != o.inputs.end() && o.inputs.size() > 1)
        return usageError("--report - はほかのファイルと一緒には使えません");
    return report(o.inputs, o.jobs.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
                  o.reportCsv, o.toolRadius, o.isoSheets, argv);
}

// What an ISO drawing of the lens would lack, as one JSON object; status 2 with errors.
int isoCheckCommand(const Options& o)
{
    if (o.lensOptions != 1 + (o.element ? 1 : 0) || o.inputs.size() != 1 || o.force)
        return usageError("--iso-check は --element と入力ファイル一つのほかの引数と一緒には使えません");
    const std::string& input = o.inputs.front();
    LensFile lens;
    try {
        lens = ParseLensFile(lensText(input, o.element, true));
    } catch (const LensFileError& e) {
        throw InputError(inputName(input) + ": " + e.what());
    }
    const IsoCheck check = CheckIsoLens(lens);
    print(IsoCheckJson(check));
    return check.errors.empty() ? 0 : 2;
}

int glassCommand(const Options& o)
{
    if (o.lensOptions != 1 || !o.inputs.empty())
        return usageError("--glass は他の引数と一緒には使えません");
    print(GlassListJson(*o.glass));
    return 0;
}

int elementsCommand(const Options& o)
{
    if (o.lensOptions != 1 || !o.inputs.empty())
        return usageError("--elements は他の引数と一緒には使えません");
    try {
        return listElements(o.elementsOf);
    } catch (const LensFileError& e) {
        throw InputError(inputName(o.elementsOf) + ": " + e.what());
    }
}

// The input as every output names it: the file's name, with the element of a design file.
std::string sourceName(const Options& o)
{
    const std::string& input = o.inputs.front();
    if (input == "-")
        return "標準入力";
    std::string name = std::filesystem::path(input).filename().string();
    if (DesignFormatOf(input))
        name += " 要素" + std::to_string(o.element.value_or(1));
    return name;
}

// The files the one-lens analysis writes besides its JSON, drawn where they need an application.
void writeLensOutputs(const Options& o, char** argv, const AnalyseOutcome& outcome, SagProfile& leftProfile,
                      SagProfile& rightProfile)
{
    const std::string source = sourceName(o);
    if (!o.profile.empty())
        WriteProfileCsv(o.profile, leftProfile, outcome.result.right ? &rightProfile : nullptr);
    if (!o.dxf.empty()) {
        try {
            DxfLens section = IsoSection(outcome.lens, outcome.job);
            section.source = source;
            WriteLensDxf(o.dxf, section);
        } catch (const DxfError& e) {
            throw InputError(e.what());
        }
    }
    if (o.sheet.empty() && o.plot.empty() && o.sagTable.empty() && o.isoSheet.empty())
        return;
    // Fonts and charts need an application; no display is needed to draw into a file.
    // Its chatter would break the one line an error gets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QString error;
    if (!o.sheet.empty()) {
        const double scale = o.magnification ? magnificationOf(*o.magnification, "--magnification")
                                             : magnificationOf(outcome.lens.magnification.value_or("3"), "Magnification");
        SheetInput sheet = LensSheet(outcome.lens, outcome.job, outcome.result, leftProfile, rightProfile, scale);
        sheet.measure = SheetTextWidth;
        sheet.thicknessNote = outcome.judgement.thicknessNote;
        sheet.source = source;
        if (!WriteSheet(PaintSheet(sheet), o.sheet, &error))
            throw InputError(error.toStdString());
    }
    if (!o.isoSheet.empty()) {
        IsoSheetInput iso = LensIsoSheet(outcome.lens, outcome.job, outcome.result, leftProfile, rightProfile,
                                         &outcome.judgement, source, TodayText());
        iso.measure = IsoTextWidth;
        if (!WriteIsoSheet(LayoutIsoSheet(iso), o.isoSheet, &error))
            throw InputError(error.toStdString());
    }
    if (!o.sagTable.empty()) {
        SagTableDocument table = LensSagTable(outcome.lens, outcome.job, outcome.result, o.sagStep.value_or(0));
        table.source = source;
        if (!WriteSagTable(table, o.sagTable, &error))
            throw InputError(error.toStdString());
    }
    if (!o.plot.empty()) {
        // The graphs read the walk's series: the lens walked once more, recording them.
        auto leftSeries = std::make_unique<SideSeries>();
        auto rightSeries = std::make_unique<SideSeries>();
        AnalyseLens(outcome.job, leftProfile, rightProfile, leftSeries.get(), rightSeries.get());
        QWidget graphs;
        graphs.resize(1000, 1330);
        BuildAnalysisGraphs(&graphs, *leftSeries, *rightSeries, outcome.job.lensForm == 1, o.toolRadius);
        if (!WriteAnalysisGraphs(&graphs, o.plot, &error, QString::fromStdString(source)))
            throw InputError(error.toStdString());
    }
}

// The lens with its remedy written to a lens file, and the changed lens's judgement printed.
int applyRemediesCommand(const Options& o)
{
    if (o.lensOptions != 1 + (o.element ? 1 : 0) || o.inputs.size() != 1)
        return usageError("--apply-remedies は --element、--tool-radius と入力ファイル一つのほかの引数と一緒には使えません");
    const std::string& input = o.inputs.front();
    try {
        CheckOutputPath(o.applyRemedies);
    } catch (const FileError& e) {
        throw InputError(e.what());
    }
    LensFile lens;
    try {
        lens = ParseLensFile(lensText(input, o.element, true));
    } catch (const LensFileError& e) {
        throw InputError(inputName(input) + ": " + e.what());
    }
    const LensJudgement judged = JudgeLens(lens, {o.toolRadius, true});
    const Remedy* remedy = RemedyToApply(judged);
    if (!remedy)
        throw InputError(inputName(input) + ": " +
                         (judged.reasons.empty() ? "改善することがありません（" + VerdictText(judged.verdict) + "）"
                                                 : std::string("入れられる改善案がありません")));
    const LensFile changed = WithChanges(lens, *remedy);
    try {
        SaveTextFile(o.applyRemedies, WriteLensFile(changed));
    } catch (const LensFileError& e) {
        throw InputError(ValidUtf8(o.applyRemedies) + " に書き込めません（" + e.what() + "）");
    }
    const LensJudgement again = JudgeLens(changed, {o.toolRadius, true});
    print("{\"applied\": {\"reason\": " + JsonString(remedy->reason) + ", \"text\": " + JsonString(remedy->text) +
          "}, " + JudgementMembersJson(again) + ", \"thinnest\": " + ThinnestJson(again) + "}\n");
    return 0;
}

// One lens: analysed and printed as JSON, or printed as a lens file (--to-json).
int lensCommand(const Options& o, char** argv)
{
    if (o.jobs || !o.reportCsv.empty())
        return usageError(std::string(o.jobs ? "--jobs" : "--report-csv") + " は --report と一緒に使います");
    if (o.inputs.size() > 1)
        return usageError("入力ファイルは一つだけです（" + o.inputs[0] + "、" + o.inputs[1] + "）");
    if (o.sagStep && o.sagTable.empty())
        return usageError("--sag-step は --sag-table と一緒に使います");
    if (o.force && o.isoSheet.empty())
        return usageError("--force は --iso-sheet か --iso-sheets と一緒に使います");
    if (!o.isoSheets.empty())
        return usageError("--iso-sheets は --report と一緒に使います");
    if (o.inputs.empty())
        return usageError("入力ファイルがありません");
    const std::string& input = o.inputs.front();
    try {
        const QByteArray text = lensText(input, o.element, o.toJson);
        if (o.toJson) {
            print(WriteLensFile(ParseLensFile(text)));
            return 0;
        }
        if (o.magnification)
            magnificationOf(*o.magnification, "--magnification");  // a bad option is told before any analysis
        for (const std::string* out : {&o.profile, &o.dxf, &o.sheet, &o.plot, &o.sagTable, &o.isoSheet}) {
            try {
                if (!out->empty())
                    CheckOutputPath(*out);
            } catch (const FileError& e) {
                throw InputError(e.what());
            }
        }
        auto leftProfile = std::make_unique<SagProfile>();
        auto rightProfile = std::make_unique<SagProfile>();
        if (!o.isoSheet.empty()) {
            // What a maker would send back is told before anything is written; errors stop the
            // sheet unless forced.
            const IsoCheck check = CheckIsoLens(ParseLensFile(text));
            for (const std::string& e : check.errors)
                std::cerr << "siravox-analyse: " << ValidUtf8(inputName(input)) << ": ISO 図面の誤り：" << e << '\n';
            for (const std::string& w : check.warnings)
                std::cerr << "siravox-analyse: " << ValidUtf8(inputName(input)) << ": ISO 図面の注意：" << w << '\n';
            if (!check.errors.empty() && !o.force)
                return fail(inputName(input) + ": ISO 図面に誤りがあるので書きません（--force で書きます）");
        }
        const AnalyseOutcome outcome = AnalyseLensFile(text, *leftProfile, *rightProfile, o.toolRadius);
        if (!outcome.ok)
            return fail(inputName(input) + ": " + outcome.error);
        writeLensOutputs(o, argv, outcome, *leftProfile, *rightProfile);
        print(outcome.report);
        return 0;
    } catch (const LensFileError& e) {
        throw InputError(inputName(input) + ": " + e.what());
    }
}

} // namespace

int run(int argc, char** argv)
{
    Options o;
    try {
        o = parseArguments(argc, argv);
    } catch (const InputError& e) {
        return usageError(e.what());
    }
    // The first command whose option was given; a lens to analyse when none was.
    struct Command {
        bool (*given)(const Options&);
        int (*run)(const Options&, char** argv);
    };
    static const Command commands[] = {
        {[](const Options& x) { return x.help; }, [](const Options& x, char**) { return helpCommand(x); }},
        {[](const Options& x) { return x.version; }, [](const Options& x, char**) { return versionCommand(x); }},
        {[](const Options& x) { return x.report; }, reportCommand},
        {[](const Options& x) { return x.isoCheck; }, [](const Options& x, char**) { return isoCheckCommand(x); }},
        {[](const Options& x) { return x.glass.has_value(); }, [](const Options& x, char**) { return glassCommand(x); }},
        {[](const Options& x) { return !x.elementsOf.empty(); }, [](const Options& x, char**) { return elementsCommand(x); }},
        {[](const Options& x) { return !x.applyRemedies.empty(); },
         [](const Options& x, char**) { return applyRemediesCommand(x); }},
        {[](const Options&) { return true; }, lensCommand},
    };
    try {
        for (const Command& command : commands)
            if (command.given(o))
                return command.run(o, argv);
    } catch (const InputError& e) {
        return fail(e.what());
    }
    return 2;
}

int main(int argc, char** argv)
{
    // A closed pipe is a failed write to report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever escapes is still one line and status 2.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "siravox-analyse: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "siravox-analyse: 予期しないエラーです\n");
    }
    return 2;
}
