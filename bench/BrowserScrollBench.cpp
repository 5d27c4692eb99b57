#include "FrameTimes.h"
#include "PapersCabinet.h"
#include "Measure.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "browser/Thumbnails.h"
#include "files/ShelfStore.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

#include <benchmark/benchmark.h>

// Scrolling the browser over 1,000 papers a row at a time, every frame timed on its own: the
// pictures that arrived meanwhile, the scroll and the paint. Goal: no frame over 16 ms wall, on
// two cores as well (taskset -c 0,1).
namespace {

constexpr double frameBudgetMs = 16;

// Frames until the bottom row is shown, each taking in what arrived since the last one. The
// window's first paint on being shown is done before: that is the first paint's own goal.
void scrollRowByRow(QAbstractItemView& view, int step, FrameTimes& frames)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QScrollBar& bar = *view.verticalScrollBar();
    for (int value = 0; value <= bar.maximum(); value += step) {
        frames.frame([&] {
            QCoreApplication::processEvents();
            bar.setValue(value);
            view.viewport()->repaint();
        });
    }
}

// The browser on the cabinet's papers, shown and painted once, for a run of frames.
void scrollBrowser(CabinetModel& cabinet, FrameTimes& frames, bool awaitPictures)
{
    BrowserModel browser(cabinet);
    BrowserPanel panel(browser);
    panel.show();
    panel.grab();
    BrowserGrid& grid = panel.view().grid();
    int arrived = 0;
    QObject::connect(&browser.thumbnails(), &Thumbnails::pictureChanged, [&] { ++arrived; });
    scrollRowByRow(grid, grid.gridSize().height(), frames);
    if (!awaitPictures)
        return;
    // The pictures asked for on the way down still arrive: every stretch in which the main thread
    // is busy, from waking to going back to sleep, holds up a frame.
    QEventLoop loop;
    QAbstractEventDispatcher& dispatcher = *QAbstractEventDispatcher::instance();
    const QMetaObject::Connection awake = QObject::connect(&dispatcher, &QAbstractEventDispatcher::awake, [&] { frames.begin(); });
    const QMetaObject::Connection asleep = QObject::connect(&dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { frames.end(); });
    QObject::connect(&browser.thumbnails(), &Thumbnails::pictureChanged, &loop, [&] {
        if (arrived >= browser.thumbnails().generations())
            loop.quit();
    });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    if (arrived < browser.thumbnails().generations())
        loop.exec();
    QObject::disconnect(awake);
    QObject::disconnect(asleep);
    frames.frame([&] { grid.viewport()->repaint(); }); // the last pictures drawn
}

// What Qt does with no more than its own list view in icon mode: the same count of names, the
// same icon and the same grid, in a view the size of the browser's grid.
void scrollPlainView(int count, QSize size, QSize grid, FrameTimes& frames)
{
    QStandardItemModel model;
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < count; ++i)
        model.appendRow(new QStandardItem(icon, QStringLiteral("paper %1.txt").arg(i, 4, 10, QLatin1Char('0'))));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setIconSize(QSize(64, 64));
    view.setGridSize(grid);
    view.setModel(&model);
    view.resize(size);
    view.show();
    view.grab();
    scrollRowByRow(view, grid.height(), frames);
}

// Text papers only, beside a plain list view of as many by turns.
void browserScrollRowByRow(benchmark::State& state)
{
    const int count = Measure::scaled(1000, 50);
    PapersCabinet cabinet(count);
    QSize viewport;
    QSize grid;
    {
        BrowserModel browser(*cabinet.model);
        BrowserPanel panel(browser);
        panel.show();
        viewport = panel.view().grid().size();
        grid = panel.view().grid().gridSize();
    }
    FrameTimes ours;
    FrameTimes plain;
    // Each whole scroll too, wall and CPU of all threads, timed the same way for both sides.
    Measure::Sample oursTotal{0, 0};
    Measure::Sample plainTotal{0, 0};
    const auto add = [](Measure::Sample& total, const Measure::Sample& run) { total = {total.wall + run.wall, total.cpu + run.cpu}; };
    const auto scrollOurs = [&] { add(oursTotal, Measure::here([&] { return scrollBrowser(*cabinet.model, ours, false), true; })); };
    const auto scrollPlain = [&] { add(plainTotal, Measure::here([&] { return scrollPlainView(count, viewport, grid, plain), true; })); };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst)
            scrollOurs();
        scrollPlain();
        if (!oursFirst)
            scrollOurs();
        oursFirst = !oursFirst;
        state.SetIterationTime(ours.longest() / 1e3);
    }
    ours.report(state);
    plain.report(state, "plain_");
    const double runs = double(state.iterations());
    state.counters["scroll_s"] = oursTotal.wall / runs;
    state.counters["scroll_cpu_s"] = oursTotal.cpu / runs;
    state.counters["plain_scroll_s"] = plainTotal.wall / runs;
    state.counters["plain_scroll_cpu_s"] = plainTotal.cpu / runs;
    state.counters["longest_ratio"] = ours.longest() / std::max(plain.longest(), 1e-3);
    state.counters["budget_ms"] = frameBudgetMs;
}

// One paper in five a large JPEG, decoded off the main thread while the grid scrolls; the frames
// go on until every picture asked for has arrived.
void browserScrollWhilePicturesArrive(benchmark::State& state)
{
    PapersCabinet cabinet(Measure::scaled(1000, 50), 5);
    FrameTimes frames;
    double cpuAllThreads = 0;
    for (auto _ : state) {
        const Measure::Sample run = Measure::here([&] {
            scrollBrowser(*cabinet.model, frames, true);
            return true;
        });
        state.SetIterationTime(run.wall);
        cpuAllThreads += run.cpu;
    }
    frames.report(state);
    state.counters["budget_ms"] = frameBudgetMs;
    state.counters["cpu_all_threads_ms"] = cpuAllThreads / double(state.iterations()) * 1e3;
}

} // namespace

BENCHMARK(browserScrollRowByRow)->UseManualTime()->Iterations(Measure::scaled(4, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(browserScrollWhilePicturesArrive)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);
