#include "locker/LockerWatchdog.h"

#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "platform/processes/ExecutablePath.h"
#include "platform/processes/Pidfd.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/SessionProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace {

// True when the identifier names a process that started after this one: the application this
// watchdog was started for has ended and its identifier went to someone else.
bool startedAfterUs(pid_t pid)
{
    const auto theirs = Pidfd::startTime(pid);
    const auto ours = Pidfd::startTime(::getpid());
    return !theirs || !ours || *theirs > *ours;
}

// The application's runs of the disk-image tool on this locker's image that are still going: an
// attach it began just before it died would otherwise mount the image after the clean-up.
void awaitToolRuns(const LockerContext& context)
{
    const QString bundle = LockerPlaces::bundle(context.root);
    const QString tool = context.tool.path;
    const auto runs = ProcessTable::matching([&](const QStringList& arguments) {
        return !arguments.isEmpty() && arguments.constFirst() == tool && arguments.contains(bundle);
    });
    for (const pid_t run : runs) {
        const OwnedFd handle = Pidfd::open(run);
        if (handle)
            Pidfd::awaitExit(handle.get(), context.tool.deadlineOf(QStringLiteral("attach")));
    }
}

} // namespace

LockerWatchdog::LockerWatchdog(std::optional<QString> executable)
    : executable_(std::move(executable))
{
}

LockerWatchdog::~LockerWatchdog() = default;

std::optional<QString> LockerWatchdog::ownExecutable()
{
    const QString self = executablePath();
    if (self.isEmpty() || QFileInfo(self).fileName() != executableName)
        return std::nullopt;
    return self;
}

void LockerWatchdog::start()
{
    if (isRunning())
        return;
    if (!executable_ || !QFileInfo(*executable_).isExecutable())
        return;
    try {
        process_ = std::make_unique<SessionProcess>(*executable_, QStringList{option, QString::number(::getpid())});
    } catch (...) {
        process_.reset(); // the locker opens without a watchdog
    }
}

void LockerWatchdog::stop()
{
    if (!process_)
        return;
    // The child ends at SIGTERM; waiting for it to go (and killing one that lingers) is done off the
    // caller's thread, so that closing the locker never waits on it.
    std::shared_ptr<SessionProcess> ending(std::move(process_));
    QThreadPool::globalInstance()->start([ending] { ending->terminate(); });
}

bool LockerWatchdog::isRunning() const
{
    return process_ && process_->running();
}

std::optional<qint64> LockerWatchdog::childPid() const
{
    if (!process_)
        return std::nullopt;
    return process_->pid();
}

void LockerWatchdog::detachLocker(const LockerContext& context)
{
    const DiskImageTool& tool = context.tool;
    if (LockerPlaces::isMounted(context.root))
        Hdiutil::detachNow(tool, LockerPlaces::mountPoint(context.root));
    for (const QString& device : Hdiutil::attachedDevices(tool, LockerPlaces::bundle(context.root))) {
        try {
            Hdiutil::runSync(tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), device});
        } catch (...) {
            // Refused or not started: forced next.
            try {
                Hdiutil::runSync(tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), device, QStringLiteral("-force")});
            } catch (...) {
                // Nobody is left to tell: the next device is tried all the same.
            }
        }
    }
}

void LockerWatchdog::watch(qint32 pid, const LockerContext& context, const std::function<void()>& removeCopies)
{
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    // Only the application that started this watchdog is waited on: an identifier of 0 or less
    // (a process group to kill(2)), or one that is not our parent, means it is gone already.
    const OwnedFd process = pid > 0 ? Pidfd::open(pid) : OwnedFd();
    if (process && ::getppid() == pid && !startedAfterUs(pid))
        Pidfd::awaitExit(process.get(), std::nullopt);
    awaitToolRuns(context);
    detachLocker(context);
    if (removeCopies)
        removeCopies();
    std::exit(0);
}
