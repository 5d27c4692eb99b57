#include "SideBySide.h"
#include "Measure.h"

#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerWatchdog.h"
#include "platform/files/Inotify.h"
#include "platform/processes/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

// Opening the locker and closing it, each alone, through the disk-image tool against gocryptfs
// and fusermount3 run directly on the same image, by turns in the same run (goal for opening: at
// most 1.2 times as long). Both sides are whole processes. Locking as the user sees it, the whole
// Locker::lock() of an open locker with papers, against fusermount3 alone (goal: at most 1.5 times
// as long). The gocryptfs daemon serving a mount is nobody's waited-for child, so its CPU time is
// on neither side.
using namespace std::chrono_literals;

namespace {

using Measure::Sample;

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

// The tool built with the benchmark.
const DiskImageTool builtTool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};

// gocryptfs and fusermount3 run directly, each as one whole process.
bool mountBare(const QString& bundle, const QString& mountPoint)
{
    return ChildProcess::run({"/usr/bin/gocryptfs", "-q", "--", Measure::native(bundle), Measure::native(mountPoint)}, key.toStdString(), 60s)
        .succeeded();
}

bool unmountBare(const QString& mountPoint)
{
    return ChildProcess::run({"/usr/bin/fusermount3", "-u", "--", Measure::native(mountPoint)}, std::nullopt, 60s).succeeded();
}

