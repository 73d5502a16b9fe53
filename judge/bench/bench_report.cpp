// Judging a whole design: a generated 20-element design (diameters 10–100 mm, aspheres with
// eight terms) on one thread and on every core, and 200 lens files as --report takes them.
#include "judge/designreport.h"
#include "judge/designtrace.h"
#include "judge/lensinput.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Element k: a biconvex asphere of diameter 10 … 100 mm, both sides with terms A … H. Thin:
// centres too thin for their edges, so that every element needs remedies.
std::string generatedDesign(bool thin = false)
{
    std::string seq = "SO 0 1e10\n";
    for (int k = 0; k < 20; ++k) {
        const double d = 10 + 90.0 * k / 19;
        const double h = d / 2;
        char line[160];
        for (const int side : {1, -1}) {
            const double centre = thin ? d * 0.15 + 0.5 : d * 0.3 + 2;
            std::snprintf(line, sizeof line, "S %.6g %.6g %s\nCIR %.6g\n", side * d * 1.5, side == 1 ? centre : 2.0,
                          side == 1 ? "NBK7_SCHOTT" : "", h);
            seq += line;
            std::string terms;
            const char* letters = "ABCDEFGH";
            for (int t = 0; t < 8; ++t) {
                const int order = 4 + 2 * t;
                std::snprintf(line, sizeof line, " %c %.6e", letters[t], (t % 2 ? -1 : 1) * 1e-4 / std::pow(h, order));
                terms += line;
            }
            seq += terms.substr(1) + "\n";
        }
    }
    return seq + "SI 0 0\n";
}

struct Files {
    QTemporaryDir dir;
    std::string design;
    std::string thinDesign;
    std::vector<std::string> lenses;

    Files()
    {
        design = write("design.seq", generatedDesign());
        thinDesign = write("thin.seq", generatedDesign(true));
        QFile example(QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox"));
        example.open(QIODevice::ReadOnly);
        const QByteArray text = example.readAll();
        for (int i = 0; i < 200; ++i) {
            QByteArray lens = text;
            lens.replace("\"LensSize\": \"20\"", "\"LensSize\": \"" + QByteArray::number(10 + i % 40) + "\"");
            lens.replace("\"Yukoukei\": \"18\"", "\"Yukoukei\": \"8\"");
            lenses.push_back(write(("lens" + std::to_string(i) + ".siravox").c_str(), lens.toStdString()));
        }
    }
    std::string write(const char* name, const std::string& text)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }
};

Files& files()
{
    static Files f;
    return f;
}

// Arguments: jobs, remedies (0 without, 1 with), the design (0 as drawn, 1 every element thin).
void design20(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const JudgeOptions options{NAN, state.range(1) != 0};
    const std::string& design = state.range(2) ? files().thinDesign : files().design;
    for (auto _ : state) {
        const std::vector<ElementJudgement> judged = JudgeTasks(ReadElementTasks(design), jobs, {}, nullptr, {}, options);
        benchmark::DoNotOptimize(judged.data());
        if (judged.size() != 20 || judged.back().verdict == Verdict::Unreadable)
            state.SkipWithError("the generated design is not judged whole");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

// The surface walks alone of the same design, on as many threads: the judgement beside it shows
// what it costs beyond its walks (the whole lens's thickness rides on them).
void design20Walks(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const std::string& design = state.range(1) ? files().thinDesign : files().design;
    for (auto _ : state) {
        const std::vector<ElementTask> tasks = ReadElementTasks(design);
        std::atomic<size_t> next{0};
        auto work = [&] {
            auto left = std::make_unique<SagProfile>();
            auto right = std::make_unique<SagProfile>();
            for (size_t i = next++; i < tasks.size(); i = next++) {
                // The range rules leave a lens unwalked (T 30 mm and more), as the judgement does.
                try {
                    benchmark::DoNotOptimize(AnalyseLens(ReadLensJob(*tasks[i].lens), *left, *right));
                } catch (const LensJobError&) {
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < jobs; ++t)
            pool.emplace_back(work);
        work();
        for (std::thread& t : pool)
            t.join();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

void lensFiles200(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<ElementTask> tasks;
        for (const std::string& f : files().lenses) {
            std::vector<ElementTask> more = ReadElementTasks(f);
            tasks.insert(tasks.end(), more.begin(), more.end());
        }
        benchmark::DoNotOptimize(JudgeTasks(tasks, jobs).data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

// A design of 20 surfaces (ten singlets of catalogue glass, the stop in front), three fields and
// three wavelengths, traced for its clear apertures.
void trace20Surfaces(benchmark::State& state)
{
    std::string zmx = "UNIT MM\nENPD 20\nGCAT SCHOTT OHARA\nFTYP 0 0 3 3\nXFLN 0 0 0\nYFLN 0 3 6\n"
                      "WAVM 1 0.4861327 1\nWAVM 2 0.5875618 1\nWAVM 3 0.6562725 1\nPWAV 2\nSURF 0\n DISZ INFINITY\n"
                      "SURF 1\n STOP\n DISZ 5\n";
    const char* glasses[] = {"N-BK7", "S-LAL8", "N-SF5", "S-BSL7", "N-SK16"};
    for (int k = 0; k < 10; ++k) {
        char block[400];
        std::snprintf(block, sizeof block,
                      "SURF %d\n TYPE EVENASPH\n CURV %.6f\n CONI -0.5\n PARM 2 1e-7\n PARM 3 -2e-10\n DISZ 4\n GLAS %s 0 0 1.5 60\n"
                      "SURF %d\n CURV %.6f\n DISZ 6\n",
                      2 + 2 * k, (k % 2 ? -1 : 1) * 0.004, glasses[k % 5], 3 + 2 * k, (k % 2 ? 1 : -1) * 0.004);
        zmx += block;
    }
    zmx += "SURF 22\n CURV 0\n DISZ 0\n";
    const Design design = ReadZmx(QByteArray::fromStdString(zmx));
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceDesign(design).surfaces.data());
}
BENCHMARK(trace20Surfaces)->Name("Trace20Surfaces3Fields3Wavelengths")->Unit(benchmark::kMillisecond);

const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

BENCHMARK(design20)
    ->Name("Design20Elements/jobs/remedies/thin")
    ->Args({1, 0, 0})
    ->Args({cores, 0, 0})
    ->Args({cores, 1, 0})
    ->Args({cores, 0, 1})
    ->Args({cores, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(design20Walks)
    ->Name("Design20Walks/jobs/thin")
    ->Args({1, 0})
    ->Args({cores, 0})
    ->Args({cores, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(lensFiles200)->Name("LensFiles200/jobs")->Arg(1)->Arg(cores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
