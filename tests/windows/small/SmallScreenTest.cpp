/*
 * Shows the settings window on a screen 600 high and checks that it stays within that height while
 * its form scrolls far enough to reveal the last control. The height is asserted first, since on a
 * taller screen the later checks would prove little.
 */
#include "locker/Locker.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "release/LoginItem.h"
#include "settings/Prefs.h"
#include "windows/SettingsView.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SmallScreenTest, SettingsFitsTheScreenAndScrollsToItsLastControl)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.height(), 600) << "runs on the screen of screen.json";

    Prefs prefs{std::make_shared<MemoryDefaultsStore>()};
    // The tallest form: a locker that is set up shows every row of its section.
    Locker locker{Locker::State::locked, {}};
    QTemporaryDir scratch;
    LoginItem loginItem{{scratch.filePath(QStringLiteral("autostart")), QByteArrayLiteral("/opt/Tavelin/tavelin")}};
    SettingsView view(prefs, locker, loginItem, {});
    view.show();
    // Geometry and scroll bar visibility are read only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    EXPECT_LE(view.frameGeometry().height(), available.height()) << "the window fits the screen's height";
    EXPECT_EQ(view.width(), SettingsView::contentWidth);

    auto* scroll = view.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the form scrolls";
    QLayout* footer = view.sections().constLast()->layout();
    // widget() gives null when the layout item is a spacer or a nested layout, so the assertion
    // below guards the mapping.
    QWidget* last = footer->itemAt(footer->count() - 1)->widget();
    ASSERT_NE(last, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Mapped after scrolling, so the rectangle reflects the final scroll position; contains()
    // needs the whole control inside.
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the last control scrolls into view";
    EXPECT_TRUE(view.rect().contains(QRect(last->mapTo(&view, QPoint(0, 0)), last->size())));
}

} // namespace
