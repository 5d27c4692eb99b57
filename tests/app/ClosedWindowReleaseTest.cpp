#include "AppFixture.h"

#include "app/ClosedWindowRelease.h"
#include "browser/BrowserController.h"
#include "browser/BrowserPanel.h"
#include "desktop/DesktopController.h"
#include "draw/ImageCache.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

const QByteArray key = "closed-window-release-test";

void fillCache()
{
    ImageCache::shared().fetch(key, [] { return QImage(64, 64, QImage::Format_ARGB32_Premultiplied); });
}

bool cached()
{
    return ImageCache::shared().contains(key);
}

using ClosedWindowReleaseTest = AppFixture;

// The pictures a closed window drew go a moment after it closes, not before; the cabinet's panel
// hiding and a menu closing let go of nothing.
TEST_F(ClosedWindowReleaseTest, AWindowClosingEmptiesTheDrawingCacheAMomentLaterThePanelAndMenusDoNot)
{
    AppDelegate delegate(setup());
    delegate.start();
    fillCache();
    QMenu menu;
    menu.popup({0, 0});
    menu.close();
    delegate.desktop()->panel()->hide();
    delegate.desktop()->panel()->show();
    clock->advance(ClosedWindowRelease::delaySeconds * 2);
    EXPECT_TRUE(cached()) << "the panel hiding and a menu closing release nothing";

    delegate.showSettings();
    delegate.settingsWindow()->close();
    clock->advance(ClosedWindowRelease::delaySeconds / 2);
    EXPECT_TRUE(cached()) << "not while the window may still be on its way out";
    EXPECT_NE(delegate.settingsWindow(), nullptr) << "a window reopened at once comes back as it was";
    clock->advance(ClosedWindowRelease::delaySeconds);
    EXPECT_FALSE(cached()) << "the closed window's pictures go";
}

// Closed windows that are made again on request go with the release; open ones stay, and a
// forgotten one comes back new when asked for.
TEST_F(ClosedWindowReleaseTest, ClosedWindowsAreForgottenOpenOnesStayAndComeBackWhenAskedFor)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.showSettings();
    delegate.showNoteEditor();
    delegate.showBrowser(std::nullopt);
    const QPointer<QWidget> settings = delegate.settingsWindow();
    const QPointer<QWidget> browser = &delegate.browser()->panel();
    settings->close();
    browser->close();
    clock->advance(ClosedWindowRelease::delaySeconds);
    EXPECT_TRUE(settings.isNull());
    EXPECT_TRUE(browser.isNull());
    EXPECT_EQ(delegate.settingsWindow(), nullptr);
    EXPECT_EQ(delegate.browser(), nullptr);
    ASSERT_NE(delegate.noteWindow(), nullptr) << "the open note window stays";
    EXPECT_TRUE(delegate.noteWindow()->isVisible());

    delegate.showSettings();
    ASSERT_NE(delegate.settingsWindow(), nullptr);
    EXPECT_TRUE(delegate.settingsWindow()->isVisible());
    delegate.showBrowser(std::nullopt);
    ASSERT_NE(delegate.browser(), nullptr);
    EXPECT_TRUE(delegate.browser()->panel().isVisible());
}

// Windows closing together cost one release, a moment after the last; the freed pages go back
// then, and once more when the cabinet has redrawn what the release emptied.
TEST(ClosedWindowRelease, WindowsClosingTogetherReleaseOnceAfterTheLast)
{
    auto clock = std::make_shared<ManualModelClock>();
    QWidget panel;
    const ClosedWindowRelease release(clock, &panel);
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    first.close();
    clock->advance(ClosedWindowRelease::delaySeconds * 0.75);
    second.close();
    clock->advance(ClosedWindowRelease::delaySeconds * 0.75);
    EXPECT_EQ(release.releases(), 0);
    clock->advance(ClosedWindowRelease::delaySeconds);
    EXPECT_EQ(release.releases(), 1);
    EXPECT_EQ(release.trims(), 1);
    clock->advance(ClosedWindowRelease::settleSeconds);
    EXPECT_EQ(release.releases(), 1);
    EXPECT_EQ(release.trims(), 2);
}

} // namespace
