/*
 * Paints one still scene over and over and reports the mean time per painting as a share of a 60
 * Hz frame. Each benchmark builds a fresh Scene, brings it into the wanted state, makes a DrawPass
 * from it and hands paintFrames a callback that draws with that pass. The pass takes the clock's
 * time when it is built, so changes to the scene come before it. The benchmarks share one image
 * cache, which paintFrames clears before each run.
 */
#include "Measure.h"

#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/PlantMotion.h"
#include "cabinet/views/View.h"
#include "cabinet/views/door/SwingDoor.h"
#include "cabinet/views/locker/LockerDoorFront.h"
#include "cabinet/views/locker/LockerDoorInside.h"
#include "cabinet/views/locker/LockerView.h"
#include "cabinet/views/plant/Plant.h"
#include "draw/Canvas.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

// The locker compartment and the swaying plant painted at 2x, as a share of a 60 Hz frame: what
// they add to each frame of the whole cabinet. The compartment open with papers and closed, both at
// rest, and with its door mid-swing (the face drawn through the perspective each frame).
namespace {

// Kept from one painting to the next, as the panel keeps its images.
ImageCache& lockerPlantCache()
{
    static ImageCache cache;
    return cache;
}

QList<ShelfFile> lockerPapers(int n)
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("id %1.pdf").arg(i);
        files.append({QStringLiteral("/locker/") + name, name, FileKind::pdf, QDateTime::fromSecsSinceEpoch(i)});
    }
    return files;
}

// Members are built in the order they stand and destroyed in reverse, so prefs and clock have to
// stay above model, whose constructor takes both.
struct Scene {
    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    MotionStore motion;
    CabinetModel model{prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                       std::make_unique<Locker>(Locker::State::unlocked, lockerPapers(6)), clock};
};

void paintFrames(benchmark::State& state, QSizeF size, const std::function<void(Canvas&)>& paint)
{
    if (!Measure::haveGuiApplication()) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    // Two pixels per unit: a size of 172 by 110 gives an image of 344 by 220.
    QImage image(int(size.width() * 2), int(size.height() * 2), QImage::Format_ARGB32_Premultiplied);
    const auto once = [&] {
        image.fill(Qt::transparent);
        // Painter and canvas live for one painting only, so the painter has let go of the image
        // before the next fill.
        QPainter painter(&image);
        painter.scale(2, 2);
        Canvas canvas(painter, Qt::white, &lockerPlantCache());
        paint(canvas);
    };
    // The cache is static and may still hold images from an earlier benchmark. Clearing it and
    // painting once before the clock starts gives each run the same beginning and keeps that first
    // painting out of the figure.
    lockerPlantCache().clear();
    once();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(image.constBits());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Mean seconds per painting over 1/60 s, in percent: 1 ms a painting gives 0.001 * 60 * 100 =
    // 6.
    if (state.iterations() > 0)
        state.counters["frame%"] = elapsed / double(state.iterations()) * 60 * 100;
}

void lockerAtRest(benchmark::State& state)
{
    Scene scene;
    const DrawPass pass{CabinetFrame::of(scene.model), scene.motion, scene.clock->now()};
    paintFrames(state, {172, 110}, [&](Canvas& c) { c.moved({60, 0}, [&](Canvas& d) { LockerView{pass, pass.frame.locker, pass.frame.pointer}.paint(d); }); });
}

void lockerLocked(benchmark::State& state)
{
    Scene scene;
    scene.model.locker().setPreviewState(Locker::State::locked);
    const DrawPass pass{CabinetFrame::of(scene.model), scene.motion, scene.clock->now()};
    paintFrames(state, {172, 110}, [&](Canvas& c) { c.moved({60, 0}, [&](Canvas& d) { LockerView{pass, pass.frame.locker, pass.frame.pointer}.paint(d); }); });
}

void lockerDoorTurning(benchmark::State& state)
{
    Scene scene;
    const DrawPass pass{CabinetFrame::of(scene.model), scene.motion, scene.clock->now()};
    // 30 or 100, one run for each Arg given at registration.
    const double angle = double(state.range(0));
    paintFrames(state, {172, 110}, [&](Canvas& c) {
        c.moved({60, 0}, [&](Canvas& d) {
            LockerView{pass, pass.frame.locker, pass.frame.pointer, true, false, true}.paint(d);
            const SwingDoor door{angle,
                                 SwingDoor::Hinge::leading,
                                 0.15,
                                 DoorFace::of(LockerDoorFront{Locker::State::unlocked}),
                                 DoorFace::of(LockerDoorInside{}),
                                 {102, 100}};
            View::box(d, 102, 100, 5, 5, [&door](Canvas& e, QSizeF) { door.paint(e); });
        });
    });
}

void plantSwaying(benchmark::State& state)
{
    Scene scene;
    // The plant is woken before the clock moves on by 3, so the pass shows it some way after its
    // waking.
    scene.model.wakePlant(6);
    scene.clock->advance(3);
    const DrawPass pass{CabinetFrame::of(scene.model), scene.motion, scene.clock->now()};
    paintFrames(state, {100, 100}, [&](Canvas& c) { Plant{pass, pass.frame.plant}.paint(c); });
}

} // namespace

BENCHMARK(lockerAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(lockerLocked)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(lockerDoorTurning)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(plantSwaying)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
