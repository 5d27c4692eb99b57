/*
 * Checks that idle times read over D-Bus come back in seconds, or as nullopt when the service
 * refuses, answers with another type or has left the bus. One table drives it all: each case mocks
 * a service, reads the idle time through a fresh source, stops the mock and reads again through
 * the same source.
 */
#include "DbusMock.h"
#include "PrivateBus.h"

#include "platform/session/DbusIdleSource.h"

#include <gtest/gtest.h>

namespace {

class DbusIdleSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon"; }

    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    QDBusConnection sourceSide = bus.connect();
};

const QString mutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString saverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

TEST_F(DbusIdleSourceTest, IdleTimeIsReadFromEachService)
{
    // The services answer in milliseconds, so 4200 becomes 4.2. The case with 5000000000 is above
    // 4294967295, the largest 32-bit unsigned value, and would come out wrong if the reply were
    // narrowed on the way.
    const struct {
        const char* what;
        QString service;
        QString path;
        QString method;
        QString type;
        QString code;
        std::optional<double> expected;
    } cases[] = {
        {"GNOME", DbusIdleSource::mutterService, mutterPath, QStringLiteral("GetIdletime"), QStringLiteral("t"),
            QStringLiteral("ret = 4200"), 4.2},
        {"GNOME after days", DbusIdleSource::mutterService, mutterPath, QStringLiteral("GetIdletime"), QStringLiteral("t"),
            QStringLiteral("ret = 5000000000"), 5000000.0},
        {"screen saver", DbusIdleSource::screenSaverService, saverPath, QStringLiteral("GetSessionIdleTime"),
            QStringLiteral("u"), QStringLiteral("ret = 90000"), 90.0},
        {"refused", DbusIdleSource::screenSaverService, saverPath, QStringLiteral("GetSessionIdleTime"), QStringLiteral("u"),
            QStringLiteral("raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.NotSupported')"),
            std::nullopt},
        {"not a number", DbusIdleSource::mutterService, mutterPath, QStringLiteral("GetIdletime"), QStringLiteral("s"),
            QStringLiteral("ret = 'soon'"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbusMock mock(testSide, bus.address(), c.service, c.path, {c.service, c.path, c.service});
        ASSERT_TRUE(mock.ready());
        // The empty third argument is the input signature: these methods take no arguments. `type`
        // is the signature of the reply.
        mock.mock(QStringLiteral("AddMethod"), {c.service, c.method, QString(), c.type, c.code});
        auto source = c.service == DbusIdleSource::mutterService ? DbusIdleSource::mutter(sourceSide)
                                                                 : DbusIdleSource::screenSaver(sourceSide);
        EXPECT_EQ(source->idleSeconds(), c.expected);
        mock.stop();
        // Killing the process does not free the name at once. Later cases use the same names
        // again, and a name still registered would make the next mock look ready too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !testSide.interface()->isServiceRegistered(c.service).value(); }, 10000));
        EXPECT_EQ(source->idleSeconds(), std::nullopt) << "a service that left answers none";
    }
}

} // namespace
