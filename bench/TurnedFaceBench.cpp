/*
 * Times painting one door face, turned by a fixed angle, into an off-screen image. Both benchmarks
 * share one routine and differ only in the Canvas call, so their times compare directly; clearing
 * the image and making the painter count towards each frame.
 */
#include "cabinet/views/door/LeftDoorFront.h"
#include "draw/Canvas.h"
#include "draw/Rotation3D.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// One door face turned about its hinge at 2x, drawn through the perspective (projected) or as
// vertical strips (turned), the face itself kept: what a frame of a swing costs per door.
namespace {

void turnedFace(benchmark::State& state, bool strips)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    const double angle = double(state.range(0));
    const QSizeF size = LeftDoorFront::size;
    const LeftDoorFront front{Finish::sage};
    const auto still = [&](Canvas& c) { front.paint(c); };
    const QTransform turn = Rotation3D::rotationY(-angle, QPointF(0, size.height() / 2), size, 0.45);
    const double oversample = Rotation3D::maxMagnification(size, 0.45);
    QImage image(400, 1000, QImage::Format_ARGB32_Premultiplied);
    // Lives outside the loop so that what one frame keeps can serve the next; a cache made per
    // frame would start empty each time.
    ImageCache cache;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        // Comes after the scale, so the offset is doubled too: (20, 30) lands at pixel (40, 60).
        painter.translate(20, 30);
        Canvas canvas(painter, Qt::white, &cache);
        if (strips)
            canvas.turned(turn, size, front.cacheKey(), oversample, still);
        else
            canvas.projected(turn, size, front.cacheKey(), oversample, still);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void faceThroughPerspective(benchmark::State& state)
{
    turnedFace(state, false);
}

void faceAsStrips(benchmark::State& state)
{
    turnedFace(state, true);
}

} // namespace

// The arguments are degrees of turn; CPU time covers all the process's threads, and wall time sets
// the iteration count.
BENCHMARK(faceThroughPerspective)->Arg(20)->Arg(60)->Arg(128)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(faceAsStrips)->Arg(20)->Arg(60)->Arg(128)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
