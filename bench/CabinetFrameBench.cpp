#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "draw/Animator.h"
#include "draw/CutPicture.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/CabinetSize.h"
#include "settings/Prefs.h"

#include "draw/ImageCache.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

// One frame of the whole open cabinet at 2x, as the desktop panel paints it: 36 papers on the
// shelves, 8 binders, the locker unlocked with papers, the plant and the lamp; at rest, and while
// the doors turn. Reported per frame in wall time and in CPU time across all threads (Qt spreads
// image drawing over its pool, so wall time alone hides what a machine with fewer cores pays), each
// as a share of a 60 Hz frame and as a ratio to the goal of a quarter of a frame (4.2 ms).
// "scene" is the cabinet scene alone at the same scale; "panelCut" the whole view as the panel
// paints it where nothing blends translucent windows: drawn into a picture, cut to its solid pixels
// and copied onto the window.
namespace {

// Kept from one painting to the next, as the panel keeps its images.
ImageCache& frameBenchCache()
{
    static ImageCache cache;
    return cache;
}

constexpr double frameSeconds = 1.0 / 60;
constexpr double goalSeconds = 0.0042;

QList<ShelfFile> mixedPapers(const QString& folder, int n)
{
    QList<ShelfFile> files;
    const FileKind kinds[] = {FileKind::pdf, FileKind::text, FileKind::image, FileKind::spreadsheet, FileKind::link, FileKind::folder};
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("paper %1.pdf").arg(i, 2, 10, QLatin1Char('0'));
        files.append({folder + u'/' + name, name, kinds[i % 6], QDateTime::fromSecsSinceEpoch(1000 + i)});
    }
    return files;
}

QList<Binder> mixedBinders(int n)
{
    QList<Binder> list;
    for (int i = 0; i < n; ++i) {
        const QString path = QStringLiteral("/papers/Binder %1").arg(i);
        list.append({path, QStringLiteral("Binder %1").arg(i), i, {}, mixedPapers(path, 3)});
    }
    return list;
}

struct OpenCabinet {
    OpenCabinet()
    {
        auto shelf = std::make_unique<ShelfStore>(mixedPapers(QStringLiteral("/papers"), 36), mixedBinders(8));
        auto locker = std::make_unique<Locker>(Locker::State::unlocked, mixedPapers(QStringLiteral("/locker"), 10));
        model = std::make_unique<CabinetModel>(prefs, std::move(shelf), std::move(locker), clock);
        model->setReduceMotion([] { return false; });
        model->doors().setState(DoorState::open);
    }

    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(1000);
    Animator animator{clock};
    MotionStore motion{&animator};
    std::unique_ptr<CabinetModel> model;
};

double processCpu()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Paints one frame at device pixel ratio 2; `size` in points.
void paintFrame(QImage& image, const std::function<void(Canvas&)>& paint)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Canvas canvas(painter, Qt::white, &frameBenchCache());
    paint(canvas);
}

enum class Frame { scene, wholeView, panelCut };

void cabinetFrames(benchmark::State& state, bool turning, Frame kind)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    OpenCabinet cabinet;
    const double s = scale(cabinet.prefs.size());
    // Each frame draws the model as it stands then.
    const auto root = [&] { return DesktopRootView{CabinetFrame::of(*cabinet.model), cabinet.motion, false}; };
    // The panel's size: 560 s x (650 s + 84) points, whichever the root view says once it draws.
    const QSizeF points = root().size().isEmpty() ? QSizeF(560 * s, 650 * s + 84) : root().size();
    QImage image(qCeil(points.width() * 2), qCeil(points.height() * 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    CutPicture cut;
    const auto paint = [&](Canvas& canvas) {
        if (kind == Frame::panelCut) {
            const QList<QRect> region = cut.paint(image.size(), 2, [&](Canvas& c) { root().paint(c); });
            benchmark::DoNotOptimize(region.size());
            canvas.painter().setCompositionMode(QPainter::CompositionMode_Source);
            canvas.painter().drawImage(QPointF(0, 0), cut.picture());
            return;
        }
        if (kind == Frame::wholeView) {
            root().paint(canvas);
            return;
        }
        const DrawPass pass{CabinetFrame::of(*cabinet.model), cabinet.motion, cabinet.clock->now(), false, false};
        canvas.moved({0, 84}, [&](Canvas& c) { c.scaled(s, s, {0, 0}, [&](Canvas& scene) { CabinetScene{pass}.paint(scene); }); });
    };
    // Settle everything first: the first frames paint what is kept.
    paintFrame(image, paint);
    cabinet.clock->advance(5);
    paintFrame(image, paint);
    int frame = 0;
    const double cpu = processCpu();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (turning) {
            // The doors swing back and forth between open and ajar, never at rest.
            if (frame % 30 == 0)
                cabinet.model->doors().setState(frame % 60 == 0 ? DoorState::peek : DoorState::open);
            cabinet.clock->advance(frameSeconds);
        }
        ++frame;
        paintFrame(image, paint);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    const double used = (processCpu() - cpu) / double(state.iterations());
    state.counters["wall%frame"] = wall / frameSeconds * 100;
    state.counters["cpu%frame"] = used / frameSeconds * 100;
    state.counters["wall/goal"] = wall / goalSeconds;
    state.counters["cpu/goal"] = used / goalSeconds;
}

void cabinetFrameAtRest(benchmark::State& state)
{
    cabinetFrames(state, false, Frame::wholeView);
}

void cabinetFrameTurning(benchmark::State& state)
{
    cabinetFrames(state, true, Frame::wholeView);
}

void sceneFrameAtRest(benchmark::State& state)
{
    cabinetFrames(state, false, Frame::scene);
}

void sceneFrameTurning(benchmark::State& state)
{
    cabinetFrames(state, true, Frame::scene);
}

void panelCutFrameAtRest(benchmark::State& state)
{
    cabinetFrames(state, false, Frame::panelCut);
}

void panelCutFrameTurning(benchmark::State& state)
{
    cabinetFrames(state, true, Frame::panelCut);
}

} // namespace

BENCHMARK(cabinetFrameAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(cabinetFrameTurning)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(sceneFrameAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(sceneFrameTurning)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(panelCutFrameAtRest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(panelCutFrameTurning)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
