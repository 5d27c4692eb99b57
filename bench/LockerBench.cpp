// Opening and closing the locker through the disk-image tool, against gocryptfs and fusermount3
// run directly on the same image in the same run (goal: at most 1.2 times as long).
#include "locker/Hdiutil.h"
#include "platform/ChildProcess.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

// One image for the whole run, made once.
struct Image {
    Image()
    {
        QDir(folder.path()).mkpath(QStringLiteral("Locker"));
        ok = ChildProcess::run({"/usr/bin/gocryptfs", "-init", "-q", "--", bundle().toStdString()}, key.toStdString(), 60s).succeeded();
    }
    QString bundle() const { return folder.filePath(QStringLiteral("Locker.sparsebundle")); }
    QString mountPoint() const { return folder.filePath(QStringLiteral("Locker")); }
    QTemporaryDir folder;
    bool ok = false;
    bool made = QDir().mkpath(folder.filePath(QStringLiteral("Locker.sparsebundle")));
};

Image& image()
{
    static Image shared;
    return shared;
}

void BM_LockerUnlockAndLockThroughTheTool(benchmark::State& state)
{
    const DiskImageTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
    if (!image().ok) {
        state.SkipWithError("n/a: no gocryptfs image");
        return;
    }
    for (auto _ : state) {
        try {
            Hdiutil::runSync(tool, {"attach", "-stdinpass", "-nobrowse", "-noautoopen", "-noverify", "-owners", "on", "-mountpoint",
                                    image().mountPoint(), image().bundle()},
                             key);
            Hdiutil::runSync(tool, {"detach", "-quiet", image().mountPoint()});
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}
BENCHMARK(BM_LockerUnlockAndLockThroughTheTool)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LockerUnlockAndLockWithBareGocryptfs(benchmark::State& state)
{
    if (!image().ok) {
        state.SkipWithError("n/a: no gocryptfs image");
        return;
    }
    const std::string bundle = QFile::encodeName(image().bundle()).toStdString();
    const std::string mountPoint = QFile::encodeName(image().mountPoint()).toStdString();
    for (auto _ : state) {
        const auto mounted = ChildProcess::run({"/usr/bin/gocryptfs", "-q", "--", bundle, mountPoint}, key.toStdString(), 60s);
        const auto unmounted = ChildProcess::run({"/usr/bin/fusermount3", "-u", "--", mountPoint}, std::nullopt, 60s);
        if (!mounted.succeeded() || !unmounted.succeeded()) {
            state.SkipWithError("n/a: gocryptfs did not mount and unmount");
            return;
        }
    }
}
BENCHMARK(BM_LockerUnlockAndLockWithBareGocryptfs)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
