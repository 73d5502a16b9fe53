// siravox-analyse: analyses a lens file and prints the results as JSON, or the lens as a lens file.
#include "files/design.h"
#include "judge/designreport.h"
#include "judge/report.h"
#include "drawing/render/sagtablefile.h"
#include "drawing/render/sheetrender.h"
#include "graph/charts.h"
#include "platform/files.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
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
    "                        [--sag-table FILE [--sag-step S]] [--dxf FILE.dxf] [--tool-radius R] LENS\n"
    "        siravox-analyse --to-json [--element N] LENS\n"
    "        siravox-analyse --elements DESIGN\n"
    "        siravox-analyse --report [--jobs N] [--report-csv FILE.csv] FILE… | -\n"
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
    "  --tool-radius R         工具半径（mm）。局所曲率半径がこれより小さい面を notes で知らせます\n"
    "  --to-json               解析せず、レンズをレンズファイルとして出力します\n"
    "  --element N             設計ファイルの N 番目の要素を使います\n"
    "  --elements DESIGN       設計ファイルの要素を一行に一つずつ JSON で出力します\n"
    "  --glass TEXT            名前に TEXT を含むカタログの硝材を JSON の配列で出力します\n"
    "  --report FILE…          設計ファイルやレンズファイルの要素をすべて判定し、一要素一行の JSON で出力します\n"
    "                          （- なら標準入力からファイル名を一行に一つずつ読みます）\n"
    "  --jobs N                --report で同時に判定する数（既定は CPU の数）\n"
    "  --report-csv FILE.csv   --report の結果を表計算用の CSV にも書き出します\n"
    "  -h, --help              この説明を出力します\n"
    "  --version               版を出力します\n"
    "\n"
    "レンズファイルの項目:\n"
    "  Format \"siravox-lens\", Version 1, LensSize, Yukoukei, LensSeido, LensForm (0 両凸, 1 平凸,\n"
    "  2 メニスカス, 3 両凹), Thickness, ThicknessSeido, Koujiku, LeftAsu, LeftKuse, LeftNt, LeftPV,\n"
    "  RightAsu, RightKuse, RightNt, RightPV, Left と Right（Kind, Radius, K, Hosei, A[20], E[20]）,\n"
    "  Customer（Syamei, Tantou, Tel）, Glass（Maker, Name, Nd, Vd）, Magnification\n"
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
int report(std::vector<std::string> files, int jobs, const std::string& csvPath)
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
                print(JudgementJsonLine(j));
            } catch (const InputError&) {
                outputFailed = true;
            }
        });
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
    if (outputFailed)
        throw InputError("標準出力に書き込めません");
    return unreadableFile ? 2 : 0;
}

} // namespace

