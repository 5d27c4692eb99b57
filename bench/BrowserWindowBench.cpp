#include "Timing.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The browser window opened on a folder of papers: its first paint (every tile in view with its
// icon, the pictures still to come), then a scroll through the whole grid a row at a time while
// the pictures arrive. Goals: the first paint within 100 ms, no frame over 16 ms.
namespace {

struct PapersCabinet {
    explicit PapersCabinet(int count)
    {
        const QString folder = dir.path() + QStringLiteral("/Tavelin");
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i)
            Timing::writeFile(folder + QStringLiteral("/paper %1.txt").arg(i, 4, 10, QLatin1Char('0')), 400);
        auto shelf = std::make_unique<ShelfStore>(folder, ShelfStore::Options{.createIfMissing = true, .organizesBinders = true});
        QCoro::waitFor(shelf->start());
        auto locker = std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{});
        model = std::make_unique<CabinetModel>(prefs, std::move(shelf), std::move(locker));
    }

    QTemporaryDir dir;
    Prefs prefs;
    std::unique_ptr<CabinetModel> model;
};

// The value below which the given share of the samples lie (1 gives the largest).
double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = std::size_t(std::ceil(share * double(samples.size()))) - 1;
    return samples[std::min(at, samples.size() - 1)];
}

void browserOnAFolder(benchmark::State& state)
{
    PapersCabinet cabinet(Timing::scaled(1000, 50));
    double firstPaint = 0;
    std::vector<double> frames;    // wall, ms
    std::vector<double> frameCpus; // the main thread's CPU, ms
    double cpuAllThreads = 0; // seconds, the pool's thumbnail work included
    for (auto _ : state) {
        const Timing::Sample run = Timing::here([&] {
            QElapsedTimer wall;
            wall.start();
            BrowserModel browser(*cabinet.model);
            BrowserPanel panel(browser);
            panel.show();
            panel.grab(); // the first frame, painted now
            firstPaint = wall.nsecsElapsed() / 1e6;

            QScrollBar& bar = *panel.view().grid().verticalScrollBar();
            const int step = panel.view().grid().gridSize().height();
            for (int value = 0; value <= bar.maximum(); value += step) {
                QCoreApplication::processEvents(); // the pictures that arrived meanwhile
                QElapsedTimer frame;
                const double cpu = Timing::threadCpu();
                frame.start();
                bar.setValue(value);
                panel.view().grid().viewport()->repaint();
                frames.push_back(frame.nsecsElapsed() / 1e6);
                frameCpus.push_back((Timing::threadCpu() - cpu) * 1e3);
            }
            return true;
        });
        state.SetIterationTime(run.wall);
        cpuAllThreads += run.cpu;
    }
    state.counters["papers"] = double(cabinet.model->shelf().files().size());
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["longest_frame_ms"] = percentile(frames, 1.0);
    state.counters["p95_frame_ms"] = percentile(frames, 0.95);
    state.counters["longest_frame_cpu_ms"] = percentile(frameCpus, 1.0);
    state.counters["p95_frame_cpu_ms"] = percentile(frameCpus, 0.95);
    state.counters["cpu_all_threads_ms"] = cpuAllThreads / double(state.iterations()) * 1e3;
}

} // namespace

BENCHMARK(browserOnAFolder)->UseManualTime()->Iterations(Timing::scaled(3, 1))->Unit(benchmark::kMillisecond);
