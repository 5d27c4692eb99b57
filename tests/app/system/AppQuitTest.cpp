/*
 * Checks that the locker's disk image does not stay mounted when the application ends by a quit, a
 * signal or a system shutdown, and also covers a leftover mount at start and the idle lock. SetUp
 * creates a real locker, each test starts a delegate over it, and most open it first. The
 * fixture's terminated counter and terminatedCheck callback show whether the image was still
 * mounted at the moment of termination. Limits and idle checks run on a clock moved by hand, while
 * the disk image tool's processes take real time, so tests advance the one and turn the event loop
 * for the other.
 */
#include "AppFixture.h"

#include "SampleKey.h"

#include "locker/AutoLock.h"
#include "locker/AwaitTask.h"
#include "locker/FakeTool.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "platform/processes/ProcessTable.h"
#include "platform/session/ManualIdleSource.h"
#include "platform/session/ShutdownWatcher.h"

#include "platform/system/DbusMock.h"
#include "platform/system/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

using State = Locker::State;

// The delegate over a real locker that is set up, locked, with its key saved.
class AppQuitTest : public AppFixture {
protected:
    AppQuitTest()
        : AppFixture(QStringLiteral(TAVELIN_HDIUTIL_TOOL))
    {
    }

    void SetUp() override
    {
        // This locker lives only for SetUp, so the delegate of each test has to find the bundle on
        // disk by itself. If the assertion fails, the test body is skipped.
        Locker maker(context());
        awaitTask(maker.create(sampleKey));
        ASSERT_EQ(maker.state(), State::locked);
    }

    void TearDown() override
    {
        // The real tools come back first, because a test may have left a hanging one in place and
        // the detach would then go to that. It runs after every test, whether or not something is
        // still mounted.
        useTool(QStringLiteral(TAVELIN_HDIUTIL_TOOL));
        useUnmounter(QStringLiteral("/usr/bin/fusermount3"));
        Hdiutil::detachNow(context().tool, LockerPlaces::mountPoint(root.path()));
    }

    // Asks about the mount by the root path and not through a Locker, so it can contradict the
    // state a locker reports.
    bool mounted() const { return LockerPlaces::isMounted(root.path()); }

    // Turns the event loop until the quit has terminated, at most the given real time.
    bool awaitTermination(int milliseconds = 60000)
    {
        // The counter sends no signal, so a timer looks at it every 10 ms. The loop also ends at
        // the time limit, and the return value tells the two apart. A quit that has already
        // terminated skips the loop.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (terminated > 0)
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        if (terminated == 0)
            loop.exec();
        return terminated > 0;
    }

    void open(AppDelegate& delegate)
    {
        // Expects a started delegate. A failed assertion here leaves only this helper, not the
        // test that called it.
        awaitTask(delegate.model()->locker().unlock());
        ASSERT_EQ(delegate.model()->locker().state(), State::unlocked);
        ASSERT_TRUE(mounted());
    }
};

TEST_F(AppQuitTest, StartUpDetachesALockerThatACrashLeftAttached)
{
    QDir().mkpath(LockerPlaces::mountPoint(root.path()));
    // Attached through the tool directly, with no Locker knowing of it, which is the state a
    // crashed run leaves. The mount point has to exist beforehand.
    awaitTask(Hdiutil::attach(context().tool, LockerPlaces::bundle(root.path()), LockerPlaces::mountPoint(root.path()), sampleKey));
    ASSERT_TRUE(mounted());
    AppDelegate delegate(setup());
    delegate.start();
    // Checked without turning the event loop, so the detach must be complete when start() returns.
    EXPECT_FALSE(mounted());
    EXPECT_EQ(delegate.model()->locker().state(), State::locked);
}

TEST_F(AppQuitTest, AQuitWithTheLockerOpenWaitsUntilItIsClosed)
{
    AppDelegate delegate(setup());
    delegate.start();
    open(delegate);
    // Starts as true so that the test also fails if the check at termination never runs.
    bool mountedAtTermination = true;
    terminatedCheck = [&] { mountedAtTermination = mounted(); };
    delegate.requestQuit();
    EXPECT_EQ(terminated, 0) << "the quit waits for the lock";
    ASSERT_TRUE(awaitTermination());
    EXPECT_FALSE(mountedAtTermination);
    EXPECT_EQ(delegate.model()->locker().state(), State::locked);
}

