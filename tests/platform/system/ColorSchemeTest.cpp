/*
 * Checks where ColorScheme gets dark or light from: the desktop portal's setting when a portal
 * answers, the application palette otherwise. Each test sets a palette first, then starts a mocked
 * portal if it needs one, and builds ColorScheme last, so the first answer is the palette's and a
 * later one shows what the portal changed. The mock is driven through testSide while ColorScheme
 * listens on ownSide, both on one private bus.
 */
#include "DbusMock.h"
#include "PrivateBus.h"
#include "WatcherOnPrivateBus.h"
#include "PaletteSwap.h"

#include "platform/desktop/ColorScheme.h"

#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ColorSchemeTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a bus without
    // an address.
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon"; }

    // The desktop portal's Settings interface answering ReadOne with python-dbusmock code.
    std::unique_ptr<DbusMock> portal(const QString& code)
    {
        auto mock = std::make_unique<DbusMock>(testSide, bus.address(), PortalSetting::portalService, PortalSetting::portalPath,
            QStringList{PortalSetting::portalService, PortalSetting::portalPath, PortalSetting::settingsInterface});
        // EXPECT, not ASSERT: gtest's fatal checks need a function returning void, and this one
        // returns the mock.
        EXPECT_TRUE(mock->ready());
        const QDBusMessage reply = mock->mock(QStringLiteral("AddMethod"), {QString(), QStringLiteral("ReadOne"), QStringLiteral("ss"), QStringLiteral("v"), code});
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        return mock;
    }

    void changeScheme(DbusMock& mock, const QString& space, uint value)
    {
        // Wrapping the number in a QDBusVariant makes it the v of "ssv"; a bare uint would not
        // match that signature.
        mock.emitSignal(PortalSetting::settingsInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
            {space, ColorScheme::schemeKey, QVariant::fromValue(QDBusVariant(value))});
    }

    // Must stay above the two connections, whose initialisers call it.
    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    QDBusConnection ownSide = bus.connect();
};

TEST_F(ColorSchemeTest, OneMeansDarkAndItIsFollowed)
{
    const PaletteSwap light(QColor(Qt::white));
    // Answers 1 to exactly this namespace and key and 0 to anything else, so asking for the wrong
    // setting would leave the scheme light and fail the wait below.
    auto mock = portal(QStringLiteral(
        "ret = dbus.UInt32(1) if args == ['org.freedesktop.appearance', 'color-scheme'] else dbus.UInt32(0)"));
    ColorScheme scheme(ownSide);
    EXPECT_FALSE(scheme.isDark()) << "the light palette until the portal answers";
    EXPECT_TRUE(waitFor([&] { return scheme.isDark(); }));

    QSignalSpy changed(&scheme, &ColorScheme::changed);
    changeScheme(*mock, QStringLiteral("org.gnome.desktop.interface"), 2);
    changeScheme(*mock, ColorScheme::settingsNamespace, 2); // prefers light
    ASSERT_TRUE(waitFor([&] { return !changed.isEmpty(); }));
    EXPECT_FALSE(scheme.isDark());
    // With the light palette, going from 2 to 0 stays light and emits nothing. The 1 after it
    // turns dark, so three values give two signals: false, then true.
    changeScheme(*mock, ColorScheme::settingsNamespace, 0); // no preference
    changeScheme(*mock, ColorScheme::settingsNamespace, 1);
    ASSERT_TRUE(waitFor([&] { return changed.size() == 2; }));
    EXPECT_TRUE(scheme.isDark());
    EXPECT_EQ(changed.at(0).at(0).toBool(), false);
    EXPECT_EQ(changed.at(1).at(0).toBool(), true);
}

TEST_F(ColorSchemeTest, ThePortalOutranksThePalette)
{
    const PaletteSwap dark(QColor(0x20, 0x20, 0x24));
    auto mock = portal(QStringLiteral("ret = dbus.UInt32(2)"));
    ColorScheme scheme(ownSide);
    EXPECT_TRUE(scheme.isDark()) << "the dark palette until the portal answers";
    EXPECT_TRUE(waitFor([&] { return !scheme.isDark(); }));
}

TEST_F(ColorSchemeTest, WithoutAPortalThePaletteTellsAndIsFollowed)
{
    const PaletteSwap light(QColor(0xF6, 0xF5, 0xF4));
    ColorScheme scheme(ownSide);
    QSignalSpy changed(&scheme, &ColorScheme::changed);
    // Runs the event loop long enough for a failed portal call to come back.
    QTest::qWait(100);
    EXPECT_FALSE(scheme.isDark());

    const PaletteSwap dark(QColor(0x24, 0x24, 0x24));
    // Checked without a wait: the signal must be out by the time the PaletteSwap constructor
    // returns.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_TRUE(scheme.isDark());
}

TEST_F(ColorSchemeTest, APortalThatDoesNotKnowTheSettingLeavesThePalette)
{
    const PaletteSwap dark(QColor(0x24, 0x24, 0x24));
    auto mock = portal(QStringLiteral("raise dbus.exceptions.DBusException('not found', name='org.freedesktop.portal.Error.NotFound')"));
    ColorScheme scheme(ownSide);
    QSignalSpy changed(&scheme, &ColorScheme::changed);
    // An error taken for "no preference, so light" would flip the dark palette within this wait.
    QTest::qWait(200);
    EXPECT_TRUE(scheme.isDark());
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
