#include "SideBySide.h"
#include "Timing.h"

#include "locker/Hdiutil.h"
#include "platform/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Opening the locker and closing it, each alone, through the disk-image tool against gocryptfs
// and fusermount3 run directly on the same image, by turns in the same run (goal for opening: at
// most 1.2 times as long). Both sides are whole processes. The gocryptfs daemon serving a mount
// is nobody's waited-for child, so its CPU time is on neither side.
using namespace std::chrono_literals;

namespace {

using Timing::Sample;

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

// The tool built with the benchmark.
const DiskImageTool builtTool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};

class Image {
public:
    Image()
    {
        QDir(folder_.path()).mkpath(QStringLiteral("Locker"));
        QDir(folder_.path()).mkpath(QStringLiteral("Locker.sparsebundle"));
        ok_ = folder_.isValid()
            && ChildProcess::run({"/usr/bin/gocryptfs", "-init", "-q", "--", bundleFile()}, key.toStdString(), 60s).succeeded();
    }
    ~Image() { Hdiutil::detachNow(builtTool, mountPoint()); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool ok() const { return ok_; }
    QString bundle() const { return folder_.filePath(QStringLiteral("Locker.sparsebundle")); }
    QString mountPoint() const { return folder_.filePath(QStringLiteral("Locker")); }

    Sample attachWithTool() const
    {
        return Timing::here([&] {
            Hdiutil::runSync(builtTool, {"attach", "-stdinpass", "-nobrowse", "-noautoopen", "-noverify", "-owners", "on", "-mountpoint",
                              mountPoint(), bundle()},
                             key);
            return true;
        });
    }
    Sample detachWithTool() const
    {
        return Timing::here([&] {
            Hdiutil::runSync(builtTool, {"detach", "-quiet", mountPoint()});
            return true;
        });
    }
    Sample mountBare() const
    {
        return Timing::here([&] {
            return ChildProcess::run({"/usr/bin/gocryptfs", "-q", "--", bundleFile(), mountPointFile()}, key.toStdString(), 60s)
                .succeeded();
        });
    }
    Sample unmountBare() const
    {
        return Timing::here([&] {
            return ChildProcess::run({"/usr/bin/fusermount3", "-u", "--", mountPointFile()}, std::nullopt, 60s).succeeded();
        });
    }

private:
    std::string bundleFile() const { return Timing::native(bundle()); }
    std::string mountPointFile() const { return Timing::native(mountPoint()); }

    QTemporaryDir folder_;
    bool ok_ = false;
};

// Runs the comparison; a failing tool run (it throws) ends the benchmark with its sentence.
void compare(benchmark::State& state, std::optional<double> goal, const SideBySide::Side& tool, const SideBySide::Side& bare)
{
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
        state.SkipWithError("n/a: no FUSE here");
        return;
    }
    try {
        SideBySide("ours", "gocryptfs", goal).run(state, tool, bare);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void lockerUnlock(benchmark::State& state)
{
    const Image image;
    if (!image.ok()) {
        state.SkipWithError("n/a: gocryptfs cannot make an image here");
        return;
    }
    compare(
        state, 1.2,
        [&] {
            const Sample sample = image.attachWithTool();
            image.detachWithTool();
            return sample;
        },
        [&] {
            const Sample sample = image.mountBare();
            image.unmountBare();
            return sample;
        });
}
BENCHMARK(lockerUnlock)->UseManualTime()->Iterations(Timing::scaled(10, 1))->Unit(benchmark::kMillisecond);

void lockerLock(benchmark::State& state)
{
    const Image image;
    if (!image.ok()) {
        state.SkipWithError("n/a: gocryptfs cannot make an image here");
        return;
    }
    compare(
        state, std::nullopt,
        [&] {
            image.attachWithTool();
            return image.detachWithTool();
        },
        [&] {
            image.mountBare();
            return image.unmountBare();
        });
}
BENCHMARK(lockerLock)->UseManualTime()->Iterations(Timing::scaled(10, 1))->Unit(benchmark::kMillisecond);

} // namespace
