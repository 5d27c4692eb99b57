#include "Measure.h"

#include "cabinet/views/View.h"
#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
#include "cabinet/views/door/RightDoorFront.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "cabinet/views/door/SwingDoor.h"
#include "draw/Canvas.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

// Painting both doors at 2x, as a share of a 60 Hz frame (the whole cabinet may take 25 %).
// "Cached" keeps the painted faces between frames, "uncached" paints them anew every frame.
namespace {

// Kept from one painting to the next, as the panel keeps its images.
ImageCache& doorsCache()
{
    static ImageCache cache;
    return cache;
}

void paintDoors(QImage& image, double angle)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    painter.translate(-14, -14);
    Canvas canvas(painter, Qt::white, &doorsCache());
    const QString note = QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax");
    const SwingDoor left{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{Finish::sage}),
                         DoorFace::of(LeftDoorInside{Finish::sage, Lamp::amber, note, true}), {147, 424}};
    const SwingDoor right{angle, SwingDoor::Hinge::trailing, 0.45, DoorFace::of(RightDoorFront{Finish::sage, 0, true}),
                          DoorFace::of(RightDoorInside{Finish::sage, Lamp::amber, true}), {147, 424}};
    View::box(canvas, 147, 424, 133, 125, [&](Canvas& c, QSizeF) { left.paint(c); });
    View::box(canvas, 147, 424, 280, 125, [&](Canvas& c, QSizeF) { right.paint(c); });
}

void doors(benchmark::State& state, bool cached)
{
    if (!Measure::haveGuiApplication()) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    const double angle = double(state.range(0));
    QImage image(532 * 2, 614 * 2, QImage::Format_ARGB32_Premultiplied);
    doorsCache().clear();
    paintDoors(image, angle);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!cached)
            doorsCache().clear();
        paintDoors(image, angle);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Percent of a 1/60 s frame per painting, in real time.
    if (state.iterations() > 0)
        state.counters["frame%"] = elapsed / double(state.iterations()) * 60 * 100;
}

void doorsCached(benchmark::State& state)
{
    doors(state, true);
}

void doorsUncached(benchmark::State& state)
{
    doors(state, false);
}

} // namespace

BENCHMARK(doorsCached)->Arg(0)->Arg(20)->Arg(128)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(doorsUncached)->Arg(0)->Arg(20)->Arg(128)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
