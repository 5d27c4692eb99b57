#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QBuffer>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <memory>

// A large picture dragged slowly across the closed cabinet: each pointer move is a drag-move event
// handled on the main thread, and must stay well inside a frame (16 ms) however large the picture.
// A 12-megapixel TIFF, real mime data, real events sent to the panel's content view. Reported per
// move, wall time on the main thread.
namespace {

QByteArray largeTiff()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "tiff");
    return bytes;
}

void dragHover(benchmark::State& state)
{
    Prefs prefs;
    CabinetModel model(prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                       std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}));
    MotionStore motion;
    DesktopContentView view(model, motion, true);
    view.resize(364, 507);
    QMimeData data;
    data.setData(QStringLiteral("image/tiff"), largeTiff());
    if (data.data(QStringLiteral("image/tiff")).isEmpty()) {
        state.SkipWithError("n/a: this Qt writes no TIFF");
        return;
    }
    QDragEnterEvent enter(QPoint(180, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    if (!model.drops().target()) {
        state.SkipWithError("the picture found no place in the cabinet");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Back and forth over the doors, a point at a time.
        const QPoint at(120 + step % 120, 250 + step % 60);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &move);
        benchmark::DoNotOptimize(move.dropAction());
        ++step;
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    if (model.drops().target())
        state.SkipWithError("the hover was not cleared");
}

} // namespace

BENCHMARK(dragHover)->Unit(benchmark::kMicrosecond)->UseRealTime();
