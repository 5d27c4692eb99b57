/*
 * Checks that starting updates makes one updater per run, that a waiting update shows as a timed
 * bubble and as the top row of the menu, and that without a feed there is neither updater nor row.
 * The fixture owns an Updates object and gives it to the application, so tests, menu and updater
 * work on the same state and the shared one stays out of it.
 */
#include "AppFixture.h"

#include "app/UpdateStart.h"
#include "cabinet/model/CabinetBubbles.h"
#include "desktop/MenuContent.h"
#include "release/Updater.h"
#include "release/Updates.h"

#include <gtest/gtest.h>

namespace {

class UpdateStartTest : public AppFixture {
protected:
    void SetUp() override
    {
        delegate.start();
        ASSERT_NE(delegate.model(), nullptr);
    }

    std::unique_ptr<Updater> makeUpdater(Updates& target)
    {
        // Counts the calls, so the tests can tell whether start() asked for an updater.
        ++made;
        // A feed nobody answers: the first check fails quietly.
        return std::make_unique<Updater>(
            Updater::Setup{.feed = QUrl(QStringLiteral("http://127.0.0.1:1/feed.json")), .publicKey = {}, .runningVersion = {},
                .defaults = {}, .open = {}, .tell = {}},
            target);
    }

    QStringList firstTitles() const
    {
        // The menu is built anew on each call, so the titles show the state of that moment; a
        // separator becomes “-” to keep its place.
        QStringList titles;
        for (const MenuEntry& entry : MenuContent::general(*delegate.model()))
            titles.append(entry.kind == MenuEntry::Kind::separator ? QStringLiteral("-") : entry.title);
        return titles;
    }

    AppDelegate::Setup withUpdates()
    {
        // This local hides the counter of the same name, which is not yet initialised while the
        // delegate is being built.
        AppDelegate::Setup made = setup();
        made.updates = &updates;
        return made;
    }

    // Declared before the delegate, which receives its address while being built, and so destroyed
    // after it.
    Updates updates;
    AppDelegate delegate{withUpdates()};
    int made = 0;
};

TEST_F(UpdateStartTest, AWaitingUpdateIsSaidForEightSecondsAndHeadsTheMenu)
{
    UpdateStart::start(*delegate.model(), updates, true, [this](Updates& target) { return makeUpdater(target); });
    UpdateStart::start(*delegate.model(), updates, true, [this](Updates& target) { return makeUpdater(target); });
    EXPECT_EQ(made, 1) << "one updater per run";
    ASSERT_NE(updates.controller(), nullptr);
    EXPECT_TRUE(firstTitles().contains(QStringLiteral("Check for Updates…")));

    updates.willPresentUpdate(false, QStringLiteral("1.5"));
    const CabinetBubbles& bubbles = delegate.model()->bubbles();
    ASSERT_TRUE(bubbles.message());
    EXPECT_EQ(bubbles.message()->text,
        QStringLiteral("Tavelin 1.5 is ready. Choose Update Available in Tavelin's menu (its tray icon, or a right click on "
                       "the cabinet) to install it."));
    EXPECT_EQ(firstTitles().mid(0, 2), (QStringList{QStringLiteral("Update Available (1.5)…"), QStringLiteral("-")}));
    clock->advance(7.9);
    EXPECT_TRUE(bubbles.message());
    // 7.9 + 0.2 = 8.1 s, just past the eight seconds.
    clock->advance(0.2);
    EXPECT_FALSE(bubbles.message());

    updates.didAttendToUpdate();
    EXPECT_NE(firstTitles().front(), QStringLiteral("Update Available (1.5)…"));
}

TEST_F(UpdateStartTest, WithoutAFeedThereIsNoUpdaterAndNoUpdateRow)
{
    UpdateStart::start(*delegate.model(), updates, false, [this](Updates& target) { return makeUpdater(target); });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(updates.controller(), nullptr);
    EXPECT_FALSE(firstTitles().contains(QStringLiteral("Check for Updates…")));
    EXPECT_EQ(Updates::shared().controller(), nullptr) << "this build names no feed";
}

} // namespace
