#include "AwaitTask.h"
#include "SampleKey.h"
#include "ScopedEnv.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include "../../platform/system/PrivateBus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A session bus on which no keyring runs (nothing on it can be started on demand either), and a
// process of the locker's own using it as its session bus: libsecret keeps the first bus it met
// for the life of a process.
class NoKeyringTest : public ::testing::Test {
protected:
    void TearDown() override { Hdiutil::detachNow(tool, LockerPlaces::mountPoint(root)); }

    // What the locker said, run in a process whose session bus has no keyring.
    QString run(const QString& mode)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("TAVELIN_ROOT"), *root);
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TAVELIN_WATCHDOG_HELPER), {mode});
        if (!process.waitForFinished(120000))
            return QStringLiteral("no end");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    PrivateBus bus;
    QTemporaryDir temp;
    Paths::Root root = temp.path();
    const DiskImageTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
};

TEST_F(NoKeyringTest, SettingUpSaysSoPlainlyAndRemovesTheNewImage)
{
    ASSERT_FALSE(bus.address().isEmpty());
    EXPECT_EQ(run(QStringLiteral("--create-in-keyring")), LockerKey::Keychain::notRunning);
    EXPECT_FALSE(QFileInfo::exists(LockerPlaces::bundle(root)));
    EXPECT_FALSE(LockerPlaces::isMounted(root));
}

TEST_F(NoKeyringTest, OpeningSaysSoPlainlyAndLeavesTheLockerClosed)
{
    ASSERT_FALSE(bus.address().isEmpty());
    Paths::makeSupport(root);
    awaitTask(Hdiutil::create(tool, LockerPlaces::bundle(root), sampleKey));
    EXPECT_EQ(run(QStringLiteral("--open-from-keyring")), LockerKey::Keychain::notRunning);
    EXPECT_FALSE(LockerPlaces::isMounted(root));
}

} // namespace
