#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

// Volumes managed by UDisks2 over D-Bus: unmounting one as the user could from the file manager,
// with UDisks2's own permission checks.
namespace UdisksVolumes {

// Unmounts the file system mounted at exactly this path; none on success, else the reason.
std::optional<QString> unmount(const QDBusConnection& bus, const QString& mountPoint);

} // namespace UdisksVolumes