// The application's own auto-lock: the setting counts minutes, the idle source seconds.
TEST_F(AppQuitTest, TheIdleLimitOfTheSettingIsInMinutes)
{
    // Five minutes are 300 seconds. Were the setting read as seconds, the first round below, with
    // 60 seconds idle, would already lock.
    prefs.setLockerIdleMinutes(5);
    AppDelegate::Setup withClock = setup();
    withClock.idleClock = clock;
    AppDelegate delegate(withClock);
    delegate.start();
    auto idle = std::make_unique<ManualIdleSource>(60.0);
    // Ownership moves to the system events; the reference is kept so that the test can go on
    // changing the idle time.
    ManualIdleSource& source = *idle;
    delegate.systemEvents().setIdleSource(std::move(idle));
    open(delegate);
    Locker& locker = delegate.model()->locker();

    for (const double seconds : {60.0, 299.0}) {
        source.set(seconds);
        // One whole check interval makes the auto-lock look at the source once, and the events
        // processed next let a wrongly begun lock show in the state.
        clock->advance(double(AutoLock::checkInterval.count()));
        QCoreApplication::processEvents();
        EXPECT_EQ(locker.state(), State::unlocked) << seconds << " s idle is under five minutes";
    }
    source.set(300.0);
    clock->advance(double(AutoLock::checkInterval.count()));
    // The clock only triggers the lock. Closing runs the real tool, so this waits in real time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return locker.state() == State::locked; }, 30000));
    EXPECT_FALSE(mounted());
}

TEST_F(AppQuitTest, AQuitWhileTheLockerIsOpeningWaitsForTheOpeningAndLeavesNothingMounted)
{
    AppDelegate delegate(setup());
    delegate.start();
    Locker& locker = delegate.model()->locker();
    // The coroutine runs up to its first wait when called, so the state is already unlocking on
    // the next line. The task is kept and not awaited, which lets the quit arrive in the middle of
    // the opening.
    QCoro::Task<> opening = locker.unlock();
    ASSERT_EQ(locker.state(), State::unlocking);
    bool mountedAtTermination = true;
    terminatedCheck = [&] { mountedAtTermination = mounted(); };
    delegate.requestQuit();
    ASSERT_TRUE(awaitTermination());
    EXPECT_FALSE(mountedAtTermination);
    // Asked again after termination, in case the opening attached the image late.
    EXPECT_FALSE(mounted());
}

// The hanging stand-ins of the tool that this process started, ended so the test can finish.
void endHangingRuns()
{
    // The whole argument list must match, so other sleeps on the machine are left out.
    const auto runs = ProcessTable::matching([](const QStringList& arguments) {
        return arguments == QStringList{QStringLiteral("sleep"), QStringLiteral("600")};
    });
    for (const pid_t run : runs) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(run));
        // Field 3 of the stat line is the parent: "812 (sleep) S 640 ..." gives 640. Only children
        // of this process are killed, so a test running beside this one keeps its own. A process
        // that has ended meanwhile cannot be opened and is passed over.
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().split(' ').value(3).toInt() == ::getpid())
            ::kill(run, SIGKILL);
    }
}

