#include "Measure.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The whole "--cabinet-shots" run at the default scale of 2, as the executable runs it (start-up
// included), reported per picture written: wall time, and CPU time across all threads.
namespace {

void cabinetShotsPerPicture(benchmark::State& state)
{
    qunsetenv("TAVELIN_SHOT_SCALE");
    double wall = 0;
    double cpu = 0;
    qsizetype pictures = 0;
    for (auto _ : state) {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("shots"));
        const Measure::Sample sample = Measure::tool({TAVELIN_EXECUTABLE, "--cabinet-shots", Measure::native(folder)});
        pictures = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files).size();
        if (!sample.ok() || pictures == 0) {
            state.SkipWithError("the run failed");
            return;
        }
        wall += sample.wall;
        cpu += sample.cpu;
        state.SetIterationTime(sample.wall);
    }
    const double runs = double(state.iterations());
    state.counters["pictures"] = double(pictures);
    state.counters["wall ms/picture"] = wall / runs / double(pictures) * 1000;
    state.counters["cpu ms/picture"] = cpu / runs / double(pictures) * 1000;
}

} // namespace

BENCHMARK(cabinetShotsPerPicture)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);
