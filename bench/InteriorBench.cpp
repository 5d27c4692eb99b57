#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/interior/Interior.h"
#include "draw/Animator.h"
#include "draw/Canvas.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

// Painting the open interior at 2x, as a share of a 60 Hz frame: at rest, and while a lamp change
// cross-fades the light's colours (every light layer painted anew on every frame).
namespace {

// Kept from one painting to the next, as the panel keeps its images.
ImageCache& interiorCache()
{
    static ImageCache cache;
    return cache;
}

QList<Binder> eightBinders()
{
    QList<Binder> binders;
    for (int i = 0; i < 8; ++i) {
        Binder binder{QStringLiteral("/var/empty/B%1").arg(i), QStringLiteral("Binder %1").arg(i), i, {}, {}};
        for (int j = 0; j < i; ++j)
            binder.files.append({binder.path + QStringLiteral("/%1.pdf").arg(j), QStringLiteral("%1.pdf").arg(j), FileKind::pdf, {}});
        binders.append(binder);
    }
    return binders;
}

void interior(benchmark::State& state, bool fading)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    Prefs prefs;
    auto clock = std::make_shared<ManualModelClock>(10);
    CabinetModel model(prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, eightBinders()),
                       std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}), clock);
    model.doors().setState(DoorState::open);
    Animator animator(clock);
    MotionStore motion(&animator);
    QImage image(284 * 2, 414 * 2, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        Canvas canvas(painter, Qt::white, &interiorCache());
        const DrawPass pass{CabinetFrame::of(model), motion, clock->now(), false, false};
        Interior{pass, Finish::sage}.paint(canvas);
    };
    paint();
    double since = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (fading) {
            // A new lamp every 0.4 s: the colours are between two lamps almost all the time.
            clock->advance(1.0 / 60);
            since += 1.0 / 60;
            if (since >= 0.4) {
                since = 0;
                prefs.setLamp(prefs.lamp() == Lamp::amber ? Lamp::moonlight : Lamp::amber);
            }
        }
        paint();
        benchmark::DoNotOptimize(image.constBits());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        state.counters["frame%"] = elapsed / double(state.iterations()) * 60 * 100;
}

void interiorAtRest(benchmark::State& state)
{
    interior(state, false);
}

void interiorLampFading(benchmark::State& state)
{
    interior(state, true);
}

} // namespace

BENCHMARK(interiorAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(interiorLampFading)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
