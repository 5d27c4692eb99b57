#pragma once

#include "platform/volumes/MountTable.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

// Unmounting the volume a program was started from once that program has ended. A helper
// process of the same executable, started in a session of its own, waits on a pidfd of the
// program and then asks UDisks2 to unmount the volume. Everything travels as separate arguments;
// no shell ever reads the path.
namespace VolumeEject {

inline const QString option = QStringLiteral("--eject-volume");

// The helper's arguments after the executable: the option, then the process to wait for (its
// identifier and its start time, so that a reused identifier is never mistaken for it), then
// the volume's mount point.
QStringList helperArguments(pid_t pid, unsigned long long startTime, const QString& volume);

// Starts program as the helper that waits for the process (this one, as a rule) and then
// unmounts the volume. Throws std::system_error when the helper cannot be started or the process
// has already gone.
void startHelper(const QString& program, pid_t pid, const QString& volume);

using Mounts = std::function<std::vector<MountTable::Mount>()>;

// The helper itself, given the arguments after the option. Waits for the process to end, checks
// that the volume is still mounted at that very path, then unmounts it. The exit status: 0 when
// unmounted, 1 for arguments it cannot read, 2 when nothing is mounted there any more, 3 when
// the unmount failed.
int runHelper(const QStringList& arguments, const Mounts& mounts, const QDBusConnection& bus);

} // namespace VolumeEject
