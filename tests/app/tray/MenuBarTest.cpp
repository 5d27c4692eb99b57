#include "app/MenuBar.h"

#include "app/StatusIcon.h"
#include "desktop/MenuContent.h"

#include "../../cabinet/model/ModelFixture.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

namespace {

QList<QAction*> allActions(const QMenu& menu)
{
    QList<QAction*> list;
    for (QAction* action : menu.actions()) {
        list.append(action);
        if (QMenu* sub = action->menu<QMenu*>())
            list.append(allActions(*sub));
    }
    return list;
}

QStringList texts(const QMenu& menu)
{
    QStringList list;
    for (const QAction* action : menu.actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

} // namespace

class MenuBarTest : public ModelFixture {
protected:
    void show() { Q_EMIT bar.menu().aboutToShow(); }

    // The desktop's style as no portal tells it: the palette's.
    ColorScheme desktopScheme{QDBusConnection(QStringLiteral("no bus"))};
    MenuBar bar{*model, desktopScheme};
};

TEST_F(MenuBarTest, TrayIconCarriesTheMenu)
{
    EXPECT_EQ(bar.trayIcon().toolTip(), QStringLiteral("Tavelin"));
    EXPECT_EQ(bar.trayIcon().contextMenu(), &bar.menu());
    EXPECT_FALSE(bar.trayIcon().icon().isNull());
    EXPECT_EQ(MenuContent::shape(bar.menu()), MenuContent::shape(MenuContent::general(*model)));
    EXPECT_EQ(texts(bar.menu()).first(), QStringLiteral("Show Tavelin"));
}

TEST_F(MenuBarTest, ShowingPatchesTitlesOnTheSameItems)
{
    const QList<QAction*> before = allActions(bar.menu());
    model->openDoors();
    show();
    EXPECT_EQ(allActions(bar.menu()), before);
    EXPECT_EQ(bar.menu().actions()[1]->text(), QStringLiteral("Close Doors"));
}

TEST_F(MenuBarTest, PlainClickOnTheIconOpensTheMenuUpToDate)
{
    model->openDoors();
    Q_EMIT bar.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(bar.menu().isVisible());
    EXPECT_EQ(bar.menu().actions()[1]->text(), QStringLiteral("Close Doors"));
    bar.menu().hide();

    Q_EMIT bar.trayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(bar.menu().isVisible());
}

TEST_F(MenuBarTest, ShowingRebuildsWhenTheRowsChange)
{
    locker().setPreviewState(Locker::State::unlocked);
    show();
    EXPECT_EQ(texts(bar.menu()).mid(3, 2), (QStringList{"Lock Locker", "Show Locker in File Manager"}));

    const QAction* lockRow = bar.menu().actions()[3];
    locker().setPreviewState(Locker::State::locked);
    show();
    EXPECT_EQ(texts(bar.menu()).mid(3, 2), (QStringList{"Open Locker", "Browse Papers…"}));
    EXPECT_FALSE(bar.menu().actions().contains(lockRow));
    EXPECT_EQ(MenuContent::shape(bar.menu()), MenuContent::shape(MenuContent::general(*model)));
}

TEST_F(MenuBarTest, IconFollowsADarkStyle)
{
    const QPalette saved = QApplication::palette();
    EXPECT_EQ(bar.trayIcon().icon().cacheKey(), StatusIcon::icon(false).cacheKey());
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(dark);
    EXPECT_EQ(bar.trayIcon().icon().cacheKey(), StatusIcon::icon(true).cacheKey());
    QApplication::setPalette(saved);
    EXPECT_EQ(bar.trayIcon().icon().cacheKey(), StatusIcon::icon(false).cacheKey());
}

TEST_F(MenuBarTest, IconFollowsTheDesktopsColorScheme)
{
    // The desktop's scheme outranks the palette, which stays light here.
    ColorScheme scheme(QDBusConnection(QStringLiteral("no bus")));
    const MenuBar followed(*model, scheme);
    EXPECT_EQ(followed.trayIcon().icon().cacheKey(), StatusIcon::icon(false).cacheKey());
    Q_EMIT scheme.changed(true);
    EXPECT_EQ(followed.trayIcon().icon().cacheKey(), StatusIcon::icon(true).cacheKey());
    Q_EMIT scheme.changed(false);
    EXPECT_EQ(followed.trayIcon().icon().cacheKey(), StatusIcon::icon(false).cacheKey());
}
