#include "FrameTimes.h"
#include "PapersCabinet.h"
#include "Measure.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

// The browser window opened on a folder of papers: its first paint (every tile in view with its
// icon, the pictures still to come), then a scroll through the whole grid a row at a time while
// the pictures arrive. Goals: the first paint within 100 ms, no frame over 16 ms.
namespace {

void browserOnAFolder(benchmark::State& state)
{
    PapersCabinet cabinet(Measure::scaled(1000, 50));
    double firstPaint = 0;
    FrameTimes frames;
    double cpuAllThreads = 0; // seconds, the pool's thumbnail work included
    for (auto _ : state) {
        const Measure::Sample run = Measure::here([&] {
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
                frames.frame([&] {
                    bar.setValue(value);
                    panel.view().grid().viewport()->repaint();
                });
            }
            return true;
        });
        state.SetIterationTime(run.wall);
        cpuAllThreads += run.cpu;
    }
    state.counters["papers"] = double(cabinet.model->shelf().files().size());
    state.counters["first_paint_ms"] = firstPaint;
    frames.report(state);
    state.counters["cpu_all_threads_ms"] = cpuAllThreads / double(state.iterations()) * 1e3;
}

} // namespace

BENCHMARK(browserOnAFolder)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);
