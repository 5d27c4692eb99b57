/*
 * Checks when updates are configured at all, and how the delegate keeps the one version that waits
 * for the user. A version the updater doesn't show itself is stored and announced; attending to it
 * or ending the session clears it. Announcements follow reports, while the change signal follows
 * the stored value.
 */
#include "release/Updates.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(Updates, IsConfiguredOnlyWithAFeedAndAKeyAndNoHarness)
{
    struct Case {
        const char* feed;
        const char* key;
        bool scripted;
        bool configured;
    };
    // The first row has all it needs; the next three each change one thing, so each condition is
    // shown to be enough to refuse.
    const Case cases[]{
        {"https://updates.example/feed.json", "AAAA", false, true},
        {"https://updates.example/feed.json", "AAAA", true, false},
        {"", "AAAA", false, false},
        {"https://updates.example/feed.json", "", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Updates::isConfigured(QString::fromUtf8(c.feed), QString::fromUtf8(c.key), c.scripted), c.configured)
            << c.feed << " / " << c.key << " / " << c.scripted;
    }
    EXPECT_FALSE(Updates::isConfigured(false)) << "this build names no feed";
}

TEST(Updates, AnnouncesWhatTheUpdaterLeavesToItAndForgetsItOnceAttendedTo)
{
    Updates updates;
    QStringList announced;
    updates.onWaiting = [&](const QString& version) { announced.append(version); };
    QSignalSpy changed(&updates, &Updates::waitingChanged);
    EXPECT_TRUE(updates.supportsGentleScheduledUpdateReminders());

    // True means the updater presents the update itself, so nothing may be stored or announced.
    updates.willPresentUpdate(true, QStringLiteral("2.0"));
    EXPECT_EQ(updates.waiting(), std::nullopt) << "the updater shows that one itself";
    EXPECT_TRUE(announced.isEmpty());

    updates.willPresentUpdate(false, QStringLiteral("2.0"));
    // The repeated report is deliberate: it separates the announcement, made twice, from the
    // change signal, sent once.
    updates.willPresentUpdate(false, QStringLiteral("2.0"));
    EXPECT_EQ(updates.waiting(), QStringLiteral("2.0"));
    EXPECT_EQ(announced, (QStringList{QStringLiteral("2.0"), QStringLiteral("2.0")})) << "announced at each report";
    EXPECT_EQ(changed.count(), 1) << "the same version changes nothing";

    updates.didAttendToUpdate();
    EXPECT_EQ(updates.waiting(), std::nullopt);
    updates.willPresentUpdate(false, QStringLiteral("2.1"));
    updates.willFinishUpdateSession();
    EXPECT_EQ(updates.waiting(), std::nullopt);
    // The four changes are 2.0 stored, 2.0 cleared, 2.1 stored and 2.1 cleared by the end of the
    // session.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(updates.controller(), nullptr);
}

} // namespace
