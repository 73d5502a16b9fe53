// The commands on one lens: its analysis with the files drawn from it, the lens as a lens file,
// what an ISO drawing of it lacks, and the lens with its remedy applied.
#include "app/cli/cli.h"

#include "drawing/render/isosheetrender.h"
#include "drawing/render/sagtablefile.h"
#include "drawing/render/sheetrender.h"
#include "graph/charts.h"
#include "judge/isoreport.h"
#include "judge/lensoutputs.h"
#include "judge/lensreport.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QWidget>

#include <iostream>
#include <memory>

namespace {

// The drawing screen's rule: " " and "0" mean the default scale of 3.
double magnificationOf(const std::string& text, const char* from)
{
    if (text == " " || text == "0")
        return 3.0;
    try {
        return StrToFloat(text);
    } catch (const ConversionError&) {
        throw InputError(std::string(from) + ": 「" + ShownText(text) + "」は有効な数値ではありません");
    }
}

LensFile parsedLens(const Options& o)
{
    const std::string& input = o.inputs.front();
    try {
        return ParseLensFile(LensText(o, true));
    } catch (const LensFileError& e) {
        throw InputError(InputName(input) + ": " + e.what());
    }
}

// The files the one-lens analysis writes besides its JSON, drawn where they need an application.
void writeLensOutputs(const Options& o, char** argv, const AnalyseOutcome& outcome, SagProfile& leftProfile,
                      SagProfile& rightProfile)
{
    const std::string source = SourceName(o);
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
        BuildAnalysisGraphs(&graphs, *leftSeries, *rightSeries, outcome.job.lensForm == LensForm::PlanoConvex, o.toolRadius);
        if (!WriteAnalysisGraphs(&graphs, o.plot, &error, QString::fromStdString(source)))
            throw InputError(error.toStdString());
    }
}

} // namespace

int ToJsonCommand(const Options& o)
{
    const std::string& input = o.inputs.front();
    try {
        Print(WriteLensFile(ParseLensFile(LensText(o, true))));
        return 0;
    } catch (const LensFileError& e) {
        throw InputError(InputName(input) + ": " + e.what());
    }
}

// What an ISO drawing of the lens would lack, as one JSON object; status 2 with errors.
int IsoCheckCommand(const Options& o)
{
    const IsoCheck check = JudgeAndCheckIso(parsedLens(o), o.toolRadius);
    Print(IsoCheckJson(check));
    return check.errors.empty() ? 0 : 2;
}

// The lens with its remedy written to a lens file, and the changed lens's judgement printed;
// status 1 when the lens written still cannot be made.
int ApplyRemediesCommand(const Options& o)
{
    const std::string& input = o.inputs.front();
    CheckRunFiles(o.inputs, {{Opt::ApplyRemedies, o.applyRemedies}});
    const LensFile lens = parsedLens(o);
    const LensJudgement judged = JudgeLens(lens, {o.toolRadius, true});
    const Remedy* remedy = RemedyToApply(judged);
    if (!remedy)
        throw InputError(InputName(input) + ": " +
                         (judged.reasons.empty() ? "改善することがありません（" + VerdictText(judged.verdict) + "）"
                                                 : std::string("入れられる改善案がありません")));
    const LensFile changed = WithChanges(lens, *remedy);
    try {
        SaveTextFile(o.applyRemedies, WriteLensFile(changed));
    } catch (const LensFileError& e) {
        throw InputError(ValidUtf8(o.applyRemedies) + " に書き込めません（" + e.what() + "）");
    }
    const LensJudgement again = JudgeLens(changed, {o.toolRadius, true});
    Print("{\"applied\": {\"reason\": " + JsonString(ReasonKey(remedy->reason)) + ", \"text\": " + JsonString(remedy->text) +
          "}, " + JudgementMembersJson(again) + ", \"thinnest\": " + ThinnestJson(again) + "}\n");
    if (again.verdict == Verdict::Ok || again.verdict == Verdict::Conditional)
        return 0;
    std::string left;
    for (const JudgedReason& r : again.reasons)
        left += (left.empty() ? "" : "、") + std::string(ReasonKey(r.key));
    std::cerr << "siravox-analyse: 改善案を入れても" << VerdictText(again.verdict) << "です：" << left << '\n';
    return 1;
}

// One lens analysed and printed as JSON, with the files asked for.
int LensCommand(const Options& o, char** argv)
{
    if (o.inputs.size() > 1)
        return UsageError("入力ファイルは一つだけです（" + o.inputs[0] + "、" + o.inputs[1] + "）");
    if (o.sagStep && o.sagTable.empty())
        return UsageError("--sag-step は --sag-table と一緒に使います");
    if (o.has(Opt::Force) && o.isoSheet.empty())
        return UsageError("--force は --iso-sheet か --iso-sheets と一緒に使います");
    if (o.inputs.empty())
        return UsageError("入力ファイルがありません");
    const std::string& input = o.inputs.front();
    std::vector<RunOutput> outputs;
    for (const auto& [opt, path] : {std::pair{Opt::Profile, &o.profile}, std::pair{Opt::Dxf, &o.dxf},
                                    std::pair{Opt::Sheet, &o.sheet}, std::pair{Opt::Plot, &o.plot},
                                    std::pair{Opt::SagTable, &o.sagTable}, std::pair{Opt::IsoSheet, &o.isoSheet}})
        if (!path->empty())
            outputs.push_back({opt, *path});
    CheckRunFiles(o.inputs, outputs);
    try {
        const QByteArray text = LensText(o, false);
        if (o.magnification)
            magnificationOf(*o.magnification, "--magnification");  // a bad option is told before any analysis
        auto leftProfile = std::make_unique<SagProfile>();
        auto rightProfile = std::make_unique<SagProfile>();
        const AnalyseOutcome outcome = AnalyseLensFile(text, *leftProfile, *rightProfile, o.toolRadius);
        if (!o.isoSheet.empty()) {
            // What a maker would send back is told before anything is written; errors stop the
            // sheet unless forced.
            if (!outcome.judged && !outcome.ok)
                return Fail(InputName(input) + ": " + outcome.error);
            const IsoCheck check = CheckJudgedIso(outcome.lens, outcome.judged ? &outcome.judgement : nullptr,
                                                  outcome.error, *leftProfile, *rightProfile);
            for (const std::string& e : check.errors)
                std::cerr << "siravox-analyse: " << ValidUtf8(InputName(input)) << ": ISO 図面の誤り：" << e << '\n';
            for (const std::string& w : check.warnings)
                std::cerr << "siravox-analyse: " << ValidUtf8(InputName(input)) << ": ISO 図面の注意：" << w << '\n';
            if (!check.errors.empty() && !o.has(Opt::Force))
                return Fail(InputName(input) + ": ISO 図面に誤りがあるので書きません（--force で書きます）");
        }
        if (!outcome.ok)
            return Fail(InputName(input) + ": " + outcome.error);
        writeLensOutputs(o, argv, outcome, *leftProfile, *rightProfile);
        Print(outcome.report);
        return 0;
    } catch (const LensFileError& e) {
        throw InputError(InputName(input) + ": " + e.what());
    }
}
