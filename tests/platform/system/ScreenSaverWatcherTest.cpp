/*
 * Checks that ScreenSaverWatcher reports the start of a screen saver for each service it knows,
 * offers its trigger while one of them is on the bus, and ignores signals from other senders. The
 * savers are mocks on testSide; the watcher listens on watcherSide and its events end up in
 * `seen`.
 */
#include "DbusMock.h"
#include "WatcherOnPrivateBus.h"

#include "platform/session/ScreenSaverWatcher.h"
#include "platform/session/SystemEvents.h"

#include <gtest/gtest.h>

namespace {

using Event = SystemEvents::Event;
using Trigger = SystemEvents::Trigger;

// Adds nothing to its base; it gives these tests a suite name of their own.
class ScreenSaverWatcherTest : public WatcherOnPrivateBus {};

TEST_F(ScreenSaverWatcherTest, EachKnownSaverStartingIsReportedWhileItIsThere)
{
    // One watcher serves the whole loop, so it also has to cope with savers that come and go after
    // it was built.
    ScreenSaverWatcher watcher(events, watcherSide);
    EXPECT_EQ(watcher.available(), SystemEvents::Triggers()) << "no screen saver yet";

    for (const ScreenSaverWatcher::Saver& saver : ScreenSaverWatcher::knownSavers()) {
        SCOPED_TRACE(saver.service.toStdString());
        // Events of the savers before this one would otherwise end the wait below too early.
        seen.clear();
        // The service name doubles as the interface name, for the mock and for the signals sent
        // from it.
        DbusMock mock(testSide, bus.address(), saver.service, saver.path, {saver.service, saver.path, saver.service});
        ASSERT_TRUE(mock.ready());
        ASSERT_TRUE(waitFor([&] { return watcher.available() == Trigger::screenSaverStarted; }));

        mock.emitSignal(saver.service, QStringLiteral("ActiveChanged"), QStringLiteral("b"), {false});
        mock.emitSignal(saver.service, QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true});
        ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
        EXPECT_EQ(seen, std::vector<Event>{Event::screenSaverStarted}) << "stopping is no event";

        mock.stop();
        // Needed before the next round: a trigger left over from this saver would satisfy the next
        // wait before the new one is noticed.
        ASSERT_TRUE(waitFor([&] { return watcher.available() == SystemEvents::Triggers(); }));
    }
}

TEST_F(ScreenSaverWatcherTest, TheGnomeSaverTemplateIsHeard)
{
    // python-dbusmock's model of GNOME's screen shield, driven the way the shell drives it.
    DbusMock mock(testSide, bus.address(), QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
        {QStringLiteral("--template"), QStringLiteral("gnome_screensaver")});
    ASSERT_TRUE(mock.ready());
    ScreenSaverWatcher watcher(events, watcherSide);
    // No wait, since the mock was on the bus first: the constructor itself must find a saver that
    // is already running.
    EXPECT_EQ(watcher.available(), SystemEvents::Triggers(Trigger::screenSaverStarted)) << "present from the start";

    // The template emits ActiveChanged by itself in answer to SetActive, so here the signal is not
    // put together by the test.
    mock.call(QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("SetActive"), {true});
    EXPECT_TRUE(waitFor([&] { return seen == std::vector<Event>{Event::screenSaverStarted}; }));
}

TEST_F(ScreenSaverWatcherTest, OnlyTheSaverItselfCanSayItStarted)
{
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    DbusMock mock(testSide, bus.address(), service, path, {service, path, service});
    ASSERT_TRUE(mock.ready());
    ScreenSaverWatcher watcher(events, watcherSide);

    QDBusMessage forged = QDBusMessage::createSignal(path, service, QStringLiteral("ActiveChanged"));
    forged << true;
    // Sent from testSide, which does not own the saver's name, though path, interface and member
    // are the same.
    ASSERT_TRUE(testSide.send(forged));
    mock.emitSignal(service, QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true}); // sent after the forgery
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    // The first event ends the wait above; a second one, from the forgery, would have to show
    // within this time.
    QTest::qWait(50);
    EXPECT_EQ(seen, std::vector<Event>{Event::screenSaverStarted});
}

} // namespace
