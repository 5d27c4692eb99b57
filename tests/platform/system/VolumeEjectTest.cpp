/*
 * Checks the unmounting helper from both ends against a mock UDisks2 on a private bus. One test
 * starts the real helper process through startHelper and follows it by two files: the argument it
 * received and the log that the mock's Unmount writes. The other calls runHelper directly with
 * made-up mount tables and compares its exit codes. The fixture's volume path is full of
 * characters special to a shell, and it has to be the same in the mock's mount point, the mount
 * table and the arguments for an unmount to happen.
 */
#include "DbusMock.h"
#include "DiesWithTest.h"
#include "PrivateBus.h"
#include "ScopedEnv.h"

#include "platform/volumes/VolumeEject.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// UDisks2 as far as unmounting goes: two block devices with file systems, one mounted at the
// volume; each Unmount call appends the device's name to a log file.
const char* udisksTemplate = R"(import dbus
BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2/Manager'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = True
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
BLOCKS = '/org/freedesktop/UDisks2/block_devices/'

def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'GetBlockDevices', 'a{sv}', 'ao',
                   'ret = [dbus.ObjectPath("%sloop6"), dbus.ObjectPath("%sloop7")]' % (BLOCKS, BLOCKS))
    for name, point in (('loop6', b'/media/ann/Other'), ('loop7', parameters['mount'].encode())):
        mock.AddObject(BLOCKS + name, FILESYSTEM,
                       {'MountPoints': dbus.Array([dbus.ByteArray(point + b'\0')], signature='ay')},
                       [('Unmount', 'a{sv}', '', 'open(%r, "a").write("%s\\n")' % (parameters['log'], name))])
)";

// A mount table line for the mount point, escaped as the kernel writes it.
QByteArray mountLine(const QString& point)
{
    // Space, tab, newline and backslash become a backslash and three octal digits: a space is 32,
    // octal 40, padded to \040, and a backslash is 92, so \134. Unescaped, a space in the path
    // would end the field early.
    QByteArray escaped;
    for (const char c : point.toUtf8()) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            escaped += QByteArray("\\") + QByteArray::number(int(c), 8).rightJustified(3, '0');
        else
            escaped += c;
    }
    return "80 30 7:7 / " + escaped + " ro,nosuid,nodev shared:9 - iso9660 /dev/loop7 ro\n";
}

// A missing file reads as empty, so the log can be compared before the first Unmount has created
// it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class VolumeEjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
        QFile script(folder.filePath(QStringLiteral("udisks_fake.py")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(udisksTemplate);
        // Closing writes out the buffered text before the mock's process loads the script.
        script.close();
        // Passed as JSON, so the quotes and backslash in the volume's path reach load() unchanged
        // as parameters['mount'].
        const QJsonObject parameters{{QStringLiteral("mount"), volume}, {QStringLiteral("log"), log}};
        udisks = std::make_unique<DbusMock>(testSide, bus.address(), QStringLiteral("org.freedesktop.UDisks2"),
            QStringLiteral("/org/freedesktop/UDisks2/Manager"),
            QStringList{QStringLiteral("--template"), script.fileName(), QStringLiteral("-p"),
                QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
        ASSERT_TRUE(udisks->ready());
    }

    // Declared first, because the paths below are built from it.
    QTemporaryDir folder;
    // Quotes, a command substitution and backticks: a shell would run them.
    QString volume = QStringLiteral("/media/ann/Tavelin \"1\" $(touch %1) `touch %2` \\x")
                         .arg(folder.filePath(QStringLiteral("ran1")), folder.filePath(QStringLiteral("ran2")));
    QString log = folder.filePath(QStringLiteral("unmounts.log"));
    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    std::unique_ptr<DbusMock> udisks;
};

TEST_F(VolumeEjectTest, TheHelperGetsThePathAsOneArgumentWaitsForTheProcessAndUnmountsIt)
{
    const QString table = folder.filePath(QStringLiteral("mountinfo"));
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mountLine(QStringLiteral("/media/ann/Other")) + mountLine(volume));
    file.close();
    const QString received = folder.filePath(QStringLiteral("received"));
    // Set before startHelper, since the helper process inherits them and reads its bus, mount
    // table and record file from them.
    const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    const ScopedEnv mountinfo("TAVELIN_TEST_MOUNTINFO", table.toUtf8());
    const ScopedEnv record("TAVELIN_TEST_RECEIVED", received.toUtf8());

    QProcess running;
    dieWithTest(running);
    running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(running.waitForStarted(5000));
    VolumeEject::startHelper(QStringLiteral(TAVELIN_EJECT_HELPER), pid_t(running.processId()), volume);

    // The helper creates the file before it writes to it, so existence alone is not enough and the
    // contents get a wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(received); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return contents(received) == volume.toUtf8(); }, 10000)) << "byte for byte";
    // Checked once the argument is recorded, so the helper is known to have started.
    EXPECT_EQ(contents(log), QByteArray()) << "nothing unmounted while the process runs";

    running.kill();
    // Also collects the exit status; until then the killed process would linger as a zombie under
    // its identifier.
    running.waitForFinished(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return contents(log) == "loop7\n"; }, 10000)) << contents(log).toStdString();
    // These files would exist had a shell expanded the $(...) or the backticks in the path.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ran1"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ran2"))));
}

TEST_F(VolumeEjectTest, UnmountsOnlyWhatIsStillMountedAtThatVeryPath)
{
    // This process's identifier with a start time that is not its own: a process that has gone.
    const QStringList arguments{QString::number(::getpid()), QStringLiteral("1"), volume};
    const auto mounted = [&](const QString& point) {
        // The inner lambda copies the point, because it is called after the reference parameter is
        // gone.
        return [point] { return MountTable::parse(mountLine(point).toStdString()); };
    };
    // A longer path and then a shorter one that merely begin alike: neither is the volume, so the
    // result is 2 and nothing is unmounted.
    EXPECT_EQ(VolumeEject::runHelper(arguments, mounted(volume + QStringLiteral("/inner")), testSide), 2);
    EXPECT_EQ(VolumeEject::runHelper(arguments, mounted(QStringLiteral("/media/ann/Tavelin")), testSide), 2);
    EXPECT_EQ(contents(log), QByteArray());
    // Here the table does list the path, so the 1 comes from the arguments: an identifier that is
    // no number, then a path that is not absolute.
    EXPECT_EQ(VolumeEject::runHelper({QStringLiteral("x"), QStringLiteral("1"), volume}, mounted(volume), testSide), 1);
    EXPECT_EQ(VolumeEject::runHelper({QString::number(::getpid()), QStringLiteral("1"), QStringLiteral("relative")},
                  mounted(QStringLiteral("relative")), testSide),
        1);

    // The same arguments as in the first two calls; just the table differs.
    EXPECT_EQ(VolumeEject::runHelper(arguments, mounted(volume), testSide), 0);
    EXPECT_EQ(contents(log), QByteArray("loop7\n"));
}

} // namespace