class Image {
public:
    Image()
    {
        QDir(folder_.path()).mkpath(QStringLiteral("Locker"));
        QDir(folder_.path()).mkpath(QStringLiteral("Locker.sparsebundle"));
        ok_ = folder_.isValid()
            && ChildProcess::run({"/usr/bin/gocryptfs", "-init", "-q", "--", Measure::native(bundle())}, key.toStdString(), 60s).succeeded();
    }
    ~Image() { Hdiutil::detachNow(builtTool, mountPoint()); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool ok() const { return ok_; }
    QString bundle() const { return folder_.filePath(QStringLiteral("Locker.sparsebundle")); }
    QString mountPoint() const { return folder_.filePath(QStringLiteral("Locker")); }

    Sample attachWithTool() const
    {
        return Measure::here([&] {
            Hdiutil::runSync(builtTool, {"attach", "-stdinpass", "-nobrowse", "-noautoopen", "-noverify", "-owners", "on", "-mountpoint",
                              mountPoint(), bundle()},
                             key);
            return true;
        });
    }
    Sample detachWithTool() const
    {
        return Measure::here([&] {
            Hdiutil::runSync(builtTool, {"detach", "-quiet", mountPoint()});
            return true;
        });
    }
    Sample mountBare() const
    {
        return Measure::here([&] { return ::mountBare(bundle(), mountPoint()); });
    }
    Sample unmountBare() const
    {
        return Measure::here([&] { return ::unmountBare(mountPoint()); });
    }

private:
    QTemporaryDir folder_;
    bool ok_ = false;
};

// Runs the comparison; a failing tool run (it throws) ends the benchmark with its sentence.
void compareLocking(benchmark::State& state, std::optional<double> goal, const SideBySide::Side& tool, const SideBySide::Side& bare)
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
    compareLocking(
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
BENCHMARK(lockerUnlock)->UseManualTime()->Iterations(Measure::scaled(10, 1))->Unit(benchmark::kMillisecond);

void lockerLock(benchmark::State& state)
{
    const Image image;
    if (!image.ok()) {
        state.SkipWithError("n/a: gocryptfs cannot make an image here");
        return;
    }
    compareLocking(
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
BENCHMARK(lockerLock)->UseManualTime()->Iterations(Measure::scaled(10, 1))->Unit(benchmark::kMillisecond);

// Runs the task to its end in a nested event loop; false when it threw.
bool finish(QCoro::Task<>&& task)
{
    QEventLoop loop;
    bool running = true;
    bool ok = true;
    auto driver = [&](QCoro::Task<> inner) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            ok = false;
        }
        running = false;
        loop.quit();
    };
    auto outer = driver(std::move(task));
    if (running)
        loop.exec();
    return ok;
}

// The watchdog's executable: the one built beside the benchmark, or another build named by
// TAVELIN_BENCH_EXECUTABLE (for a figure before a change), as the start-up benchmarks take it.
QString watchdogExecutable()
{
    const QString other = qEnvironmentVariable("TAVELIN_BENCH_EXECUTABLE");
    return other.isEmpty() ? QStringLiteral(TAVELIN_EXECUTABLE) : other;
}

// An application's locker over a real image in a root of its own, with a few papers in it and the
// application's own executable as its watchdog, told that root (it would clean up the user's own
// locker otherwise, were the benchmark to end without closing this one).
class OpenableLocker {
public:
    static constexpr int papers = 20;

    OpenableLocker()
    {
        LockerContext context;
        context.root = root_.path();
        context.tool = builtTool;
        context.watchdog = watchdogExecutable();
        qputenv("TAVELIN_ROOT", QFile::encodeName(root_.path()));
        Paths::makeSupport(context.root);
        ok_ = root_.isValid() && finish(Hdiutil::create(builtTool, LockerPlaces::bundle(context.root), key));
        locker_ = std::make_unique<Locker>(std::move(context));
        if (ok_ && finish(locker_->unlock(key))) {
            for (int i = 0; i < papers; ++i)
                Measure::writeFile(locker_->mountPoint() + QStringLiteral("/paper %1.pdf").arg(i), 4096);
            ok_ = lock().ok();
        } else {
            ok_ = false;
        }
    }
    ~OpenableLocker()
    {
        locker_->lockNow();
        if (givenRoot_.isNull())
            qunsetenv("TAVELIN_ROOT");
        else
            qputenv("TAVELIN_ROOT", givenRoot_);
    }
    OpenableLocker(const OpenableLocker&) = delete;
    OpenableLocker& operator=(const OpenableLocker&) = delete;

    bool ok() const { return ok_; }
    QString bundle() const { return LockerPlaces::bundle(locker_->context().root); }
    QString mountPoint() const { return locker_->mountPoint(); }

    // Opens the locker and waits until it is at rest, as a user finds it: its papers shown and its
    // watchdog started and idle.
    bool open()
    {
        if (!finish(locker_->unlock(key)) || locker_->state() != Locker::State::unlocked)
            return false;
        QElapsedTimer waited;
        waited.start();
        double lastCpu = -1;
        while (waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            const double cpu = watchdogCpu();
            if (locker_->store().files().size() == papers && cpu == lastCpu)
                return true;
            lastCpu = cpu;
            QThread::msleep(50);
        }
        return false;
    }
    // The lock's wall time, and the CPU time of everything it did: the watchdog's from the lock
    // on (a worker thread reaps it, during the lock or after) and the store watch's closing, not what
    // it spent since the opening.
    Sample lock()
    {
        const double watchdogBefore = watchdogCpu();
        Sample sample = Measure::here([&] { return finish(locker_->lock()) && locker_->state() == Locker::State::locked; });
        const Sample reaping = Measure::here([] {
            QThreadPool::globalInstance()->waitForDone();
            Inotify::awaitClosing();
            return true;
        });
        if (sample.ok())
            sample.cpu += reaping.cpu - watchdogBefore;
        return sample;
    }

private:
    // What the running watchdog has used so far; 0 when none runs.
    double watchdogCpu() const { return Measure::processCpu(pid_t(locker_->watchdog()->childPid().value_or(0))); }

    const QByteArray givenRoot_ = qgetenv("TAVELIN_ROOT");
    QTemporaryDir root_;
    std::unique_ptr<Locker> locker_;
    bool ok_ = false;
};

void lockerLockWhole(benchmark::State& state)
{
    OpenableLocker locker;
    if (!locker.ok()) {
        state.SkipWithError("n/a: the locker cannot be made and opened here");
        return;
    }
    compareLocking(
        state, 1.5,
        [&] { return locker.open() ? locker.lock() : Sample{}; },
        [&] {
            if (!mountBare(locker.bundle(), locker.mountPoint()))
                return Sample{};
            return Measure::here([&] { return unmountBare(locker.mountPoint()); });
        });
}
BENCHMARK(lockerLockWhole)->UseManualTime()->Iterations(Measure::scaled(10, 1))->Unit(benchmark::kMillisecond);

} // namespace
