// The analysis walk of a 100 mm aspheric surface (500,001 samples): literal powers against the fast walk,
// and the fast walk recording the graphs' series.
#include "surface/analysis.h"

#include "../tests/surfaces.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

AnalysisInput asphere100()
{
    return withTerms(sphere(120, 100, -0.9), {{4, 2.5e-8}, {6, -1.1e-12}, {8, 3.0e-17}, {10, -2.0e-21}});
}

template <RunResult (*Analyse)(AnalysisState&, const AnalysisInput&, SagProfile&)>
void walk(benchmark::State& bench)
{
    const AnalysisInput input = asphere100();
    auto profile = std::make_unique<SagProfile>();
    int32_t moves = 0;
    for (auto _ : bench) {
        AnalysisState state;
        const RunResult run = Analyse(state, input, *profile);
        moves = run.moves;
        benchmark::DoNotOptimize(state.FinalAngle);
    }
    bench.counters["moves"] = moves;
    bench.counters["samples"] = 500001;
}

// The screens' walk: the same with the graphs' series recorded.
RunResult withSeries(AnalysisState& state, const AnalysisInput& input, SagProfile& profile)
{
    static auto series = std::make_unique<SideSeries>();
    return AnalyseSurface(state, input, profile, *series);
}

BENCHMARK(walk<AnalyseSurfaceLiteral>)->Name("LiteralWalk100mm")->Unit(benchmark::kMillisecond);
BENCHMARK(walk<withSeries>)->Name("FastWalkWithSeries100mm")->Unit(benchmark::kMillisecond);
BENCHMARK(walk<AnalyseSurface>)->Name("FastWalk100mm")->Unit(benchmark::kMillisecond);
// The walk of one sample at a time, every angle worked out, as the fast walk was before.
BENCHMARK(walk<AnalyseSurfaceScalar>)->Name("ScalarWalk100mm")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
