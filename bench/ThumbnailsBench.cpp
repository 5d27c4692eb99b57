#include "Measure.h"

#include "browser/Thumbnails.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

// The thumbnails of a folder of papers as the browser asks for them: every paper's load() at once,
// then the pictures arriving on the main thread. What matters to the window is the main thread:
// the cost of the load() calls and the longest stretch during which it could not draw a frame
// (the goal is no frame over 16 ms while thumbnails load).
namespace {

// A folder of papers: one picture of 1600 x 1200 pixels in every five, text files for the rest.
class PaperFolder {
public:
    explicit PaperFolder(int count)
    {
        QImage picture(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), qRgb(y % 256, 90, 160));
        for (int i = 0; i < count; ++i) {
            const bool isPicture = i % 5 == 0;
            const QString path = dir_.path() + (isPicture ? QStringLiteral("/scan %1.jpg") : QStringLiteral("/note %1.txt")).arg(i);
            if (isPicture)
                picture.save(path, "JPEG", 80);
            else
                Measure::writeFile(path, 400);
            paths_.append(path);
        }
    }

    const QStringList& paths() const { return paths_; }

private:
    QTemporaryDir dir_;
    QStringList paths_;
};

void thumbnailsOfAFolder(benchmark::State& state)
{
    const PaperFolder folder(Measure::scaled(1000, 50));
    double loadCalls = 0;
    double longestStall = 0;
    for (auto _ : state) {
        Thumbnails thumbnails;
        int arrived = 0;
        QEventLoop loop;
        QObject::connect(&thumbnails, &Thumbnails::pictureChanged, &loop, [&] {
            if (++arrived == folder.paths().size())
                loop.quit();
        });
        // A timer that fires whenever the main thread is free: the gaps between its ticks are the
        // stretches in which no frame could have been drawn.
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });

        QElapsedTimer wall;
        wall.start();
        const double cpu = Measure::threadCpu();
        for (const QString& path : folder.paths())
            thumbnails.load(path);
        loadCalls = (Measure::threadCpu() - cpu) * 1e3;
        sinceTick.start();
        ticker.start();
        loop.exec();
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["papers"] = double(folder.paths().size());
    state.counters["load_calls_ms"] = loadCalls;
    state.counters["longest_stall_ms"] = longestStall;
}

} // namespace

BENCHMARK(thumbnailsOfAFolder)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);
