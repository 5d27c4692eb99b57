#include "platform/volumes/MountTable.h"
#include "platform/volumes/VolumeEject.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>

// Stands in for the application's executable in its unmounting mode. The test hands it the mount
// table to believe (TAVELIN_TEST_MOUNTINFO) and a file where it records the volume argument's raw
// bytes as it received them (TAVELIN_TEST_RECEIVED); the bus is the test's private one.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 5 || QString::fromLocal8Bit(argv[1]) != VolumeEject::option)
        return 10;
    QFile received(qEnvironmentVariable("TAVELIN_TEST_RECEIVED"));
    if (!received.open(QIODevice::WriteOnly))
        return 11;
    received.write(argv[4]);
    received.close();

    const QString table = qEnvironmentVariable("TAVELIN_TEST_MOUNTINFO");
    const VolumeEject::Mounts mounts = [table] {
        QFile file(table);
        file.open(QIODevice::ReadOnly);
        return MountTable::parse(file.readAll().toStdString());
    };
    const QDBusConnection bus
        = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("eject"));
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return VolumeEject::runHelper(arguments, mounts, bus);
}
