// The options of siravox-analyse and their reading.
#include "app/cli/cli.h"

#include "files/design.h"
#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// What an option takes after it.
enum class Takes { Nothing, Text, File, Folder };

// One command-line option: its name as typed and what it takes after it.
struct OptionInfo {
    Opt opt;
    const char* name;
    Takes takes;
};

// The number 23 must equal the number of entries, or the array will not compile. Names match only
// exactly, so "--sheet=a.pdf" is an unknown option.
constexpr std::array<OptionInfo, 23> Table{{
    {Opt::Report, "--report", Takes::Nothing},
    {Opt::Jobs, "--jobs", Takes::Text},
    {Opt::ReportCsv, "--report-csv", Takes::File},
    {Opt::IsoSheets, "--iso-sheets", Takes::Folder},
    {Opt::Force, "--force", Takes::Nothing},
    {Opt::ToolRadius, "--tool-radius", Takes::Text},
    {Opt::Element, "--element", Takes::Text},
    {Opt::Profile, "--profile", Takes::File},
    {Opt::Sheet, "--sheet", Takes::File},
    {Opt::Magnification, "--magnification", Takes::Text},
    {Opt::Plot, "--plot", Takes::File},
    {Opt::SagTable, "--sag-table", Takes::File},
    {Opt::SagStep, "--sag-step", Takes::Text},
    {Opt::Dxf, "--dxf", Takes::File},
    {Opt::IsoSheet, "--iso-sheet", Takes::File},
    {Opt::IsoCheck, "--iso-check", Takes::Nothing},
    {Opt::ToJson, "--to-json", Takes::Nothing},
    {Opt::ApplyRemedies, "--apply-remedies", Takes::File},
    {Opt::Elements, "--elements", Takes::File},
    {Opt::Glass, "--glass", Takes::Text},
    {Opt::Margin, "--margin", Takes::Text},
    {Opt::Index, "--index", Takes::Text},
    {Opt::Trace, "--trace", Takes::File},
}};

const OptionInfo* find(std::string_view name)
{
    const auto found = std::find_if(Table.begin(), Table.end(), [&](const OptionInfo& o) { return name == o.name; });
    return found == Table.end() ? nullptr : &*found;
}

double positive(const std::string& option, const std::string& text)
{
    // Starting at NaN means a text that cannot be read, and is not too large, fails the check
    // below. So non-numbers, zero, negatives and infinity all get the same message.
    double v = NAN;
    try {
        v = StrToFloat(text);
    } catch (const ConversionError&) {
        if (FloatFault(text) == NumberFault::TooLarge)
            throw InputError(option + ": 「" + ShownText(text) + "」は大きすぎます");
    }
    if (!(v > 0) || !std::isfinite(v))
        throw InputError(option + ": 「" + ShownText(text) + "」は 0 より大きい数値ではありません");
    return v;
}

// A whole number of 32 bits; beyond them the range is named.
int whole(const std::string& option, const std::string& text)
{
    try {
        return StrToInt(text);
    } catch (const ConversionError&) {
        // Only an out-of-range number gets the range message. Any other unreadable text is
        // reported as not an integer.
        if (IntFault(text) == NumberFault::TooLarge)
            throw InputError(option + ": 「" + ShownText(text) + "」は範囲外です（1 から 2147483647 までの整数）");
        throw InputError(option + ": 「" + ShownText(text) + "」は整数ではありません");
    }
}

} // namespace

// An Opt missing from the table gets an empty name.
const char* OptName(Opt opt)
{
    for (const OptionInfo& o : Table)
        if (o.opt == opt)
            return o.name;
    return "";
}

bool Options::has(Opt opt) const
{
    return std::find(given.begin(), given.end(), opt) != given.end();
}

Options ParseArguments(int argc, char** argv)
{
    // Help and version return at once, so later arguments are never read or checked.
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            return o;
        }
        if (arg == "--version") {
            o.version = true;
            return o;
        }
        // "-", an empty argument and anything not starting with '-' are all inputs, kept in the
        // order given.
        if (arg == "-" || arg.empty() || arg.front() != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        const OptionInfo* info = find(arg);
        if (!info)
            throw InputError("不明なオプション: " + ShownText(arg));
        std::string value;
        if (info->takes != Takes::Nothing) {
            if (i + 1 >= argc)
                throw InputError(arg + " には値が必要です");
            // The next argument is taken as the value even if it starts with '-': in "--sheet
            // --plot" the sheet file is named "--plot".
            value = argv[++i];
            if (value.empty() && info->takes == Takes::File)
                throw InputError(arg + " のファイル名が空です");
            if (value.empty() && info->takes == Takes::Folder)
                throw InputError(arg + " のフォルダー名が空です");
        }
        // given keeps each option once, in first-seen order. A repeated option only overwrites its
        // value.
        if (!o.has(info->opt))
            o.given.push_back(info->opt);
        switch (info->opt) {
        case Opt::Jobs:
            o.jobs = whole(arg, value);
            if (*o.jobs < 1)
                throw InputError("--jobs: 「" + ShownText(value) + "」は 1 以上の整数ではありません");
            break;
        case Opt::ReportCsv: o.reportCsv = value; break;
        case Opt::IsoSheets: o.isoSheets = value; break;
        case Opt::ToolRadius: o.toolRadius = positive(arg, value); break;
        case Opt::Element: o.element = whole(arg, value); break;
        case Opt::Profile: o.profile = value; break;
        case Opt::Sheet: o.sheet = value; break;
        case Opt::Magnification: o.magnification = value; break;
        case Opt::Plot: o.plot = value; break;
        case Opt::SagTable: o.sagTable = value; break;
        case Opt::SagStep: o.sagStep = positive(arg, value); break;
        case Opt::Dxf: o.dxf = value; break;
        case Opt::IsoSheet: o.isoSheet = value; break;
        case Opt::ApplyRemedies: o.applyRemedies = value; break;
        case Opt::Elements: o.elementsOf = value; break;
        case Opt::Trace: o.traceOf = value; break;
        case Opt::Glass: o.glass = value; break;
        case Opt::Index: {
            o.indexGlass = value;
            if (i + 1 >= argc)
                throw InputError("--index には硝材名と波長（nm）が必要です");
            // --index takes its glass as its value, then a wavelength that must be above zero,
            // then an optional temperature.
            o.indexWavelength = positive("--index", argv[++i]);
            // A temperature may be below zero: what follows is one where it is a number.
            if (i + 1 < argc) {
                try {
                    // "--index G 587.6 -20" takes -20 as the temperature. In "--index G 587.6
                    // in.json" the file is left to be read as an input, since it is not a number.
                    o.indexTemperature = StrToFloat(argv[i + 1]);
                    ++i;
                } catch (const ConversionError&) {
                    if (FloatFault(argv[i + 1]) == NumberFault::TooLarge)
                        throw InputError(std::string("--index: 「") + ShownText(argv[i + 1]) + "」は大きすぎます");
                }
            }
            break;
        }
        case Opt::Margin:
            o.margin = positive(arg, value);
            // The maker's rule wants Øe at least 2 mm under Ø.
            if (*o.margin < MinimumMargin)
                throw InputError("--margin: 「" + ShownText(value) + "」は 2 mm より小さくできません（有効径は外径より 2 mm 以上小さくします）");
            break;
        // These options carry no value; being listed in given is all they record.
        case Opt::Report:
        case Opt::Force:
        case Opt::IsoCheck:
        case Opt::ToJson: break;
        }
    }
    return o;
}
