// siravox-analyse: analyses a lens file and prints the results as JSON, or the lens as a lens file.
#include "app/cli/report.h"
#include "drawing/render/sheetrender.h"
#include "platform/numbers.h"

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* Usage =
    "usage: siravox-analyse [--profile FILE.csv] [--sheet FILE.png|.pdf|.svg [--magnification X]] (LENS | -)\n"
    "       siravox-analyse --to-json (LENS | -)\n"
    "       siravox-analyse --glass TEXT";

// The lens file, or standard input for "-"; at most one byte past the size a lens file may have.
QByteArray readInput(const std::string& input)
{
    if (input == "-")
        return ReadLensFileFromStdin();
    try {
        return ReadLensFileBytes(QString::fromLocal8Bit(input.c_str()).toStdString());
    } catch (const LensFileError& e) {
        throw InputError(input + ": " + e.what());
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
    std::cerr << "siravox-analyse: " << message << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string profilePath;
    std::string sheetPath;
    std::optional<std::string> magnification;
    bool toJson = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--profile" && i + 1 < argc)
            profilePath = argv[++i];
        else if (arg == "--glass" && i + 1 < argc) {
            std::cout << GlassListJson(argv[++i]);
            return 0;
        } else if (arg == "--sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (arg == "--magnification" && i + 1 < argc)
            magnification = argv[++i];
        else if (arg == "--to-json")
            toJson = true;
        else if (arg == "-h" || arg == "--help") {
            std::cout << Usage << '\n';
            return 0;
        } else if (input.empty() && (arg == "-" || arg.rfind("--", 0) != 0))
            input = arg;
        else
            return fail(Usage);
    }
    if (input.empty())
        return fail(Usage);

    try {
        const QByteArray text = readInput(input);
        if (toJson) {
            std::cout << WriteLensFile(ParseLensFile(text));
            return 0;
        }
        if (magnification)
            magnificationOf(*magnification, "--magnification");  // a bad option is told before any analysis
        auto leftProfile = std::make_unique<SagProfile>();
        auto rightProfile = std::make_unique<SagProfile>();
        const AnalyseOutcome outcome = AnalyseLensFile(text, *leftProfile, *rightProfile);
        if (!outcome.ok)
            return fail(outcome.error);
        if (!profilePath.empty())
            WriteProfileCsv(profilePath, *leftProfile, outcome.result.right ? rightProfile.get() : nullptr);
        if (!sheetPath.empty()) {
            const double scale = magnification ? magnificationOf(*magnification, "--magnification")
                                               : magnificationOf(outcome.lens.magnification.value_or("3"), "Magnification");
            const SheetInput sheet =
                LensSheet(outcome.lens, outcome.job, outcome.result, *leftProfile, *rightProfile, scale);
            // Fonts need a GUI application; no display is needed to draw into a file. Its
            // chatter would break the one line an error gets.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            int qtArgc = 1;
            QGuiApplication app(qtArgc, argv);
            QString error;
            if (!WriteSheet(PaintSheet(sheet), QString::fromLocal8Bit(sheetPath.c_str()), &error))
                throw InputError(error.toStdString());
        }
        std::cout << outcome.report;
        return 0;
    } catch (const InputError& e) {
        return fail(e.what());
    } catch (const LensFileError& e) {
        return fail(e.what());
    }
}
