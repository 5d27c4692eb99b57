#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include <benchmark/benchmark.h>

#include <memory>

// Hit testing answers every pointer move and every step of a drag, so it must stay cheap however
// full the cabinet is: 36 papers on the shelves (one more than they show), the eight binders and
// ten papers in the open locker, asked over a grid of points that covers the whole design space.
// Reported per call; CPU time is the process's, across threads, beside the wall time.
namespace {

QList<ShelfFile> papers(const QString& folder, int n)
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("paper %1.pdf").arg(i, 2, 10, QLatin1Char('0'));
        files.append({folder + u'/' + name, name, FileKind::pdf, QDateTime::fromSecsSinceEpoch(i)});
    }
    return files;
}

QList<Binder> binders(int n)
{
    QList<Binder> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("/papers/Binder %1").arg(i), QStringLiteral("Binder %1").arg(i), i, {}, papers(QStringLiteral("/papers/Binder %1").arg(i), 3)});
    return list;
}

QList<QPointF> grid()
{
    QList<QPointF> points;
    for (double y = 0.5; y < 650; y += 10)
        for (double x = 0.5; x < 560; x += 10)
            points.append({x, y});
    return points;
}

struct FullCabinet {
    FullCabinet()
    {
        auto shelf = std::make_unique<ShelfStore>(papers(QStringLiteral("/papers"), 36), binders(8));
        auto locker = std::make_unique<Locker>(Locker::State::unlocked, papers(QStringLiteral("/locker"), 10));
        model = std::make_unique<CabinetModel>(prefs, std::move(shelf), std::move(locker));
        model->doors().setState(DoorState::open);
    }

    Prefs prefs;
    std::unique_ptr<CabinetModel> model;
};

template <typename Ask>
void overGrid(benchmark::State& state, Ask ask)
{
    FullCabinet cabinet;
    const QList<QPointF> points = grid();
    for (auto _ : state) {
        for (const QPointF& point : points)
            benchmark::DoNotOptimize(ask(*cabinet.model, point));
    }
    state.SetItemsProcessed(state.iterations() * points.size());
    state.counters["s/call"] = benchmark::Counter(double(state.iterations() * points.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::kIs1000);
}

void hitTest(benchmark::State& state)
{
    overGrid(state, [](const CabinetModel& model, QPointF point) { return model.hit(point); });
}

void dropTargetTest(benchmark::State& state)
{
    overGrid(state, [](const CabinetModel& model, QPointF point) { return model.dropTargetAt(point); });
}

// Working out the whole layout of the same full cabinet: what each pointer move paid when the layout
// was rebuilt per hit test, and what a change of the store or the binders pays now.
void layoutRebuild(benchmark::State& state)
{
    const ShelfStore shelf(papers(QStringLiteral("/papers"), 36), binders(8));
    const ShelfStore locker(papers(QStringLiteral("/locker"), 10), {});
    for (auto _ : state) {
        const CabinetLayout layout(shelf, locker);
        benchmark::DoNotOptimize(layout.shelves());
    }
    state.counters["s/call"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::kIs1000);
}

} // namespace

BENCHMARK(layoutRebuild)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(hitTest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(dropTargetTest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
