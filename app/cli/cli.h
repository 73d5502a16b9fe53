// siravox-analyse in parts: its options as read, what every command shares, and the commands.
#pragma once

#include "judge/lensinput.h"

#include <QByteArray>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

// Every option there is; each command accepts a set of them.
enum class Opt {
    Report, Jobs, ReportCsv, IsoSheets, Force, ToolRadius, Element, Profile, Sheet, Magnification, Plot,
    SagTable, SagStep, Dxf, IsoSheet, IsoCheck, ToJson, ApplyRemedies, Elements, Glass, Margin, Index, Trace,
};

// "--report", …
const char* OptName(Opt opt);

// Everything the arguments say, before any of it is acted on.
struct Options {
    bool help = false;
    bool version = false;
    std::vector<Opt> given;  // each option once, in the order first given
    std::vector<std::string> inputs;
    std::optional<int> jobs;
    std::string reportCsv;
    std::string isoSheets;
    double toolRadius = NAN;
    std::optional<int> element;
    std::string profile;
    std::string sheet;
    std::optional<std::string> magnification;
    std::string plot;
    std::string sagTable;
    std::optional<double> sagStep;
    std::string dxf;
    std::string isoSheet;
    std::string applyRemedies;
    std::string elementsOf;
    std::string traceOf;  // --trace DESIGN
    std::optional<std::string> glass;
    // --index NAME WAVELENGTH_NM [TEMPERATURE_C]
    std::string indexGlass;
    double indexWavelength = NAN;
    std::optional<double> indexTemperature;
    std::optional<double> margin;  // mm between an imported element's clear and outer diameter

    bool has(Opt opt) const;
};

// Reads the arguments; a usage error throws InputError. --help and --version end the reading.
// An option that names a file or folder refuses an empty name.
Options ParseArguments(int argc, char** argv);

// What every command shares.
void Print(const std::string& text);                 // standard output, checked (throws InputError)
int Fail(const std::string& message);                // one line on standard error; status 2
int UsageError(const std::string& message);          // the same, with the way to the full usage
std::string InputName(const std::string& input);     // how a refusal names its input ("-": 標準入力)
// The input's bytes: a lens file, or standard input for "-".
QByteArray ReadInput(const std::string& input);
// The lens as a lens file: read as one, or imported from a design file's element (with the
// margin --margin gives, else the least the maker allows).
QByteArray LensText(const Options& o, bool toJson);
// The input as every output names it: the file's name, with the element of a design file.
std::string SourceName(const Options& o);

// A file the run writes, with the suffixes its option takes.
struct RunOutput {
    Opt opt;
    std::string path;
};
// The run's outputs checked before any work: each writable, with its option's suffix, none of
// them one of the inputs or another output (the same file, a link to it included). Throws
// InputError. Sheets in a folder are checked by their command.
void CheckRunFiles(const std::vector<std::string>& inputs, const std::vector<RunOutput>& outputs);
// Tells the one writer the run's inputs, so that no output replaces one whatever writes it.
void KeepRunInputs(const std::vector<std::string>& inputs);
// The refusal of an output that is an input (「… は入力のファイルです。別の名前を指定して下さい」).
void CheckNotAnInput(const std::string& output, const std::vector<std::string>& inputs);

// The commands.
int HelpCommand(const Options& o);
int VersionCommand(const Options& o);
int GlassCommand(const Options& o);
int IndexCommand(const Options& o);
int TraceCommand(const Options& o);
int ElementsCommand(const Options& o);
int ReportCommand(const Options& o, char** argv);
int IsoCheckCommand(const Options& o);
int ToJsonCommand(const Options& o);
int ApplyRemediesCommand(const Options& o);
int LensCommand(const Options& o, char** argv);
