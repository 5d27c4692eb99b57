#include "../platform/system/DbusMock.h"
#include "ScreenPicture.h"
#include "SeamFixture.h"

#include "cabinet/model/Hit.h"
#include "platform/desktop/ColorScheme.h"
#include "platform/desktop/PortalSetting.h"

#include <QDBusVariant>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace seam;

// Tavelin's release build in an empty scratch root, pressed and looked at from outside.
class WindowsSeamTest : public SeamFixture {
protected:
    // Tavelin's visible windows with this exact title.
    QStringList windowsNamed(const QString& title) const
    {
        const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(tavelin.pid()), QStringLiteral("--name"),
                                    u'^' + QRegularExpression::escape(title) + u'$'});
        return found ? QString::fromUtf8(*found).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

    // The one window with this title once it shows.
    std::optional<QString> shownWindow(const QString& title) const
    {
        if (!eventually([&] { return windowsNamed(title).size() == 1; }))
            return std::nullopt;
        return windowsNamed(title).constFirst();
    }

    static QString focused() { return QString::fromLatin1(xdotool({QStringLiteral("getwindowfocus")}).value_or(QByteArray()).trimmed()); }

    static bool press(const QString& keys) { return xdotool({QStringLiteral("key"), keys}).has_value(); }

    // A click on the cabinet's doors, which gives the panel the keyboard.
    QPoint focusPanel()
    {
        const QPoint door = onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false);
        EXPECT_TRUE(click(door));
        EXPECT_TRUE(eventually([&] { return focused() == panelId; })) << "the click gives the cabinet the keyboard";
        return door;
    }

    bool ended() { return tavelin.process().state() == QProcess::NotRunning; }

    // The average lightness, 0 to 1, of the part of an area on the screen as shown.
    static std::optional<double> lightness(const QRect& wanted)
    {
        const std::optional<QImage> screen = screen::picture();
        const QRect area = screen ? wanted.intersected(screen->rect()) : QRect();
        if (area.isEmpty())
            return std::nullopt;
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                sum += QColor(screen->pixel(x, y)).lightnessF();
        }
        return sum / (double(area.width()) * area.height());
    }

    // Whether an area of the screen reads dark (or light), once it has settled so.
    static bool becomes(const QRect& area, bool dark)
    {
        return eventually([&] {
            const std::optional<double> shown = lightness(area);
            return shown && (dark ? *shown < darkest : *shown > lightest);
        });
    }

    // Where a window's inside lies on the screen.
    static QRect inside(const QString& window)
    {
        const std::optional<QRect> frame = geometryOf(window);
        return frame ? *frame : QRect();
    }

    // Dark: mostly dark greys with some light text; light: mostly near-white greys with some dark text.
    static constexpr double darkest = 0.35;
    static constexpr double lightest = 0.7;
};

TEST_F(WindowsSeamTest, TheMenusShortcutsOpenSettingsEscapeClosesItAndCtrlQEndsTavelinCleanly)
{
    launch();
    focusPanel();

    ASSERT_TRUE(press(QStringLiteral("ctrl+comma")));
    const std::optional<QString> settings = shownWindow(QStringLiteral("Tavelin Settings"));
    ASSERT_TRUE(settings) << "Ctrl+, on the cabinet opens Settings";
    ASSERT_TRUE(eventually([&] { return focused() == *settings; })) << "Settings has the keyboard";

    ASSERT_TRUE(press(QStringLiteral("Escape")));
    EXPECT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin Settings")).isEmpty(); }))
        << "Escape closes Settings";
    EXPECT_FALSE(ended());

    // Ctrl+Q in Settings, a window of Tavelin other than the cabinet.
    focusPanel();
    ASSERT_TRUE(press(QStringLiteral("ctrl+comma")));
    ASSERT_TRUE(shownWindow(QStringLiteral("Tavelin Settings")));
    ASSERT_TRUE(eventually([&] { return focused() == windowsNamed(QStringLiteral("Tavelin Settings")).value(0); }));
    ASSERT_TRUE(press(QStringLiteral("ctrl+q")));
    ASSERT_TRUE(eventually([&] { return ended(); })) << "Ctrl+Q ends Tavelin";
    EXPECT_EQ(tavelin.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tavelin.process().exitCode(), 0);
}