TEST_F(AppQuitTest, AHungUnmountHoldsTheQuitOnlyUntilTheLimitAndTheImmediateLockHasItsOwnDeadline)
{
    AppDelegate delegate(setup());
    delegate.start();
    open(delegate);
    FakeTool::Behaviour hangs;
    hangs.hang = true;
    FakeTool hanging(hangs);
    // Swapped only after the locker was opened with the real tool; from here on both the detach
    // and the unmount hang.
    useTool(hanging.path());
    useUnmounter(hanging.path());

    delegate.requestQuit();
    EXPECT_EQ(delegate.model()->locker().state(), State::locking);
    // The limit is 30 seconds: at 29.9 the quit still waits, and the next 0.1 reaches it.
    clock->advance(29.9);
    EXPECT_EQ(terminated, 0);
    // At the limit the immediate lock runs its two detaches, each ended by its own deadline
    // instead of the tool's standard 45 seconds.
    clock->advance(0.1);
    // No event loop turns between the advance and this line, so the immediate lock and the
    // termination both happen inside the advance.
    EXPECT_EQ(terminated, 1);
    bool forced = false;
    for (const FakeTool::Call& call : hanging.calls())
        forced = forced || call.arguments.endsWith(QStringLiteral("-force"));
    EXPECT_TRUE(forced) << "the immediate lock got as far as its forced detach";

    // The closing that timed out still runs: with the real tool back it ends, locked, before the
    // locker goes.
    useTool(QStringLiteral(TAVELIN_HDIUTIL_TOOL));
    useUnmounter(QStringLiteral("/usr/bin/fusermount3"));
    endHangingRuns();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (delegate.model()->locker().state() == State::locked)
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop above ends when the locker is locked or after 60 seconds, so the mount itself
    // decides the result.
    EXPECT_FALSE(mounted());
}

TEST_F(AppQuitTest, TerminateSignalWithTheLockerOpenClosesItBeforeTheLoopEnds)
{
    AppDelegate::Setup withSignals = setup();
    // Has to be set before the delegate takes the setup. A SIGTERM that nothing handles would end
    // the test process itself.
    withSignals.watchSystem = true;
    AppDelegate delegate(std::move(withSignals));
    delegate.start();
    open(delegate);
    bool mountedAtTermination = true;
    terminatedCheck = [&] { mountedAtTermination = mounted(); };
    ::raise(SIGTERM);
    ASSERT_TRUE(awaitTermination());
    EXPECT_FALSE(mountedAtTermination);
    // Shows that the signal went through the delegate's own quit.
    EXPECT_TRUE(delegate.isQuitting());
}

TEST_F(AppQuitTest, ASystemShutdownWaitsWhileTheLockerClosesThenGoesOn)
{
    PrivateBus bus; // stands in for the system bus, logind faked on it
    QDBusConnection testSide = bus.connect();
    const QString managerPath = QStringLiteral("/org/freedesktop/login1");
    DbusMock logind(testSide, bus.address(), QStringLiteral("org.freedesktop.login1"), managerPath,
                    {QStringLiteral("--template"), QStringLiteral("logind")});
    ASSERT_TRUE(logind.ready());

    AppDelegate::Setup watching = setup();
    watching.watchSystem = true;
    // Points the delegate at the private bus, so the machine's real logind is not involved.
    watching.systemBusAddress = bus.address();
    AppDelegate delegate(std::move(watching));
    delegate.start();
    ShutdownWatcher* shutdown = delegate.shutdownWatcher();
    ASSERT_NE(shutdown, nullptr);
    EXPECT_FALSE(shutdown->holdsInhibitor()) << "nothing to wait for while the locker is closed";
    open(delegate);
    // The inhibitor is asked for over the bus and arrives some time after the locker has opened,
    // so the signal must not be sent before it is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shutdown->holdsInhibitor(); }, 10000));

    bool mountedAtTermination = true;
    // Expected to stay false, so it cannot prove that the check ran; mountedAtTermination, which
    // starts as true, does that.
    bool heldAtTermination = false;
    terminatedCheck = [&] {
        mountedAtTermination = mounted();
        heldAtTermination = shutdown->holdsInhibitor();
    };
    // The argument true announces that a shutdown is about to begin; logind sends false when it is
    // over.
    logind.emitSignal(QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"),
                      QStringLiteral("b"), {true});
    ASSERT_TRUE(awaitTermination());
    EXPECT_FALSE(mountedAtTermination);
    EXPECT_FALSE(heldAtTermination) << "the shutdown goes on once the locker is closed";
    // Qt keeps a named connection for the whole process and hands it out again under the same
    // name, so it is dropped here before the private bus goes away.
    QDBusConnection::disconnectFromBus(QStringLiteral("tavelin-shutdown"));
}

} // namespace
