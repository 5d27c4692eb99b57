/*
 * Checks that the session code copes without D-Bus and without an X display: the feed offers no
 * triggers and holds no inhibitor, and each idle source answers nullopt. A last test covers the
 * session id, which is taken from the environment or else is "auto".
 */
#include "platform/session/DbusIdleSource.h"
#include "platform/session/LogindWatcher.h"
#include "platform/session/SystemEvents.h"
#include "platform/session/SystemEventsFeed.h"
#include "platform/x11/X11IdleSource.h"

#include "ScopedEnv.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A connection that was never made: what a container without buses gives.
QDBusConnection noBus()
{
    // This constructor just looks a connection up by name; a name that was never connected gives a
    // disconnected object.
    return QDBusConnection(QStringLiteral("tavelin-no-bus"));
}

TEST(SystemEventsFeedTest, WithoutAnyBackendNothingIsAvailableAndNothingFails)
{
    SystemEvents events;
    events.setDelaysSleep(true);
    SystemEventsFeed feed(events, noBus(), noBus(), QStringLiteral("auto"), QByteArrayLiteral(":none"));
    // Runs work the feed may have queued, so its effects would show in the checks below.
    QCoreApplication::processEvents();

    EXPECT_EQ(events.available(), SystemEvents::Triggers());
    EXPECT_EQ(events.idleSeconds(), std::nullopt);
    EXPECT_FALSE(feed.logind().holdsInhibitor());
    events.setDelaysSleep(false);
    events.post(SystemEvents::Event::screenLocked); // posting still works without a backend
}

TEST(SystemEventsFeedTest, IdleSourcesWithoutTheirServiceAnswerNone)
{
    EXPECT_EQ(DbusIdleSource::mutter(noBus())->idleSeconds(), std::nullopt);
    EXPECT_EQ(DbusIdleSource::screenSaver(noBus())->idleSeconds(), std::nullopt);

    X11IdleSource unreachable(QByteArrayLiteral(":none"));
    EXPECT_FALSE(unreachable.isOpen());
    EXPECT_EQ(unreachable.idleSeconds(), std::nullopt);

    ScopedEnv display("DISPLAY", std::nullopt);
    // Built without a name and with DISPLAY unset, so there is no display to open.
    X11IdleSource noDisplay;
    EXPECT_FALSE(noDisplay.isOpen());
}

TEST(SystemEventsFeedTest, TheSessionIsTheEnvironmentsOrLogindsChoice)
{
    {
        ScopedEnv id("XDG_SESSION_ID", QByteArrayLiteral("c7"));
        EXPECT_EQ(LogindWatcher::defaultSessionId(), QStringLiteral("c7"));
    }
    ScopedEnv id("XDG_SESSION_ID", std::nullopt);
    EXPECT_EQ(LogindWatcher::defaultSessionId(), QStringLiteral("auto"));
}

} // namespace
