// siravox-analyse: analyses a lens file and prints the results as JSON, or the lens as a lens file.
// This file picks the command the options ask for and the options it accepts.
#include "app/cli/cli.h"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <optional>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

enum class Inputs { None, One, Many };

// A command: the option that asks for it (none for the lens analysis), what else it accepts,
// how many inputs it takes, and what runs it.
struct Command {
    std::optional<Opt> option;
    std::initializer_list<Opt> accepts;
    Inputs inputs;
    int (*run)(const Options&, char** argv);
};

const Command Commands[] = {
    {Opt::Report, {Opt::Jobs, Opt::ReportCsv, Opt::IsoSheets, Opt::Force, Opt::ToolRadius, Opt::Margin}, Inputs::Many,
     ReportCommand},
    {Opt::IsoCheck, {Opt::Element, Opt::ToolRadius, Opt::Margin}, Inputs::One, [](const Options& o, char**) { return IsoCheckCommand(o); }},
    {Opt::Glass, {}, Inputs::None, [](const Options& o, char**) { return GlassCommand(o); }},
    {Opt::Index, {}, Inputs::None, [](const Options& o, char**) { return IndexCommand(o); }},
    {Opt::Trace, {}, Inputs::None, [](const Options& o, char**) { return TraceCommand(o); }},
    {Opt::Elements, {}, Inputs::None, [](const Options& o, char**) { return ElementsCommand(o); }},
    {Opt::ApplyRemedies, {Opt::Element, Opt::ToolRadius, Opt::Margin}, Inputs::One,
     [](const Options& o, char**) { return ApplyRemediesCommand(o); }},
    {Opt::ToJson, {Opt::Element, Opt::Margin}, Inputs::One, [](const Options& o, char**) { return ToJsonCommand(o); }},
    {std::nullopt,
     {Opt::Element, Opt::Profile, Opt::Sheet, Opt::Magnification, Opt::Plot, Opt::SagTable, Opt::SagStep, Opt::Dxf,
      Opt::IsoSheet, Opt::Force, Opt::ToolRadius, Opt::Margin},
     Inputs::One, LensCommand},
};

bool accepts(const Command& c, Opt opt)
{
    return c.option == opt || std::find(c.accepts.begin(), c.accepts.end(), opt) != c.accepts.end();
}

// The first command an option of which is given; the lens analysis when none is.
const Command& commandOf(const Options& o)
{
    for (const Command& c : Commands)
        if (!c.option || o.has(*c.option))
            return c;
    return Commands[std::size(Commands) - 1];
}

// Why the options do not go together, or nothing.
std::optional<std::string> refusal(const Command& c, const Options& o)
{
    for (const Opt opt : o.given) {
        if (accepts(c, opt))
            continue;
        if (c.option)
            return std::string(OptName(*c.option)) + " は " + OptName(opt) + " と一緒には使えません";
        // An option of another command given without it: the command it belongs to.
        for (const Command& other : Commands)
            if (other.option && accepts(other, opt))
                return std::string(OptName(opt)) + " は " + OptName(*other.option) + " と一緒に使います";
    }
    if (c.option && c.inputs == Inputs::None && !o.inputs.empty())
        return std::string(OptName(*c.option)) + " は他の引数と一緒には使えません";
    if (c.option && c.inputs == Inputs::One) {
        if (o.inputs.empty())
            return std::string(OptName(*c.option)) + " に入力ファイルがありません";
        if (o.inputs.size() > 1)
            return "入力ファイルは一つだけです（" + o.inputs[0] + "、" + o.inputs[1] + "）";
    }
    return std::nullopt;
}

int run(int argc, char** argv)
{
    Options o;
    try {
        o = ParseArguments(argc, argv);
    } catch (const InputError& e) {
        return UsageError(e.what());
    }
    try {
        if (o.help)
            return HelpCommand(o);
        if (o.version)
            return VersionCommand(o);
        KeepRunInputs(o.has(Opt::Elements) ? std::vector<std::string>{o.elementsOf}
                      : o.has(Opt::Trace)  ? std::vector<std::string>{o.traceOf}
                                           : o.inputs);
        const Command& command = commandOf(o);
        if (const std::optional<std::string> why = refusal(command, o))
            return UsageError(*why);
        return command.run(o, argv);
    } catch (const InputError& e) {
        return Fail(e.what());
    }
}

} // namespace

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