// The desktop portal of the session answers that the desktop prefers dark, and later light.
TEST_F(WindowsSeamTest, WhenTheDesktopPrefersDarkSettingsTheMenuAndTheBrowserAreDarkAndTurnLightWithIt)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "no session bus";
    const QDBusConnection bus = QDBusConnection::sessionBus();
    DbusMock portal(bus, address, PortalSetting::portalService, PortalSetting::portalPath,
                    {PortalSetting::portalService, PortalSetting::portalPath, PortalSetting::settingsInterface});
    ASSERT_TRUE(portal.ready());
    const QDBusMessage added = portal.mock(QStringLiteral("AddMethod"),
        {QString(), QStringLiteral("ReadOne"), QStringLiteral("ss"), QStringLiteral("v"),
         QStringLiteral("ret = dbus.UInt32(1) if args == ['org.freedesktop.appearance', 'color-scheme'] else dbus.UInt32(0)")});
    ASSERT_NE(added.type(), QDBusMessage::ErrorMessage) << added.errorMessage().toStdString();

    launch();
    const QPoint door = focusPanel();
    ASSERT_TRUE(press(QStringLiteral("ctrl+comma")));
    const std::optional<QString> settings = shownWindow(QStringLiteral("Tavelin Settings"));
    ASSERT_TRUE(settings);
    const QRect settingsArea = inside(*settings);
    EXPECT_TRUE(becomes(settingsArea, true)) << "Settings is dark: " << lightness(settingsArea).value_or(-1);
    screen::keep(*screen::picture(), QStringLiteral("windows-dark-settings"));

    // The desktop turns light while Settings is open.
    portal.emitSignal(PortalSetting::settingsInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
        {ColorScheme::settingsNamespace, ColorScheme::schemeKey, QVariant::fromValue(QDBusVariant(2u))});
    EXPECT_TRUE(becomes(settingsArea, false)) << "Settings turns light with the desktop: " << lightness(settingsArea).value_or(-1);
    portal.emitSignal(PortalSetting::settingsInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
        {ColorScheme::settingsNamespace, ColorScheme::schemeKey, QVariant::fromValue(QDBusVariant(1u))});
    EXPECT_TRUE(becomes(settingsArea, true)) << "and dark again";
    ASSERT_TRUE(press(QStringLiteral("Escape")));
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin Settings")).isEmpty(); }));

    // The cabinet's menu opens down and to the right of the pointer.
    ASSERT_TRUE(xdotool(moveTo(door) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("3")}));
    const QRect menuArea(door + QPoint(12, 12), QSize(120, 60));
    EXPECT_TRUE(becomes(menuArea, true)) << "the menu is dark: " << lightness(menuArea).value_or(-1);
    screen::keep(*screen::picture(), QStringLiteral("windows-dark-menu"));

    // Show Tavelin, Close Doors, Set Up Locker…, Browse Papers….
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("Down"),
                         QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(eventually([&] { return windowsNamed(QStringLiteral("Tavelin")).size() == 2; })) << "the browser opens";
    QStringList browsers = windowsNamed(QStringLiteral("Tavelin"));
    browsers.removeAll(panelId);
    ASSERT_EQ(browsers.size(), 1);
    const QRect browserArea = inside(browsers.constFirst());
    EXPECT_TRUE(becomes(browserArea, true)) << "the browser is dark: " << lightness(browserArea).value_or(-1);
    screen::keep(*screen::picture(), QStringLiteral("windows-dark-browser"));
}

} // namespace
