/*
 * Checks how LogindWatcher turns logind's signals and session properties into SystemEvents, and
 * when it holds the inhibitor that delays sleep. The tests play logind through a mock on testSide,
 * while the watcher listens on watcherSide and reports into `events`, from where `seen` collects
 * what occurred. The watcher works asynchronously, so a test first waits for a trigger, a session
 * path or an inhibitor that shows it has caught up, and then acts.
 */
#include "DbusMock.h"
#include "FakeLogind.h"
#include "WatcherOnPrivateBus.h"

#include "platform/session/LogindWatcher.h"
#include "platform/session/SystemEvents.h"


#include <gtest/gtest.h>

namespace {

using Event = SystemEvents::Event;
using Trigger = SystemEvents::Trigger;

const QString login1 = QStringLiteral("org.freedesktop.login1");
using FakeLogind::managerInterface;
using FakeLogind::managerPath;
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// logind faked by python-dbusmock on a private bus standing in for the system bus.
class LogindWatcherTest : public WatcherOnPrivateBus {
protected:
    std::unique_ptr<DbusMock> startLogind()
    {
        auto mock = std::make_unique<DbusMock>(
            testSide, bus.address(), login1, managerPath, QStringList{QStringLiteral("--template"), QStringLiteral("logind")});
        EXPECT_TRUE(mock->ready());
        // The session has to exist in the mock before a watcher asks for it. The last argument
        // marks it as active, so that setting Active to false later is a real change.
        const QDBusMessage added = mock->mock(QStringLiteral("AddSession"),
            {QStringLiteral("c1"), QStringLiteral("seat0"), 1000u, QStringLiteral("ada"), true});
        EXPECT_NE(added.type(), QDBusMessage::ErrorMessage) << added.errorMessage().toStdString();
        return mock;
    }

    // The default id is the session startLogind adds; another id gives a watcher whose session
    // logind does not have.
    std::unique_ptr<LogindWatcher> watch(const QString& sessionId = QStringLiteral("c1"))
    {
        return std::make_unique<LogindWatcher>(events, watcherSide, sessionId);
    }

    void sessionChange(DbusMock& logind, const QVariantMap& properties)
    {
        // The change goes to the session's own object, not to the manager that mock() would
        // address by default.
        const QDBusMessage reply = logind.mock(QStringLiteral("UpdateProperties"), {sessionInterface, properties}, sessionPath);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
};

// In the "what who mode" form of FakeLogind::inhibitors. Comparing the whole list also shows that
// the delay is held once and not twice.
const QStringList ourDelay{QStringLiteral("sleep Tavelin delay")};

TEST_F(LogindWatcherTest, SleepIsAnnouncedWhileTheDelayIsHeldAndTheDelayFollowsTheRequest)
{
    auto logind = startLogind();
    auto watcher = watch();
    // This trigger depends on the session's properties, so once it is there the watcher has talked
    // to logind and an empty list of inhibitors means something.
    ASSERT_TRUE(waitFor([&] { return watcher->available().testFlag(Trigger::userSwitchedAway); }));
    EXPECT_TRUE(FakeLogind::inhibitors(*logind).isEmpty()) << "no delay unless asked";

    events.setDelaysSleep(true); // the locker opened
    ASSERT_TRUE(waitFor([&] { return watcher->holdsInhibitor(); }));
    EXPECT_EQ(FakeLogind::inhibitors(*logind), ourDelay);

    // Sampled inside the handler because the delay is already gone when the test gets control
    // back; a check after the wait could not tell whether it was held during the event.
    bool heldWhileObserved = false;
    QObject::connect(&events, &SystemEvents::occurred, [&](Event event) {
        if (event == Event::aboutToSleep)
            heldWhileObserved = watcher->holdsInhibitor();
    });
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true});
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<Event>{Event::aboutToSleep});
    EXPECT_TRUE(heldWhileObserved) << "the system waits for the observers";
    EXPECT_FALSE(watcher->holdsInhibitor()) << "and goes to sleep once they are done";
    // The watcher lets go at once, but logind notices the release in its own process, hence the
    // wait.
    EXPECT_TRUE(waitFor([&] { return FakeLogind::inhibitors(*logind).isEmpty(); }));

    // PrepareForSleep carries true before sleeping and false after waking.
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false});
    ASSERT_TRUE(waitFor([&] { return watcher->holdsInhibitor(); })) << "a new delay after waking";
    EXPECT_EQ(FakeLogind::inhibitors(*logind), ourDelay);
    EXPECT_EQ(seen.size(), 1u) << "waking is no event";

    events.setDelaysSleep(false); // the locker closed
    // No wait here: withdrawing the request must release the delay before setDelaysSleep returns.
    EXPECT_FALSE(watcher->holdsInhibitor());
    EXPECT_TRUE(waitFor([&] { return FakeLogind::inhibitors(*logind).isEmpty(); }));
}

