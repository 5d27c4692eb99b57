/*
 * Times two uses of Prefs over a JSON file in a temporary directory: constructing it from settings
 * written beforehand, and assigning one setting on an instance that stays alive.
 */
#include "platform/settings/JsonDefaultsStore.h"
#include "settings/Prefs.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Loading the settings is on the launch path; an assignment writes the file at once.
static void loadSettings(benchmark::State& state)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("app.json"));
    {
        // The inner scope destroys this Prefs before the timed loop, which then loads from the
        // file alone.
        Prefs prefs(std::make_shared<JsonDefaultsStore>(path));
        Prefs::Placements placements;
        for (int i = 0; i < 8; ++i)
            placements.insert(QStringLiteral("display-%1").arg(i), {10.0 * i, 20.0 * i});
        prefs.setPlacements(placements);
    }
    for (auto _ : state) {
        Prefs prefs(std::make_shared<JsonDefaultsStore>(path));
        benchmark::DoNotOptimize(prefs.finish());
    }
}
BENCHMARK(loadSettings)->MeasureProcessCPUTime()->UseRealTime();

static void assignSetting(benchmark::State& state)
{
    QTemporaryDir temp;
    Prefs prefs(std::make_shared<JsonDefaultsStore>(temp.filePath(QStringLiteral("app.json"))));
    bool flip = false;
    // The flag flips before it is tested, so cream comes first and each assignment differs from
    // the one before.
    for (auto _ : state)
        prefs.setFinish((flip = !flip) ? Finish::cream : Finish::sage);
}
BENCHMARK(assignSetting)->MeasureProcessCPUTime()->UseRealTime();
