/*
 * Drives AutoLock against a Locker whose disk-image tool only records its runs, and checks when
 * the locker closes and when it must stay open. Closing is set off by a posted system event or by
 * an idle time that has reached the limit at a 15-second check. The beat moves only by hand, so a
 * test sets the idle seconds first and then advances the ticker. Closing may end later in the
 * event loop, hence the waits through closes().
 */
#include "AwaitTask.h"
#include "LockerSandbox.h"
#include "ManualTicker.h"
#include "ScopedEnv.h"
#include "files/Handoff.h"
#include "locker/AutoLock.h"
#include "locker/Locker.h"
#include "platform/session/ManualIdleSource.h"
#include "platform/session/SystemEvents.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Event = SystemEvents::Event;
using State = Locker::State;

// A set-up locker behind the stand-in tool, the system's events with an idle time set by hand,
// a beat moved by hand, and a runtime folder of the test's own for handed-out copies.
class AutoLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto source = std::make_unique<ManualIdleSource>(0.0);
        idle = source.get();
        events.setIdleSource(std::move(source));
    }

    // Each test calls this itself, because one needs the locker open before the AutoLock exists.
    // The limit is passed as a function, so a changed field reaches the next check.
    void makeAutoLock()
    {
        auto beat = std::make_unique<ManualTicker>();
        ticker = beat.get();
        autoLock = std::make_unique<AutoLock>(
            locker, events, [this] { return limit; }, [this] { ++didLock; }, std::move(beat));
    }

    void open()
    {
        awaitTask(locker.unlock());
        ASSERT_EQ(locker.state(), State::unlocked);
    }

    // Runs the event loop until the state is locked, for 5 seconds at most. An already locked
    // locker passes at once, so this alone doesn't prove that a closing took place.
    bool closes() { return QTest::qWaitFor([this] { return locker.state() == State::locked; }, 5000); }

    // A handed-out copy of a paper, as a drag out of the locker leaves it.
    QString handOut()
    {
        QFile paper(runtime.filePath(QStringLiteral("paper.txt")));
        paper.open(QIODevice::WriteOnly);
        paper.write("private");
        paper.close();
        return Handoff::copy(paper.fileName()).value_or(QString());
    }

    // The folder must come before the variable that takes its path. Members are destroyed in
    // reverse, so autoLock goes first, while the locker and events it was given still exist.
    QTemporaryDir runtime;
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    LockerSandbox sandbox{true};
    Locker locker{sandbox.context};
    SystemEvents events;
    ManualIdleSource* idle = nullptr;
    ManualTicker* ticker = nullptr;
    double limit = 300;
    int didLock = 0;
    std::unique_ptr<AutoLock> autoLock;
};

TEST_F(AutoLockTest, EveryWayOfGoingAwayClosesTheOpenLockerAndRemovesTheCopies)
{
    makeAutoLock();
    for (Event event : {Event::displaysAsleep, Event::userSwitchedAway, Event::screenLocked,
                        Event::screenSaverStarted, Event::aboutToSleep}) {
        SCOPED_TRACE(QMetaEnum::fromType<Event>().valueToKey(int(event)));
        didLock = 0;
        open();
        const QString copy = handOut();
        ASSERT_TRUE(QFile::exists(copy));
        // No event loop runs between this and the next two checks, so the callback and the removal
        // of the copy must happen inside post().
        events.post(event);
        EXPECT_EQ(didLock, 1);
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_TRUE(closes());
        EXPECT_FALSE(autoLock->isWatchingIdle());
        EXPECT_FALSE(events.delaysSleep());
    }
}

TEST_F(AutoLockTest, BeforeSleepTheVolumeIsDetachedWithinTheCall)
{
    makeAutoLock();
    open();
    EXPECT_TRUE(events.delaysSleep()) << "the system must wait for the locker while it is open";
    const int runsBefore = sandbox.succeeding.calls().size();
    events.post(Event::aboutToSleep);
    // No event loop ran: the closing happened inside post().
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(events.delaysSleep());
    const QList<FakeTool::Call> calls = sandbox.succeeding.calls();
    ASSERT_GT(calls.size(), runsBefore);
    EXPECT_EQ(calls.last().arguments.value(0), QStringLiteral("detach"));
}

