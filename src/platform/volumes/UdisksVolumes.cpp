/*
 * Finds the block device behind a mount point and has UDisks2 unmount it. unmount() lists the
 * block devices, asks each in turn for its mount points and stops at the first match. Each request
 * goes through call(), which blocks the calling thread until the reply or the timeout.
 */
#include "platform/volumes/UdisksVolumes.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QVariantMap>

namespace UdisksVolumes {
namespace {

const QString service = QStringLiteral("org.freedesktop.UDisks2");
const QString filesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
// In milliseconds and for each call separately, so an unmount that asks several devices can wait
// longer in total.
constexpr int timeout = 30000;

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
    const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeout);
}

// An empty list alone does not tell failure from a machine without devices; error carries the
// reason when the request failed.
QList<QDBusObjectPath> blockDevices(const QDBusConnection& bus, QString& error)
{
    const QDBusMessage reply = call(bus, QStringLiteral("/org/freedesktop/UDisks2/Manager"),
        QStringLiteral("org.freedesktop.UDisks2.Manager"), QStringLiteral("GetBlockDevices"), {QVariantMap{}});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        error = reply.errorMessage();
        return {};
    }
    QList<QDBusObjectPath> paths;
    reply.arguments().front().value<QDBusArgument>() >> paths;
    return paths;
}

// The mount points of a block device's file system; empty when it has none.
QList<QByteArray> mountPoints(const QDBusConnection& bus, const QDBusObjectPath& block)
{
    const QDBusMessage reply = call(bus, block.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), {filesystem, QStringLiteral("MountPoints")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the property in a D-Bus variant, which is unwrapped first. The array of byte
    // arrays inside is still in wire form, so it is read element by element below.
    const QVariant value = reply.arguments().front().value<QDBusVariant>().variant();
    QList<QByteArray> points;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QByteArray point;
        argument >> point;
        // UDisks2 ends each path with a NUL byte.
        if (point.endsWith('\0'))
            point.chop(1);
        points.append(point);
    }
    argument.endArray();
    return points;
}

} // namespace

std::optional<QString> unmount(const QDBusConnection& bus, const QString& mountPoint)
{
    QString error;
    // UDisks2 reports paths as raw bytes, so the comparison is made in the file system's encoding
    // rather than on QStrings.
    const QByteArray wanted = QFile::encodeName(mountPoint);
    for (const QDBusObjectPath& block : blockDevices(bus, error)) {
        // A device without a file system gives an empty list and is passed over here.
        if (!mountPoints(bus, block).contains(wanted))
            continue;
        const QDBusMessage reply = call(bus, block.path(), filesystem, QStringLiteral("Unmount"), {QVariantMap{}});
        if (reply.type() == QDBusMessage::ReplyMessage)
            return std::nullopt;
        // The first matching device decides: after a refusal no other device is tried.
        return reply.errorMessage();
    }
    // A failed listing also leaves the loop without a match, so its reason must come before the
    // message that nothing is mounted.
    if (!error.isEmpty())
        return error;
    return QStringLiteral("No volume is mounted at %1.").arg(mountPoint);
}

} // namespace UdisksVolumes
