#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/Animator.h"
#include "draw/Canvas.h"
#include "draw/ManualModelClock.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

// One frame of the whole cabinet as the desktop shows it (the root view at the large size, 2x):
// open with 36 papers, 8 binders, the locker unlocked with papers, the plant and the lamp, at rest
// and while the doors turn. Reported as a share of a 60 Hz frame; the goal is 25 % (4.2 ms) of
// wall and of process CPU time, which counts Qt's image threads as well.
namespace {

// CPU time of every thread of this process, in seconds (the bench's own timing helpers share
// their name with the drawing's timing type).
double processCpu()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QList<ShelfFile> papers(const QString& folder, int count)
{
    QList<ShelfFile> files;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("paper %1.pdf").arg(i);
        files.append({folder + u'/' + name, name, FileKind(i % 11), QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC)});
    }
    return files;
}

QList<Binder> binders()
{
    QList<Binder> list;
    for (int i = 0; i < Binder::shelfLimit; ++i) {
        const QString path = QStringLiteral("/papers/Binder %1").arg(i);
        list.append({path, QStringLiteral("Binder %1").arg(i), i, QDateTime::fromSecsSinceEpoch(1'600'000'000 + i, Qt::UTC),
                     papers(path, i)});
    }
    return list;
}

struct Cabinet {
    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    Animator animator{clock};
    MotionStore motion{&animator};
    CabinetModel model{prefs, std::make_unique<ShelfStore>(papers(QStringLiteral("/papers"), 36), binders()),
                       std::make_unique<Locker>(Locker::State::unlocked, papers(QStringLiteral("/locker"), 6)), clock};

    Cabinet() { prefs.setSize(CabinetSize::large); }
};

void frames(benchmark::State& state, Cabinet& cabinet)
{
    const DesktopRootView root{cabinet.model, cabinet.motion};
    const QSizeF size = root.size();
    QImage image(qCeil(size.width() * 2), qCeil(size.height() * 2), QImage::Format_ARGB32_Premultiplied);
    const auto once = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        Canvas canvas(painter);
        root.paint(canvas);
    };
    once();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpu();
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(image.constBits());
    }
    const double cpu = processCpu() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Percent of a 1/60 s frame per frame drawn: wall time, and CPU time of every thread.
    if (state.iterations() > 0) {
        state.counters["frame%"] = wall / double(state.iterations()) * 60 * 100;
        state.counters["cpuFrame%"] = cpu / double(state.iterations()) * 60 * 100;
    }
}

void wholeCabinetAtRest(benchmark::State& state)
{
    if (!haveGuiApplication()) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    ImageCache::shared().clear();
    Cabinet cabinet;
    cabinet.model.openDoors();
    frames(state, cabinet);
}

void wholeCabinetDoorsTurning(benchmark::State& state)
{
    if (!haveGuiApplication()) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    ImageCache::shared().clear();
    Cabinet cabinet;
    // Seen closed, then opened: every frame is drawn at the same moment of the doors' turn.
    const DesktopRootView root{cabinet.model, cabinet.motion};
    QImage seen(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&seen);
    Canvas canvas(painter);
    root.paint(canvas);
    cabinet.model.openDoors();
    root.paint(canvas);
    cabinet.clock->advance(double(state.range(0)) / 1000);
    frames(state, cabinet);
}

} // namespace

BENCHMARK(wholeCabinetAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
// Milliseconds into the doors' opening.
BENCHMARK(wholeCabinetDoorsTurning)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