TEST_F(LogindWatcherTest, SessionChangesBecomeEvents)
{
    auto logind = startLogind();
    auto watcher = watch();
    // Changes made before the session's first properties are read could be taken for its starting
    // state and add no event.
    ASSERT_TRUE(waitFor([&] { return watcher->available().testFlag(Trigger::screenLocked); }));
    EXPECT_EQ(watcher->sessionPath(), sessionPath);

    // Each step, and what it adds to the events seen.
    const struct {
        const char* step;
        std::function<void()> act;
        // Empty where the step repeats a state, leaves it (unlocked, back) or touches a property
        // that does not matter.
        std::vector<Event> adds;
    } steps[] = {
        {"Lock signal", [&] { logind->call(sessionPath, sessionInterface, QStringLiteral("Lock")); }, {Event::screenLocked}},
        {"locked hint set", [&] { sessionChange(*logind, {{QStringLiteral("LockedHint"), true}}); }, {Event::screenLocked}},
        {"locked hint again", [&] { sessionChange(*logind, {{QStringLiteral("LockedHint"), true}}); }, {}},
        {"locked hint cleared", [&] { sessionChange(*logind, {{QStringLiteral("LockedHint"), false}}); }, {}},
        {"switched away", [&] { sessionChange(*logind, {{QStringLiteral("Active"), false}}); }, {Event::userSwitchedAway}},
        {"still away", [&] { sessionChange(*logind, {{QStringLiteral("Active"), false}}); }, {}},
        {"back", [&] { sessionChange(*logind, {{QStringLiteral("Active"), true}}); }, {}},
        {"switched away again", [&] { sessionChange(*logind, {{QStringLiteral("Active"), false}}); }, {Event::userSwitchedAway}},
        {"other properties", [&] { sessionChange(*logind, {{QStringLiteral("IdleHint"), true}}); }, {}},
        {"locked again", [&] { sessionChange(*logind, {{QStringLiteral("LockedHint"), true}}); }, {Event::screenLocked}},
    };
    std::vector<Event> expected;
    // The ten steps add five events. The Lock signal and the locked hint each count, so locking
    // through both gives two, while a hint that is already true adds nothing until it has been
    // cleared.
    for (const auto& step : steps) {
        step.act();
        expected.insert(expected.end(), step.adds.begin(), step.adds.end());
    }
    // Signals from one sender arrive in order: a step that wrongly added an event shows before the last.
    EXPECT_TRUE(waitFor([&] { return seen.size() >= expected.size(); }));
    EXPECT_EQ(seen, expected);
}

TEST_F(LogindWatcherTest, OnlyLogindItselfCanAnnounceSleep)
{
    auto logind = startLogind();
    auto watcher = watch();
    // Another client on the bus sends the same signal from the same path...
    QDBusMessage forged = QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("PrepareForSleep"));
    // The signal matches logind's in path, interface, name and argument; what differs is the
    // sender, since testSide does not own logind's name.
    forged << true;
    ASSERT_TRUE(testSide.send(forged));
    // ...which the bus has passed on before this call returns; logind's own signal comes after it.
    FakeLogind::inhibitors(*logind);
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true});
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    // Time for a second event to show up, as the wait above ends with the first.
    QTest::qWait(50);
    EXPECT_EQ(seen, std::vector<Event>{Event::aboutToSleep});
}

TEST_F(LogindWatcherTest, TriggersFollowLogindComingAndGoing)
{
    // Asked for before there is a watcher or a logind, so the request has to be remembered and
    // acted on when the service appears.
    events.setDelaysSleep(true);
    auto watcher = watch();
    EXPECT_EQ(watcher->available(), SystemEvents::Triggers()) << "no logind yet";
    EXPECT_FALSE(watcher->holdsInhibitor());

    auto logind = startLogind();
    // The full set needs both the manager, for sleep, and the session, for the other two.
    const SystemEvents::Triggers all = Trigger::systemSleep | Trigger::userSwitchedAway | Trigger::screenLocked;
    ASSERT_TRUE(waitFor([&] { return watcher->available() == all; }));
    ASSERT_TRUE(waitFor([&] { return watcher->holdsInhibitor(); })) << "the delay is taken when logind comes";

    logind->stop();
    // Ends once the bus has reported the lost name. The inhibitor and the session path belonged to
    // that logind, so they must be gone by then as well.
    ASSERT_TRUE(waitFor([&] { return watcher->available() == SystemEvents::Triggers(); }));
    EXPECT_FALSE(watcher->holdsInhibitor());
    EXPECT_TRUE(watcher->sessionPath().isEmpty());
}

TEST_F(LogindWatcherTest, AnUnknownSessionLeavesOnlySleep)
{
    auto logind = startLogind();
    auto watcher = watch(QStringLiteral("nobody"));
    // The mock gives a path even for an id it does not have, so a path alone does not prove that
    // the session exists.
    ASSERT_TRUE(waitFor([&] { return !watcher->sessionPath().isEmpty(); }));
    QTest::qWait(200); // the session's properties are asked for and refused
    EXPECT_EQ(watcher->available(), SystemEvents::Triggers(Trigger::systemSleep));

    // Sleep is announced by the manager, so it still gets through without a usable session.
    logind->emitSignal(managerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true});
    EXPECT_TRUE(waitFor([&] { return seen == std::vector<Event>{Event::aboutToSleep}; }));
}

} // namespace
