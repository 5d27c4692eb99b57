#include "DbusMock.h"
#include "WatcherOnPrivateBus.h"

#include "platform/ShutdownWatcher.h"

#include <QDBusArgument>

#include <gtest/gtest.h>

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// logind faked by python-dbusmock on a private bus standing in for the system bus.
class ShutdownWatcherTest : public WatcherOnPrivateBus {
protected:
    std::unique_ptr<DbusMock> startLogind()
    {
        auto mock = std::make_unique<DbusMock>(
            testSide, bus.address(), login1, managerPath, QStringList{QStringLiteral("--template"), QStringLiteral("logind")});
        EXPECT_TRUE(mock->ready());
        return mock;
    }

    // The inhibitors logind holds, as "what who mode".
    static QStringList inhibitors(DbusMock& logind)
    {
        const QDBusMessage reply = logind.call(managerPath, managerInterface, QStringLiteral("ListInhibitors"));
        QStringList result;
        if (reply.arguments().isEmpty())
            return {QStringLiteral("no answer")};
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            result << what + ' ' + who + ' ' + mode;
        }
        list.endArray();
        return result;
    }
};

const QStringList ourDelay{QStringLiteral("shutdown Tavelin delay")};

TEST_F(ShutdownWatcherTest, TheShutdownIsAnnouncedWhileTheDelayIsHeldAndGoesOnOnceReleased)
{
    auto logind = startLogind();
    ShutdownWatcher watcher(watcherSide);
    int announced = 0;
    bool heldWhenAnnounced = false;
    QObject::connect(&watcher, &ShutdownWatcher::shutdownStarting, [&] {
        ++announced;
        heldWhenAnnounced = watcher.holdsInhibitor();
    });
    EXPECT_TRUE(inhibitors(*logind).isEmpty()) << "no delay unless asked";

    watcher.setDelaysShutdown(true); // the locker opened
    ASSERT_TRUE(waitFor([&] { return watcher.holdsInhibitor(); }));
    EXPECT_EQ(inhibitors(*logind), ourDelay);

    logind->emitSignal(managerInterface, QStringLiteral("PrepareForShutdown"), QStringLiteral("b"), {true});
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    EXPECT_TRUE(heldWhenAnnounced) << "the system waits while the quit closes the locker";

    watcher.release();
    EXPECT_FALSE(watcher.holdsInhibitor());
    EXPECT_TRUE(waitFor([&] { return inhibitors(*logind).isEmpty(); }));
}

TEST_F(ShutdownWatcherTest, NoDelayWhileTheLockerIsClosedAndOnlyLogindCanAnnounce)
{
    auto logind = startLogind();
    ShutdownWatcher watcher(watcherSide);
    int announced = 0;
    QObject::connect(&watcher, &ShutdownWatcher::shutdownStarting, [&] { ++announced; });
    watcher.setDelaysShutdown(true);
    ASSERT_TRUE(waitFor([&] { return watcher.holdsInhibitor(); }));
    watcher.setDelaysShutdown(false); // the locker closed
    EXPECT_FALSE(watcher.holdsInhibitor());

    QDBusMessage forged = QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("PrepareForShutdown"));
    forged << true;
    ASSERT_TRUE(testSide.send(forged));
    inhibitors(*logind); // the bus has passed the forged signal on before this returns
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForShutdown"), QStringLiteral("b"), {true});
    ASSERT_TRUE(waitFor([&] { return announced > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(announced, 1) << "a signal from anyone but logind is not heard";
}

} // namespace
