/*
 * Drives real encrypted lockers through the set-up window, the recovery window and the auto-lock,
 * then checks the volume, the locker's state and the saved key. The fixture's context gives each
 * locker its own root and an in-memory key store. A test clicks or types in a view, the flow
 * behind it starts the work on the locker, and the test runs the event loop until the flow moves
 * on. Results are read from the flow, the locker and the store, not only from what the window
 * shows.
 */
#include "AwaitTask.h"
#include "ManualTicker.h"
#include "MemorySecretStore.h"
#include "RealLockerTest.h"
#include "SampleKey.h"
#include "ScopedEnv.h"
#include "WindowProbe.h"
#include "locker/AutoLock.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSetupFlow.h"
#include "locker/LockerSetupView.h"
#include "locker/RecoveryEntryFlow.h"
#include "locker/RecoveryEntryView.h"
#include "locker/RecoveryKey.h"
#include "platform/session/ManualIdleSource.h"
#include "platform/session/SystemEvents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using State = Locker::State;

// Real lockers driven through their windows and the auto-lock.
class LockerWindowsTest : public RealLockerTest {
protected:
    // A missing or disabled button gives false instead of a click without effect, so ASSERT_TRUE
    // around it stops the test at the step where the window went wrong.
    static bool click(const QWidget& window, const QString& title)
    {
        QPushButton* button = WindowProbe::button(window, title);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
};

TEST_F(LockerWindowsTest, TheSetUpWindowMakesALockerThatOpensWithTheKeyItShowed)
{
    Locker locker(context);
    LockerSetupFlow flow(locker);
    // Every call of the callback is kept, so comparing with a list of one true also catches a
    // window that reports its end twice.
    QList<bool> finishes;
    LockerSetupView view(flow, [&](bool done) { finishes.append(done); });
    view.show();
    ASSERT_TRUE(click(view, QStringLiteral("Continue")));
    ASSERT_TRUE(click(view, QStringLiteral("I've Saved It")));
    // The confirmation is typed from the key the flow holds, and only its last group is needed to
    // go on.
    QTest::keyClicks(WindowProbe::field(view), RecoveryKey::groups(flow.key()).last());
    ASSERT_TRUE(click(view, QStringLiteral("Create Locker")));
    // The wait ends when the flow leaves Creating, not when it reaches Done, so a failed creation
    // shows at the next assertion at once instead of after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !std::holds_alternative<LockerSetupFlow::Creating>(flow.step()); }, 30000));
    ASSERT_TRUE(std::holds_alternative<LockerSetupFlow::Done>(flow.step()));
    ASSERT_TRUE(click(view, QStringLiteral("Done")));
    EXPECT_EQ(finishes, QList<bool>{true});

    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());
    EXPECT_EQ(store->items.value(item()), flow.key());
    // The key shown is the image's password: it opens the locker without the saved copy.
    store->items.clear();
    awaitTask(locker.unlock(flow.key()));
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_TRUE(locker.mountIsPrivate());
    awaitTask(locker.lock());
}

TEST_F(LockerWindowsTest, TheRecoveryWindowRefusesAWrongKeyAndOpensWithTheRightOne)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    store->items.clear(); // as on another computer: no saved key
    RecoveryEntryFlow flow(locker);
    QList<bool> finishes;
    RecoveryEntryView view(flow, LockerKey::NeedsRecoveryKey::sentence(LockerKey::NeedsRecoveryKey::Why::noKey),
                           [&](bool unlocked) { finishes.append(unlocked); });
    view.show();

    QLineEdit* field = WindowProbe::field(view);
    // This wrong key is written in six groups of five like the right one below, so the refusal
    // tested is that of the image and not of a malformed entry.
    QTest::keyClicks(field, QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    ASSERT_TRUE(click(view, QStringLiteral("Open Locker")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow.working(); }, 30000));
    EXPECT_TRUE(WindowProbe::label(
        view, QStringLiteral("That recovery key doesn't open this locker. Check it against where you saved it.")));
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_FALSE(locker.isMounted());
    EXPECT_TRUE(store->items.isEmpty()) << "a wrong key is never saved";

    // Typing replaces the selected text; without this the right key would be added to the refused
    // one.
    field->selectAll();
    // Lower case and spaces must be accepted, and the store check below requires the key to be
    // saved in the form of sampleKey, not as typed here.
    QTest::keyClicks(field, QStringLiteral("abcde fghjk lmnpq rstuv wxyz2 34567"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow.working(); }, 30000));
    EXPECT_EQ(finishes, QList<bool>{true});
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_TRUE(locker.isMounted());
    EXPECT_EQ(store->items.value(item()), sampleKey) << "the key that opened the image is saved again";
    awaitTask(locker.lock());
}

TEST_F(LockerWindowsTest, TheAutoLockDetachesARealVolumeBeforeSleepAndOnIdle)
{
    QTemporaryDir runtime; // the handed-out copies it removes are this test's own
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    SystemEvents events;
    auto source = std::make_unique<ManualIdleSource>(0.0);
    // The plain pointer is taken before the move because the source then belongs to events; the
    // ticker is handled the same way for autoLock. Both pointers are valid only while their new
    // owners live.
    ManualIdleSource* idle = source.get();
    events.setIdleSource(std::move(source));
    auto beat = std::make_unique<ManualTicker>();
    ManualTicker* ticker = beat.get();
    int didLock = 0;
    AutoLock autoLock(locker, events, [] { return 60.0; }, [&] { ++didLock; }, std::move(beat));

    awaitTask(locker.unlock());
    ASSERT_TRUE(locker.isMounted());
    EXPECT_TRUE(events.delaysSleep());
    // No event loop runs between this call and the checks, so the volume has to be detached before
    // post() returns.
    events.post(SystemEvents::Event::aboutToSleep);
    EXPECT_FALSE(locker.isMounted()) << "detached before the system may sleep";
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(events.delaysSleep());

    awaitTask(locker.unlock());
    // 61 idle seconds are just over the limit of 60, and the lock follows only once the ticker
    // makes the auto-lock look. Unlike the lock before sleep, this one may finish later, hence the
    // wait.
    idle->set(61);
    ticker->advance(15s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return locker.state() == State::locked; }, 30000));
    EXPECT_FALSE(locker.isMounted());
    EXPECT_FALSE(autoLock.isWatchingIdle());
    // One call for the lock before sleep and one for the idle lock.
    EXPECT_EQ(didLock, 2);
}

} // namespace
