/*
 * Checks that ShutdownWatcher announces logind's PrepareForShutdown, and that it holds a delay
 * inhibitor when asked and drops it on release() or when the request is withdrawn. Both tests put
 * a mocked logind on the private bus before building the watcher, and compare the watcher's own
 * view with the inhibitors logind lists.
 */
#include "DbusMock.h"
#include "FakeLogind.h"
#include "WatcherOnPrivateBus.h"

#include "platform/session/ShutdownWatcher.h"


#include <gtest/gtest.h>

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
using FakeLogind::managerInterface;
using FakeLogind::managerPath;

// logind faked by python-dbusmock on a private bus standing in for the system bus.
class ShutdownWatcherTest : public WatcherOnPrivateBus {
protected:
    std::unique_ptr<DbusMock> startLogind()
    {
        // The template alone is enough: shutdown is announced by the manager, so no session is
        // added.
        auto mock = std::make_unique<DbusMock>(
            testSide, bus.address(), logindService, managerPath, QStringList{QStringLiteral("--template"), QStringLiteral("logind")});
        EXPECT_TRUE(mock->ready());
        return mock;
    }

};

// Compared with the complete list, so a second inhibitor or one of another kind fails the test.
const QStringList ourShutdownDelay{QStringLiteral("shutdown Tavelin delay")};

TEST_F(ShutdownWatcherTest, TheShutdownIsAnnouncedWhileTheDelayIsHeldAndGoesOnOnceReleased)
{
    auto logind = startLogind();
    ShutdownWatcher watcher(watcherSide);
    int announced = 0;
    bool heldWhenAnnounced = false;
    QObject::connect(&watcher, &ShutdownWatcher::shutdownStarting, [&] {
        ++announced;
        // Read inside the handler, as this is the moment when the shutdown must still be held
        // back.
        heldWhenAnnounced = watcher.holdsInhibitor();
    });
    EXPECT_TRUE(FakeLogind::inhibitors(*logind).isEmpty()) << "no delay unless asked";

    watcher.setDelaysShutdown(true); // the locker opened
    ASSERT_TRUE(waitFor([&] { return watcher.holdsInhibitor(); }));
    EXPECT_EQ(FakeLogind::inhibitors(*logind), ourShutdownDelay);

    logind->emitSignal(managerInterface, QStringLiteral("PrepareForShutdown"), QStringLiteral("b"), {true});
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    EXPECT_TRUE(heldWhenAnnounced) << "the system waits while the quit closes the locker";

    // Stands for the end of the closing work. The watcher gives the delay up within the call,
    // while logind learns of it a little later, hence the wait on its list.
    watcher.release();
    EXPECT_FALSE(watcher.holdsInhibitor());
    EXPECT_TRUE(waitFor([&] { return FakeLogind::inhibitors(*logind).isEmpty(); }));
}

TEST_F(ShutdownWatcherTest, NoDelayWhileTheLockerIsClosedAndOnlyLogindCanAnnounce)
{
    auto logind = startLogind();
    ShutdownWatcher watcher(watcherSide);
    int announced = 0;
    QObject::connect(&watcher, &ShutdownWatcher::shutdownStarting, [&] { ++announced; });
    // Taken first and then withdrawn, so that the check below shows a real release and not a delay
    // that had yet to be granted.
    watcher.setDelaysShutdown(true);
    ASSERT_TRUE(waitFor([&] { return watcher.holdsInhibitor(); }));
    watcher.setDelaysShutdown(false); // the locker closed
    EXPECT_FALSE(watcher.holdsInhibitor());

    QDBusMessage forged = QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("PrepareForShutdown"));
    forged << true;
    ASSERT_TRUE(testSide.send(forged));
    FakeLogind::inhibitors(*logind); // the bus has passed the forged signal on before this returns
    // No delay is held by now, and the announcement has to come all the same.
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForShutdown"), QStringLiteral("b"), {true});
    // Waits for any announcement and leaves the exact count to the check after the pause, where a
    // late second one would make it 2.
    ASSERT_TRUE(waitFor([&] { return announced > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(announced, 1) << "a signal from anyone but logind is not heard";
}

} // namespace
