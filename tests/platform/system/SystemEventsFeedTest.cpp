/*
 * Runs the whole feed against mock services on two private buses and checks which triggers it
 * offers and where it takes the idle time from. A test starts its mocks or its X server, builds a
 * feed that reports into the fixture's `events`, and reads the outcome back through available()
 * and idleSeconds(). Services come and go while the feed lives, so a test waits with waitFor,
 * which serves events, until the change has arrived.
 */
#include "DbusMock.h"
#include "PrivateBus.h"
#include "WatcherOnPrivateBus.h"
#include "Xvfb.h"

#include "platform/session/DbusIdleSource.h"
#include "platform/session/LogindWatcher.h"
#include "platform/session/SystemEvents.h"
#include "platform/session/SystemEventsFeed.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace {

using Trigger = SystemEvents::Trigger;

// The whole feed on a private system bus and a private session bus.
class SystemEventsFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(systemBus.address().isEmpty()) << "no dbus-daemon";
        ASSERT_FALSE(sessionBus.address().isEmpty()) << "no dbus-daemon";
    }

    std::unique_ptr<DbusMock> startLogind()
    {
        auto mock = std::make_unique<DbusMock>(systemTestSide, systemBus.address(), LogindWatcher::service,
            QStringLiteral("/org/freedesktop/login1"), QStringList{QStringLiteral("--template"), QStringLiteral("logind")});
        EXPECT_TRUE(mock->ready());
        // The identifier has to be the `c1` that the tests hand to the feed. The number is
        // unsigned so that it travels as D-Bus type u.
        mock->mock(QStringLiteral("AddSession"), {QStringLiteral("c1"), QStringLiteral("seat0"), 1000u, QStringLiteral("ada"), true});
        return mock;
    }

    std::unique_ptr<DbusMock> startSessionMock(const QString& service, const QString& path)
    {
        // The mock takes a bus name, an object path and a main interface; here the interface has
        // the same name as the service.
        auto mock = std::make_unique<DbusMock>(sessionTestSide, sessionBus.address(), service, path, QStringList{service, path, service});
        EXPECT_TRUE(mock->ready());
        return mock;
    }

    // Members are initialized in this order, so each bus stands before the connection made from
    // it.
    PrivateBus systemBus;
    PrivateBus sessionBus;
    QDBusConnection systemTestSide = systemBus.connect();
    QDBusConnection sessionTestSide = sessionBus.connect();
    std::unique_ptr<Xvfb> xServer; // outlives the idle source that `events` keeps
    SystemEvents events;
};

TEST_F(SystemEventsFeedTest, AGnomeDesktopOffersEveryTrigger)
{
    auto logind = startLogind();
    auto saver = startSessionMock(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"));
    auto displays = startSessionMock(QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("/org/gnome/Mutter/DisplayConfig"));
    auto idle = startSessionMock(DbusIdleSource::mutterService, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
    // The mock returns 2500 milliseconds as type t, which has to come out as 2.5 seconds below.
    idle->mock(QStringLiteral("AddMethod"), {DbusIdleSource::mutterService, QStringLiteral("GetIdletime"), QString(),
                                                QStringLiteral("t"), QStringLiteral("ret = 2500")});

    SystemEventsFeed feed(events, systemBus.connect(), sessionBus.connect(), QStringLiteral("c1"), QByteArrayLiteral(":none"));
    ASSERT_TRUE(waitFor([&] { return events.available() == SystemEvents::allTriggers(); }))
        << int(events.available().toInt());
    EXPECT_EQ(events.idleSeconds(), 2.5);

    // The idle monitor goes: nothing else can tell the idle time here.
    idle->stop();
    ASSERT_TRUE(waitFor([&] { return !events.isAvailable(Trigger::idleTime); }));
    EXPECT_EQ(events.idleSeconds(), std::nullopt);

    logind->stop();
    // The idle time went with its monitor above, so losing logind leaves just these two.
    ASSERT_TRUE(waitFor([&] { return events.available() == (Trigger::displaysAsleep | Trigger::screenSaverStarted); }));
}

TEST_F(SystemEventsFeedTest, WithoutDesktopServicesTheXServerStillTellsTheIdleTime)
{
    xServer = std::make_unique<Xvfb>();
    ASSERT_FALSE(xServer->display().isEmpty()) << "Xvfb did not start";
    SystemEventsFeed feed(events, systemBus.connect(), sessionBus.connect(), QStringLiteral("c1"), xServer->display());
    // No wait here: the X server already counts once the feed is constructed.
    EXPECT_EQ(events.available(), SystemEvents::Triggers(Trigger::idleTime));
    const std::optional<double> idle = events.idleSeconds();
    ASSERT_TRUE(idle.has_value());
    EXPECT_GE(*idle, 0.0);

    // A screen saver's idle time comes before the X server's.
    auto saver = startSessionMock(DbusIdleSource::screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"));
    // 3600000 milliseconds make 3600.0 seconds, far more than the X server started a moment ago
    // could report, so the value shows which source answered.
    saver->mock(QStringLiteral("AddMethod"), {DbusIdleSource::screenSaverService, QStringLiteral("GetSessionIdleTime"),
                                                 QString(), QStringLiteral("u"), QStringLiteral("ret = 3600000")});
    ASSERT_TRUE(waitFor([&] { return events.isAvailable(Trigger::screenSaverStarted); }));
    EXPECT_EQ(events.idleSeconds(), 3600.0);
}

} // namespace
