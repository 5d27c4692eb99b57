/*
 * Holds both ends of a handover between two processes. startHelper() packs the process's identity
 * and the volume into arguments, and runHelper() unpacks them in the new process, waits, and
 * unmounts.
 */
#include "platform/volumes/VolumeEject.h"

#include "platform/processes/Pidfd.h"
#include "platform/processes/SessionProcess.h"
#include "platform/volumes/UdisksVolumes.h"

#include <QFile>

#include <cstdio>

#include <system_error>

namespace VolumeEject {
namespace {

// Waits for the process unless it has ended already (gone, or its identifier now names another).
void awaitEnd(pid_t pid, unsigned long long startTime)
{
    // The pidfd is opened before the start time is compared: a match then shows that the handle
    // holds the intended process. In the reverse order the identifier could be reused between the
    // two steps.
    const OwnedFd handle = Pidfd::open(pid);
    if (!handle || Pidfd::startTime(pid) != startTime)
        return;
    Pidfd::awaitExit(handle.get(), std::nullopt);
}

} // namespace

QStringList helperArguments(pid_t pid, unsigned long long startTime, const QString& volume)
{
    return {option, QString::number(pid), QString::number(startTime), volume};
}

void startHelper(const QString& program, pid_t pid, const QString& volume)
{
    const std::optional<unsigned long long> start = Pidfd::startTime(pid);
    if (!start)
        throw std::system_error(ESRCH, std::generic_category(), "Couldn't read the process's start time");
    SessionProcess helper(program, helperArguments(pid, *start, volume));
}

int runHelper(const QStringList& arguments, const Mounts& mounts, const QDBusConnection& bus)
{
    if (arguments.size() != 3)
        return 1;
    bool pidOk = false;
    bool startOk = false;
    const int pid = arguments.at(0).toInt(&pidOk);
    const unsigned long long start = arguments.at(1).toULongLong(&startOk);
    const QString& volume = arguments.at(2);
    // Zero and negative identifiers name no single process, and a mount point is an absolute path.
    if (!pidOk || !startOk || pid <= 0 || !volume.startsWith(u'/'))
        return 1;
    awaitEnd(pid, start);
    // Read only after the wait, which may be long: a table taken earlier could still list a volume
    // unmounted meanwhile.
    const std::vector<MountTable::Mount> table = mounts();
    if (!MountTable::find(table, QFile::encodeName(volume).toStdString()))
        return 2;
    if (const auto failure = UdisksVolumes::unmount(bus, volume)) {
        std::fprintf(stderr, "Couldn't unmount %s: %s\n", qPrintable(volume), qPrintable(*failure));
        return 3;
    }
    return 0;
}

} // namespace VolumeEject
