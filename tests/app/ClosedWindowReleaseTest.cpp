#include "AppFixture.h"

#include "app/ClosedWindowRelease.h"
#include "desktop/DesktopController.h"
#include "draw/ImageCache.h"

#include <QMenu>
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
    clock->advance(ClosedWindowRelease::delaySeconds);
    EXPECT_FALSE(cached()) << "the closed window's pictures go";
}

// Windows closing together cost one release, a moment after the last.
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
}

} // namespace
