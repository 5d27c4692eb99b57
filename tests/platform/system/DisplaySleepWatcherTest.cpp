/*
 * Checks that DisplaySleepWatcher turns changes of Mutter's PowerSaveMode property into
 * displaysAsleep events, one for each passage from on to off. The fixture's base supplies the bus,
 * the connections, `events` and the list `seen`, while setMode plays the part of Mutter changing
 * the property.
 */
#include "DbusMock.h"
#include "WatcherOnPrivateBus.h"

#include "platform/session/DisplaySleepWatcher.h"
#include "platform/session/SystemEvents.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace {

using Event = SystemEvents::Event;

const QString service = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString path = QStringLiteral("/org/gnome/Mutter/DisplayConfig");

class DisplaySleepWatcherTest : public WatcherOnPrivateBus {
protected:
    void setMode(DbusMock& mutter, int mode)
    {
        // UpdateProperties both stores the value and emits PropertiesChanged, which is how a
        // running watcher can hear of it.
        const QDBusMessage reply = mutter.mock(QStringLiteral("UpdateProperties"), {service, QVariantMap{{QStringLiteral("PowerSaveMode"), mode}}});
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
};

TEST_F(DisplaySleepWatcherTest, DisplaysGoingToSleepIsReportedOncePerSleep)
{
    DbusMock mutter(testSide, bus.address(), service, path, {service, path, service});
    ASSERT_TRUE(mutter.ready());
    // The displays are already off when we start: that is no news.
    mutter.mock(QStringLiteral("AddProperty"), {service, QStringLiteral("PowerSaveMode"), QVariant::fromValue(QDBusVariant(3))});
    DisplaySleepWatcher watcher(events, watcherSide);
    EXPECT_EQ(watcher.available(), SystemEvents::Triggers(SystemEvents::Trigger::displaysAsleep));
    // The starting mode must be known before it is changed, or the first change could be mistaken
    // for the starting state.
    ASSERT_TRUE(waitFor([&] { return watcher.displaysAsleep() == true; }));

    // Each mode, and whether it adds an event.
    const std::pair<int, bool> modes[] = {{3, false}, {0, false}, {1, true}, {2, false}, {-1, false}, {0, false}, {3, true}};
    // Starting from off, the second 3 is no change, 0 wakes, 1 adds an event, 2 and -1 add none, 0
    // wakes again and the last 3 adds another: two events from seven modes.
    std::vector<Event> expected;
    for (const auto& [mode, asleep] : modes) {
        setMode(mutter, mode);
        if (asleep)
            expected.push_back(Event::displaysAsleep);
    }
    EXPECT_TRUE(waitFor([&] { return seen.size() >= expected.size(); }));
    // The wait above ends at the expected count; this pause lets a surplus event arrive and fail
    // the comparison.
    QTest::qWait(50);
    EXPECT_EQ(seen, expected);

    mutter.stop();
    EXPECT_TRUE(waitFor([&] { return watcher.available() == SystemEvents::Triggers(); }));
}

TEST_F(DisplaySleepWatcherTest, WithoutGnomeThereIsNoDisplaySleepTrigger)
{
    DisplaySleepWatcher watcher(events, watcherSide);
    EXPECT_EQ(watcher.available(), SystemEvents::Triggers());
}

} // namespace
