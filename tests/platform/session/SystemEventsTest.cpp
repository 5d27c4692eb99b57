/*
 * Checks how SystemEvents passes on what it is told. Events posted to it reach observers before
 * post returns, while its setters for available triggers and for the sleep delay signal just a
 * real change. Idle time is read through a source it owns and is nullopt without one. The tests
 * call it directly, with no event loop running.
 */
#include "platform/session/ManualIdleSource.h"
#include "platform/session/SystemEvents.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Event = SystemEvents::Event;
using Trigger = SystemEvents::Trigger;

TEST(SystemEventsTest, PostedEventsReachObserversAtOnce)
{
    SystemEvents events;
    std::vector<Event> seen;
    QObject::connect(&events, &SystemEvents::occurred, [&](Event event) { seen.push_back(event); });
    // screenLocked is posted twice, so merging repeats would fail as surely as changing the order.
    const std::vector<Event> posted{Event::displaysAsleep, Event::userSwitchedAway, Event::screenLocked,
        Event::screenSaverStarted, Event::aboutToSleep, Event::screenLocked};
    for (Event event : posted)
        events.post(event);
    EXPECT_EQ(seen, posted);
}

TEST(SystemEventsTest, AboutToSleepObserversFinishBeforePostReturns)
{
    // What the system waits for before sleeping is done inside the observer, before post returns.
    SystemEvents events;
    bool closed = false;
    // A direct connection, so the lambda runs inside post. Were delivery queued, closed would
    // still be false at the check.
    QObject::connect(&events, &SystemEvents::occurred, [&](Event event) {
        if (event == Event::aboutToSleep)
            closed = true;
    });
    events.post(Event::aboutToSleep);
    EXPECT_TRUE(closed);
}

TEST(SystemEventsTest, EveryEventHasItsTrigger)
{
    // Names match except for aboutToSleep, which belongs to systemSleep. The idleTime trigger has
    // no row, as it is read by asking and not posted.
    const std::pair<Event, Trigger> cases[] = {
        {Event::displaysAsleep, Trigger::displaysAsleep},
        {Event::userSwitchedAway, Trigger::userSwitchedAway},
        {Event::screenLocked, Trigger::screenLocked},
        {Event::screenSaverStarted, Trigger::screenSaverStarted},
        {Event::aboutToSleep, Trigger::systemSleep},
    };
    for (const auto& [event, trigger] : cases)
        EXPECT_EQ(SystemEvents::triggerOf(event), trigger) << int(event);
}

TEST(SystemEventsTest, AvailabilityIsReportedOnlyWhenItChanges)
{
    SystemEvents events;
    EXPECT_EQ(events.available(), SystemEvents::Triggers()) << "nothing works until a feed says so";
    QSignalSpy spy(&events, &SystemEvents::availableChanged);

    const SystemEvents::Triggers some = Trigger::systemSleep | Trigger::idleTime;
    events.setAvailable(some);
    events.setAvailable(some);
    // The second call passed the same set and must stay silent.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<SystemEvents::Triggers>(), some);
    EXPECT_TRUE(events.isAvailable(Trigger::idleTime));
    EXPECT_FALSE(events.isAvailable(Trigger::screenLocked));

    // Asking for each trigger by name shows that allTriggers leaves none of the listed ones out.
    events.setAvailable(SystemEvents::allTriggers());
    EXPECT_EQ(spy.count(), 2);
    for (Trigger trigger : {Trigger::displaysAsleep, Trigger::userSwitchedAway, Trigger::screenLocked,
             Trigger::screenSaverStarted, Trigger::systemSleep, Trigger::idleTime})
        EXPECT_TRUE(events.isAvailable(trigger)) << int(trigger);
}

TEST(SystemEventsTest, SleepDelayIsReportedOnlyWhenItChanges)
{
    SystemEvents events;
    EXPECT_FALSE(events.delaysSleep());
    QSignalSpy spy(&events, &SystemEvents::delaysSleepChanged);
    // Starting from false, the four calls give true, true, false, false: the first and third
    // change something, hence two signals.
    events.setDelaysSleep(true);
    events.setDelaysSleep(true);
    events.setDelaysSleep(false);
    events.setDelaysSleep(false);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

TEST(SystemEventsTest, IdleTimeComesFromTheInjectedSource)
{
    SystemEvents events;
    EXPECT_EQ(events.idleSeconds(), std::nullopt) << "no source, no idle time";

    auto source = std::make_unique<ManualIdleSource>(12.5);
    // Taken before the source is moved away. It mustn't be used once setIdleSource(nullptr) below
    // has replaced the source.
    ManualIdleSource& manual = *source;
    events.setIdleSource(std::move(source));
    EXPECT_EQ(events.idleSeconds(), 12.5);
    manual.set(301.0);
    // The new value shows without another setIdleSource, so the answer isn't cached.
    EXPECT_EQ(events.idleSeconds(), 301.0);
    manual.set(std::nullopt);
    EXPECT_EQ(events.idleSeconds(), std::nullopt);

    events.setIdleSource(nullptr);
    EXPECT_EQ(events.idleSeconds(), std::nullopt);
}

} // namespace
