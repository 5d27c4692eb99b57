/*
 * Checks that ReduceMotion follows the portal's enable-animations setting, turned round:
 * animations off means reduced motion on. Without a portal, or with one that does not know the
 * setting, it stays off. Each test starts the mock before building ReduceMotion, which first reads
 * the setting and then listens for SettingChanged. The methods given to the mock decide which kind
 * of portal it plays.
 */
#include "DbusMock.h"
#include "PrivateBus.h"
#include "WatcherOnPrivateBus.h"

#include "platform/desktop/ReduceMotion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ReduceMotionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon"; }

    // The desktop portal's Settings interface, with the given methods as python-dbusmock code.
    std::unique_ptr<DbusMock> portal(const QList<std::pair<QString, QString>>& methods)
    {
        auto mock = std::make_unique<DbusMock>(testSide, bus.address(), ReduceMotion::portalService, ReduceMotion::portalPath,
            QStringList{ReduceMotion::portalService, ReduceMotion::portalPath, ReduceMotion::settingsInterface});
        // Failures in this helper are noted without ending the test, because gtest's fatal checks
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(mock->ready());
        // A method left out of the list gets an error reply from the mock, which is how a portal
        // without ReadOne is imitated.
        for (const auto& [name, code] : methods) {
            const QDBusMessage reply = mock->mock(QStringLiteral("AddMethod"), {QString(), name, QStringLiteral("ss"), QStringLiteral("v"), code});
            EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        }
        return mock;
    }

    void changeSetting(DbusMock& mock, const QString& space, const QString& key, bool value)
    {
        // The QDBusVariant is what makes the boolean arrive as the v of "ssv".
        mock.emitSignal(ReduceMotion::settingsInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
            {space, key, QVariant::fromValue(QDBusVariant(value))});
    }

    // Declared before the connections, since both are made from it.
    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    QDBusConnection ownSide = bus.connect();
};

TEST_F(ReduceMotionTest, OffWithoutAPortal)
{
    ReduceMotion motion(ownSide);
    QSignalSpy changed(&motion, &ReduceMotion::changed);
    // Gives a failed call time to come back; reading at once would see the initial value and prove
    // little.
    QTest::qWait(100);
    EXPECT_FALSE(motion.isOn());
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(ReduceMotionTest, AnimationsTurnedOffMeanLessMotion)
{
    // False is given for exactly this namespace and key. Any other question gets True, which
    // leaves reduced motion off and fails the wait below.
    auto mock = portal({{QStringLiteral("ReadOne"), QStringLiteral("ret = False if args == ['org.gnome.desktop.interface', 'enable-animations'] else True")}});
    ReduceMotion motion(ownSide);
    // The event loop has not run since construction, so this holds as long as the constructor does
    // not block on the portal.
    EXPECT_FALSE(motion.isOn()) << "off until the portal answers";
    EXPECT_TRUE(waitFor([&] { return motion.isOn(); }));

    QSignalSpy changed(&motion, &ReduceMotion::changed);
    changeSetting(*mock, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), true);
    changeSetting(*mock, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(waitFor([&] { return !changed.isEmpty(); }));
    EXPECT_FALSE(motion.isOn());
    EXPECT_EQ(changed.size(), 1) << "other settings are not ours";
}

TEST_F(ReduceMotionTest, OlderPortalsAnswerReadWithTheValueWrappedTwice)
{
    // With Read as the sole method, the watcher has to fall back on it and take off both variant
    // layers to reach the False.
    auto mock = portal({{QStringLiteral("Read"), QStringLiteral("ret = dbus.Boolean(False, variant_level=2)")}});
    ReduceMotion motion(ownSide);
    EXPECT_TRUE(waitFor([&] { return motion.isOn(); }));
}

TEST_F(ReduceMotionTest, APortalThatDoesNotKnowTheSettingLeavesItOff)
{
    auto mock = portal({{QStringLiteral("ReadOne"), QStringLiteral("raise dbus.exceptions.DBusException('not found', name='org.freedesktop.portal.Error.NotFound')")}});
    ReduceMotion motion(ownSide);
    QSignalSpy changed(&motion, &ReduceMotion::changed);
    // An error must not be read as false, which would mean animations off and turn reduced motion
    // on.
    QTest::qWait(200);
    EXPECT_FALSE(motion.isOn());
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(ReduceMotionTest, OnlyThePortalCanChangeIt)
{
    // Animations are on, so reduced motion starts off and stays off unless the forged false gets
    // through.
    auto mock = portal({{QStringLiteral("ReadOne"), QStringLiteral("ret = True")}});
    ReduceMotion motion(ownSide);
    QSignalSpy changed(&motion, &ReduceMotion::changed);
    QDBusMessage forged = QDBusMessage::createSignal(ReduceMotion::portalPath, ReduceMotion::settingsInterface, QStringLiteral("SettingChanged"));
    forged << ReduceMotion::settingsNamespace << ReduceMotion::animationsKey << QVariant::fromValue(QDBusVariant(false));
    ASSERT_TRUE(testSide.send(forged));
    changeSetting(*mock, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), false); // sent after the forgery
    // No change is expected, so there is no condition to wait for and a fixed time has to do.
    QTest::qWait(200);
    EXPECT_FALSE(motion.isOn());
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
