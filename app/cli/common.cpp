// What every command of siravox-analyse shares: output, refusals, inputs and the run's files.
#include "app/cli/cli.h"

#include "files/design.h"
#include "judge/designtrace.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string_view>

namespace {

// Usage errors stay on one line, with the way to the full usage.
constexpr const char* Hint = "（使い方は siravox-analyse --help）";

// The suffixes an output's option takes; a drawing needs its suffix whatever the file is, since
// the suffix says what to draw.
struct OutputKind {
    Opt opt;
    std::initializer_list<std::string_view> suffixes;
    // The message thrown when the path's suffix is not one of suffixes.
    const char* refusal;
    // When true, the check goes through CheckDrawingTarget instead of CheckOutputSuffix.
    bool drawing;
};

// Searches the static table in order. It returns null for an option that is not listed, and such
// an output then gets only CheckOutputPath.
const OutputKind* kindOf(Opt opt)
{
    static const OutputKind kinds[] = {
        {Opt::ApplyRemedies, {"siravox", "json"}, "レンズファイルは .siravox か .json で保存します", false},
        {Opt::ReportCsv, {"csv"}, "表は .csv で保存します", false},
        {Opt::Profile, {"csv"}, "断面の点は .csv で保存します", false},
        {Opt::SagTable, {"csv", "pdf"}, "サグ表は .csv か .pdf で保存します", false},
        {Opt::Dxf, {"dxf"}, "DXF は .dxf で保存します", false},
        {Opt::Plot, {"png", "pdf", "svg"}, "グラフは .png、.pdf、.svg のいずれかで保存します", true},
        {Opt::Sheet, {"png", "pdf", "svg"}, "図面は .png、.pdf、.svg のいずれかで保存します", true},
        {Opt::IsoSheet, {"pdf", "svg", "png"}, "ISO 図面は .pdf、.svg、.png のいずれかで保存します", true},
    };
    for (const OutputKind& k : kinds)
        if (k.opt == opt)
            return &k;
    return nullptr;
}

} // namespace

void Print(const std::string& text)
{
    // A full disk or a closed pipe is a failure, not a lost result.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw InputError("標準出力に書き込めません");
}

int Fail(const std::string& message)
{
    // A file name in another encoding must not make the message itself unreadable.
    std::cerr << "siravox-analyse: " << ValidUtf8(message) << '\n';
    // Callers return this as the process exit status.
    return 2;
}

int UsageError(const std::string& message)
{
    return Fail(message + Hint);
}

std::string InputName(const std::string& input)
{
    return input == "-" ? std::string("標準入力") : input;
}

QByteArray ReadInput(const std::string& input)
{
    // Standard input gets no name prefix. Only a LensFileError from reading a named file is
    // rewrapped with that file's path.
    if (input == "-")
        return ReadLensFileFromStdin();
    try {
        return ReadLensFileBytes(input);
    } catch (const LensFileError& e) {
        throw InputError(ValidUtf8(input) + ": " + e.what());
    }
}

QByteArray LensText(const Options& o, bool toJson)
{
    const std::string& input = o.inputs.front();
    const std::optional<int>& element = o.element;
    const QByteArray bytes = ReadInput(input);
    // Standard input is never taken as a design file, so --element with "-" is refused below.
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
    // --element is required only when there is more than one element; a single element is taken as
    // 1.
    if (!element && count > 1)
        throw LensFileError("要素が " + std::to_string(count) + " 個あります。--element N で選んで下さい");
    const int chosen = element.value_or(1);
    // Elements are numbered from 1, so with 3 elements --element 4 is refused, and --element 2
    // picks elements[1].
    if (chosen < 1 || chosen > count)
        throw LensFileError("要素 " + std::to_string(chosen) + " はありません（要素は 1 から " + std::to_string(count) + "）");
    const ImportedLens imported =
        ElementLens(design, elements[static_cast<size_t>(chosen - 1)], {input, o.margin.value_or(MinimumMargin), TracedSizes(design)});
    // --to-json lets a lens without a size through; every other use needs one.
    if (!toJson && !imported.lens[SpecField::LensSize])
        throw LensFileError("レンズの大きさ（面の半径）がファイルにありません");
    // The import notes go to standard error, so standard output holds only the lens text.
    for (const std::string& note : imported.notes)
        std::cerr << "siravox-analyse: " << note << '\n';
    return QByteArray::fromStdString(WriteLensFile(imported.lens));
}

std::string SourceName(const Options& o)
{
    const std::string& input = o.inputs.front();
    if (input == "-")
        return "標準入力";
    // The path as given: two inputs named alike in different folders stay apart.
    std::string name = ShownName(input);
    // The element number follows the same default of 1 that LensText uses.
    if (DesignFormatOf(input))
        name += " 要素" + std::to_string(o.element.value_or(1));
    return name;
}

void KeepRunInputs(const std::vector<std::string>& inputs)
{
    // The address of this function-local static is the owner handed to SetRunInputs, and it is the
    // same on every call.
    static const char owner = 0;
    std::vector<RunInput> files;
    for (const std::string& input : inputs)
        if (input != "-")
            files.push_back({input, false});
    SetRunInputs(&owner, std::move(files));
}

void CheckNotAnInput(const std::string& output, const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs)
        if (input != "-" && SameFile(output, input))
            throw InputError(ValidUtf8(output) + " は入力のファイルです。別の名前を指定して下さい");
}

void CheckRunFiles(const std::vector<std::string>& inputs, const std::vector<RunOutput>& outputs)
{
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::string& path = outputs[i].path;
        CheckNotAnInput(path, inputs);
        // A device or FIFO may take several outputs; a file holds only one.
        for (size_t j = 0; j < i; ++j)
            if (!IsSpecialFile(path) && SameFile(path, outputs[j].path))
                throw InputError(ValidUtf8(path) + " は別の出力と同じファイルです");
        try {
            if (const OutputKind* kind = kindOf(outputs[i].opt)) {
                if (kind->drawing)
                    CheckDrawingTarget(path, kind->suffixes, kind->refusal);
                else
                    CheckOutputSuffix(path, kind->suffixes, kind->refusal);
            }
            // The path check runs for every output, whether or not its option has a suffix rule.
            CheckOutputPath(path);
        } catch (const FileError& e) {
            // A FileError becomes an InputError, so run reports it as a one-line failure with
            // status 2.
            throw InputError(e.what());
        }
    }
}