TEST_F(AutoLockTest, GoingAwayWithTheLockerClosedOnlyRemovesTheCopies)
{
    makeAutoLock();
    const QString copy = handOut();
    events.post(Event::screenLocked);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(didLock, 0);
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_TRUE(sandbox.succeeding.calls().isEmpty()) << "the tool was run for a closed locker";
}

TEST_F(AutoLockTest, GoingAwayWhileOpeningClosesOnceTheOpeningIsDone)
{
    makeAutoLock();
    // The task starts on the call and runs to its first suspension, so the state has changed
    // before any event loop turns.
    QCoro::Task<> opening = locker.unlock();
    ASSERT_EQ(locker.state(), State::unlocking);
    events.post(Event::screenLocked);
    EXPECT_EQ(didLock, 1);
    awaitTask(std::move(opening));
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(autoLock->isWatchingIdle());
}

TEST_F(AutoLockTest, IdleChecksEveryFifteenSecondsOnlyWhileOpen)
{
    makeAutoLock();
    EXPECT_FALSE(autoLock->isWatchingIdle());
    open();
    EXPECT_TRUE(autoLock->isWatchingIdle());

    // No input for the whole limit, but the first check comes only 15 seconds after the opening.
    idle->set(limit);
    // An idle time of 300 against a limit of 300 already counts as reached. At 14 seconds no check
    // has come yet; the one at 14 + 1 = 15 closes.
    ticker->advance(14s);
    EXPECT_EQ(locker.state(), State::unlocked);
    ticker->advance(1s);
    EXPECT_EQ(didLock, 1);
    EXPECT_TRUE(closes());
    EXPECT_FALSE(autoLock->isWatchingIdle());

    // Open again: the beat starts over from zero.
    open();
    ticker->advance(14s);
    EXPECT_EQ(locker.state(), State::unlocked);
    ticker->advance(1s);
    EXPECT_TRUE(closes());
}

TEST_F(AutoLockTest, InputPostponesAndANewLimitCountsFromTheNextCheck)
{
    makeAutoLock();
    open();
    idle->set(240); // input four minutes ago
    ticker->advance(15s);
    EXPECT_EQ(locker.state(), State::unlocked);
    idle->set(5); // the user came back
    ticker->advance(15s);
    EXPECT_EQ(locker.state(), State::unlocked);

    // The setting drops to one minute while open: the next check uses it, the beat runs on.
    idle->set(65);
    // 65 idle seconds are below the old limit of 300 but above the new 60, so closing proves that
    // the limit is read afresh.
    limit = 60;
    ticker->advance(15s);
    EXPECT_EQ(didLock, 1);
    EXPECT_TRUE(closes());
}

TEST_F(AutoLockTest, AnIdleTimeNobodyCanTellNeverCloses)
{
    makeAutoLock();
    open();
    idle->set(std::nullopt);
    limit = 0;
    // Five minutes hold 300 / 15 = 20 checks. With a limit of 0 any known idle time would be
    // enough to close.
    ticker->advance(5min);
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_EQ(didLock, 0);
    locker.lockNow();
}

TEST_F(AutoLockTest, ALimitOfZeroClosesAtTheFirstCheck)
{
    makeAutoLock();
    open();
    limit = 0;
    idle->set(0);
    ticker->advance(15s);
    EXPECT_TRUE(closes());
}

TEST_F(AutoLockTest, MadeWhileTheLockerIsOpenItWatchesAtOnce)
{
    // The locker is open before the AutoLock exists, so the AutoLock must look at the present
    // state and not only wait for a change.
    open();
    makeAutoLock();
    EXPECT_TRUE(autoLock->isWatchingIdle());
    EXPECT_TRUE(events.delaysSleep());
    idle->set(limit);
    ticker->advance(15s);
    EXPECT_TRUE(closes());
}

TEST_F(AutoLockTest, GoneItNoLongerHearsTheLocker)
{
    makeAutoLock();
    autoLock.reset();
    // Disconnecting gives false when there was nothing to disconnect. The ticker was handed to the
    // AutoLock, so leave its pointer alone after the reset.
    EXPECT_FALSE(QObject::disconnect(&locker, &Locker::openChanged, nullptr, nullptr)) << "still connected";
    open();
    events.post(Event::screenLocked);
    EXPECT_EQ(locker.state(), State::unlocked);
    locker.lockNow();
}

} // namespace
