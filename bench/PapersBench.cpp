#include "Measure.h"

#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/shelf/DocsLayer.h"
#include "cabinet/views/shelf/PaperSlips.h"
#include "draw/Animator.h"
#include "draw/Canvas.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualClock.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

// The papers of a full cabinet at 2x as a share of a 60 Hz frame: 35 cards and the tag on the
// shelves with one selected, 10 cards and a tag in the locker, and the two slips. At rest (0) the
// hovered card stays; while hovering (1) the hover moves on every 15 frames, so a card always
// springs and the shelves are drawn card by card.
namespace {

// Kept from one painting to the next, as the panel keeps its images.
ImageCache& papersCache()
{
    static ImageCache cache;
    return cache;
}

QList<ShelfFile> papers(int n, const QString& folder)
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i)
        files.append({QStringLiteral("%1/%2").arg(folder).arg(i), QString::number(i), FileKind(i % 11), {}});
    return files;
}

struct Papers {
    const ShelfLayout shelves = ShelfLayout::shelves(papers(36, QStringLiteral("/p")));
    const ShelfLayout locker = ShelfLayout::locker(papers(12, QStringLiteral("/l")));
    const QList<ShelfFile> fresh = papers(2, QStringLiteral("/f"));

    void paint(QImage& image, const DrawPass& pass, const QString& hovered) const
    {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        Canvas canvas(painter, Qt::white, &papersCache());
        const QString& selected = shelves.cards[6].file.path;
        canvas.moved(ShelfLayout::interiorOrigin, [&](Canvas& c) {
            DocsLayer{pass, QStringLiteral("shelves"), shelves, hovered, selected, 1, {284, 414}}.paint(c);
        });
        canvas.moved(ShelfLayout::lockerOrigin, [&](Canvas& c) {
            DocsLayer{pass, QStringLiteral("locker"), locker, {}, {}, 0.8, {100, 98}}.paint(c);
        });
        PaperSlips{fresh}.paint(canvas);
    }
};

void papersFrame(benchmark::State& state)
{
    if (!Measure::haveGuiApplication()) {
        state.SkipWithError("n/a: painting needs a QGuiApplication");
        return;
    }
    const bool hovering = state.range(0) == 1;
    Prefs prefs;
    const CabinetModel model(prefs, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                             std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}),
                             std::make_shared<ManualModelClock>());
    const auto clock = std::make_shared<ManualClock>();
    Animator animator(clock);
    MotionStore motion(&animator);
    const Papers papers;
    QImage image(560 * 2, 650 * 2, QImage::Format_ARGB32_Premultiplied);
    papersCache().clear();
    int frame = 0;
    const auto paint = [&] {
        const QString& hovered = papers.shelves.cards[hovering ? 10 + frame / 15 % 20 : 20].file.path;
        papers.paint(image, DrawPass{CabinetFrame::of(model), motion, clock->now(), false, false}, hovered);
        clock->advance(1.0 / 60);
        ++frame;
    };
    paint();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        paint();
        benchmark::DoNotOptimize(image.constBits());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        state.counters["frame%"] = elapsed / double(state.iterations()) * 60 * 100;
}

} // namespace

BENCHMARK(papersFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