int run(int argc, char** argv)
{
    std::string input;
    std::vector<std::string> inputs;
    bool reportMode = false;
    std::optional<int> jobs;
    std::string reportCsv;
    std::string profilePath;
    std::string sagTablePath;
    std::string dxfPath;
    std::optional<double> sagStep;
    double toolRadius = NAN;
    std::string sheetPath;
    std::string plotPath;
    std::string elementsOf;
    std::optional<std::string> magnification;
    std::optional<std::string> glass;
    std::optional<int> element;
    bool toJson = false;
    int optionCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&]() -> std::string {
            if (!hasValue)
                throw InputError(arg + " には値が必要です");
            return argv[++i];
        };
        try {
            if (arg == "-h" || arg == "--help") {
                print(std::string(Usage) + "\n\n" + Help);
                return 0;
            }
            if (arg == "--version") {
                print("siravox-analyse " SIRAVOX_VERSION "\n");
                return 0;
            }
            if (arg == "-" || arg.empty() || arg.front() != '-') {
                inputs.push_back(arg);
                continue;
            }
            if (arg == "--report") {
                reportMode = true;
                continue;
            }
            if (arg == "--jobs") {
                const std::string n = value();
                try {
                    jobs = StrToInt(n);
                } catch (const ConversionError&) {
                    jobs = 0;
                }
                if (*jobs < 1)
                    throw InputError("--jobs: 「" + n + "」は 1 以上の整数ではありません");
                continue;
            }
            if (arg == "--report-csv") {
                reportCsv = value();
                continue;
            }
            ++optionCount;
            if (arg == "--profile")
                profilePath = value();
            else if (arg == "--glass")
                glass = value();
            else if (arg == "--sheet")
                sheetPath = value();
            else if (arg == "--plot")
                plotPath = value();
            else if (arg == "--sag-table")
                sagTablePath = value();
            else if (arg == "--dxf")
                dxfPath = value();
            else if (arg == "--sag-step" || arg == "--tool-radius") {
                const std::string n = value();
                double v = NAN;
                try {
                    v = StrToFloat(n);
                } catch (const ConversionError&) {
                }
                if (!(v > 0) || !std::isfinite(v))
                    throw InputError(arg + ": 「" + n + "」は 0 より大きい数値ではありません");
                if (arg == "--sag-step")
                    sagStep = v;
                else
                    toolRadius = v;
            }
            else if (arg == "--magnification")
                magnification = value();
            else if (arg == "--to-json")
                toJson = true;
            else if (arg == "--elements")
                elementsOf = value();
            else if (arg == "--element") {
                const std::string n = value();
                try {
                    element = StrToInt(n);
                } catch (const ConversionError&) {
                    throw InputError("--element: 「" + n + "」は整数ではありません");
                }
            } else
                return fail("不明なオプション: " + arg + Hint);
        } catch (const InputError& e) {
            return fail(std::string(e.what()) + Hint);
        }
    }
    if (reportMode) {
        if (optionCount != 0)
            return fail("--report は --jobs、--report-csv のほかの引数と一緒には使えません" + std::string(Hint));
        if (inputs.empty())
            return fail("--report に判定するファイルがありません" + std::string(Hint));
        if (std::find(inputs.begin(), inputs.end(), "-") != inputs.end() && inputs.size() > 1)
            return fail("--report - はほかのファイルと一緒には使えません" + std::string(Hint));
        try {
            return report(inputs, jobs.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
                          reportCsv);
        } catch (const InputError& e) {
            return fail(e.what());
        }
    }
    if (jobs || !reportCsv.empty())
        return fail(std::string(jobs ? "--jobs" : "--report-csv") + " は --report と一緒に使います" + Hint);
    if (inputs.size() > 1)
        return fail("入力ファイルは一つだけです（" + inputs[0] + "、" + inputs[1] + "）" + Hint);
    if (!inputs.empty())
        input = inputs.front();
    if (glass) {
        if (optionCount != 1 || !input.empty())
            return fail("--glass は他の引数と一緒には使えません" + std::string(Hint));
        try {
            print(GlassListJson(*glass));
        } catch (const InputError& e) {
            return fail(e.what());
        }
        return 0;
    }
    if (!elementsOf.empty()) {
        if (optionCount != 1 || !input.empty())
            return fail("--elements は他の引数と一緒には使えません" + std::string(Hint));
        try {
            return listElements(elementsOf);
        } catch (const InputError& e) {
            return fail(e.what());
        } catch (const LensFileError& e) {
            return fail(inputName(elementsOf) + ": " + e.what());
        }
    }
    if (sagStep && sagTablePath.empty())
        return fail("--sag-step は --sag-table と一緒に使います" + std::string(Hint));
    if (input.empty())
        return fail("入力ファイルがありません" + std::string(Hint));

    try {
        const QByteArray text = lensText(input, element, toJson);
        if (toJson) {
            print(WriteLensFile(ParseLensFile(text)));
            return 0;
        }
        if (magnification)
            magnificationOf(*magnification, "--magnification");  // a bad option is told before any analysis
        for (const std::string* out : {&profilePath, &dxfPath, &sheetPath, &plotPath, &sagTablePath}) {
            try {
                if (!out->empty())
                    CheckOutputPath(*out);
            } catch (const FileError& e) {
                throw InputError(e.what());
            }
        }
        auto leftProfile = std::make_unique<SagProfile>();
        auto rightProfile = std::make_unique<SagProfile>();
        const AnalyseOutcome outcome = AnalyseLensFile(text, *leftProfile, *rightProfile);
        if (!outcome.ok)
            return fail(inputName(input) + ": " + outcome.error);
        if (!profilePath.empty())
            WriteProfileCsv(profilePath, *leftProfile, outcome.result.right ? rightProfile.get() : nullptr);
        if (!dxfPath.empty()) {
            try {
                WriteLensDxf(dxfPath, LensSection(outcome.job));
            } catch (const DxfError& e) {
                throw InputError(e.what());
            }
        }
        if (!sheetPath.empty() || !plotPath.empty() || !sagTablePath.empty()) {
            // Fonts and charts need an application; no display is needed to draw into a file.
            // Its chatter would break the one line an error gets.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            int qtArgc = 1;
            QApplication app(qtArgc, argv);
            QString error;
            if (!sheetPath.empty()) {
                const double scale = magnification ? magnificationOf(*magnification, "--magnification")
                                                   : magnificationOf(outcome.lens.magnification.value_or("3"), "Magnification");
                SheetInput sheet = LensSheet(outcome.lens, outcome.job, outcome.result, *leftProfile, *rightProfile, scale);
                sheet.measure = SheetTextWidth;
                if (!WriteSheet(PaintSheet(sheet), sheetPath, &error))
                    throw InputError(error.toStdString());
            }
            if (!sagTablePath.empty()) {
                const SagTableDocument table = LensSagTable(outcome.lens, outcome.job, outcome.result, sagStep.value_or(0));
                if (!WriteSagTable(table, sagTablePath, &error))
                    throw InputError(error.toStdString());
            }
            if (!plotPath.empty()) {
                // The graphs read the walk's series: the lens walked once more, recording them.
                auto leftSeries = std::make_unique<SideSeries>();
                auto rightSeries = std::make_unique<SideSeries>();
                AnalyseLens(outcome.job, *leftProfile, *rightProfile, leftSeries.get(), rightSeries.get());
                QWidget graphs;
                graphs.resize(1000, 1330);
                BuildAnalysisGraphs(&graphs, *leftSeries, *rightSeries, outcome.job.lensForm == 1, toolRadius);
                if (!WriteAnalysisGraphs(&graphs, plotPath, &error))
                    throw InputError(error.toStdString());
            }
        }
        print(ReportJson(outcome.result, toolRadius));
        return 0;
    } catch (const InputError& e) {
        return fail(e.what());
    } catch (const LensFileError& e) {
        return fail(inputName(input) + ": " + e.what());
    }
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
