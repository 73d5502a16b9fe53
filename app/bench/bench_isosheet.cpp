// From a lens file to its ISO 10110 sheet: the analysis, the layout, and the PDF written, for
// the example lens (A4) and a 100 mm lens with two aspheres (A3); beside them the sheet's work on
// the lens alone (judged as the sheet needs it, without remedies, and laid out) and the walks of
// its two sides, which that work should cost little more than.
#include "drawing/render/isosheetrender.h"
#include "judge/isoreport.h"
#include "judge/lensreport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray example()
{
    QFile f(QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray largeTwoAspheres()
{
    LensFile lens = ParseLensFile(example());
    lens[SpecField::LensSize] = FileText("100");
    lens[SpecField::Yukoukei] = FileText("95");
    lens[SpecField::Thickness] = FileText("20");
    lens.left->radius = FileText("300");
    lens.right = lens.left;
    lens.right->radius = FileText("800");
    return QByteArray::fromStdString(WriteLensFile(lens));
}

void sheet(benchmark::State& state, const QByteArray& text)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("sheet.pdf")).toStdString();
    auto left = std::make_unique<SagProfile>();
    auto right = std::make_unique<SagProfile>();
    for (auto _ : state) {
        const AnalyseOutcome outcome = AnalyseLensFile(text, *left, *right);
        IsoSheetInput input = LensIsoSheet(outcome.lens, outcome.job, outcome.result, *left, *right, &outcome.judgement,
                                           "bench", "2026-12-13");
        input.measure = IsoTextWidth;
        QString error;
        if (!WriteIsoSheet(LayoutIsoSheet(input), path, &error))
            state.SkipWithError("the sheet was not written");
    }
}

// What the sheet asks of the lens: its judgement (the remedies' proofs walk other lenses, resized
// ones, and the sheet shows none) and the layout, short of the PDF, whose fonts and compression
// cost the same for any lens.
void laidOut(benchmark::State& state, const QByteArray& text)
{
    auto left = std::make_unique<SagProfile>();
    auto right = std::make_unique<SagProfile>();
    for (auto _ : state) {
        const LensFile lens = ParseLensFile(text);
        const LensJob job = ReadLensJob(lens);
        const LensJudgement judgement = JudgeLens(lens, {NAN, false}, *left, *right);
        if (!judgement.report) {
            state.SkipWithError("the lens was not analysed");
            break;
        }
        IsoSheetInput input = LensIsoSheet(lens, job, *judgement.report, *left, *right, &judgement, "bench", "2026-12-13");
        input.measure = IsoTextWidth;
        benchmark::DoNotOptimize(LayoutIsoSheet(input));
    }
}

// The walks of both sides alone, as the judgement takes them: what the sheet costs beyond them.
void walks(benchmark::State& state, const QByteArray& text)
{
    const LensJob job = ReadLensJob(ParseLensFile(text));
    auto left = std::make_unique<SagProfile>();
    auto right = std::make_unique<SagProfile>();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseLens(job, *left, *right));
}

void BM_IsoSheetExample(benchmark::State& state)
{
    sheet(state, example());
}
BENCHMARK(BM_IsoSheetExample)->Unit(benchmark::kMillisecond);

void BM_IsoSheetLargeTwoAspheres(benchmark::State& state)
{
    sheet(state, largeTwoAspheres());
}
BENCHMARK(BM_IsoSheetLargeTwoAspheres)->Unit(benchmark::kMillisecond);

void BM_IsoSheetLaidOutLargeTwoAspheres(benchmark::State& state)
{
    laidOut(state, largeTwoAspheres());
}
BENCHMARK(BM_IsoSheetLaidOutLargeTwoAspheres)->Unit(benchmark::kMillisecond);

void BM_WalksLargeTwoAspheres(benchmark::State& state)
{
    walks(state, largeTwoAspheres());
}
BENCHMARK(BM_WalksLargeTwoAspheres)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
