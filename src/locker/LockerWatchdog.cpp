#include "locker/LockerWatchdog.h"

#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "platform/ExecutablePath.h"
#include "platform/Pidfd.h"
#include "platform/SessionProcess.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace {

std::optional<std::optional<QString>> executableOverride;

// True when the identifier names a process that started after this one: the application this
// watchdog was started for has ended and its identifier went to someone else.
bool startedAfterUs(pid_t pid)
{
    const auto theirs = Pidfd::startTime(pid);
    const auto ours = Pidfd::startTime(::getpid());
    return !theirs || !ours || *theirs > *ours;
}

} // namespace

LockerWatchdog::LockerWatchdog() = default;
LockerWatchdog::~LockerWatchdog() = default;

std::optional<QString> LockerWatchdog::executable()
{
    if (executableOverride)
        return *executableOverride;
    static const std::optional<QString> path = []() -> std::optional<QString> {
        const QString self = executablePath();
        if (self.isEmpty() || QFileInfo(self).fileName() != executableName)
            return std::nullopt;
        return self;
    }();
    return path;
}

void LockerWatchdog::setExecutable(std::optional<QString> path)
{
    executableOverride = std::move(path);
}

void LockerWatchdog::start()
{
    if (isRunning())
        return;
    const auto program = executable();
    if (!program || !QFileInfo(*program).isExecutable())
        return;
    try {
        process_ = std::make_unique<SessionProcess>(*program, QStringList{option, QString::number(::getpid())});
    } catch (...) {
        process_.reset(); // the locker opens without a watchdog
    }
}

void LockerWatchdog::stop()
{
    if (process_)
        process_->terminate();
    process_.reset();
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

void LockerWatchdog::detachLocker()
{
    if (LockerPlaces::isMounted())
        Hdiutil::detachNow(LockerPlaces::mountPoint());
    for (const QString& device : Hdiutil::attachedDevices(LockerPlaces::bundle())) {
        try {
            Hdiutil::runSync({QStringLiteral("detach"), QStringLiteral("-quiet"), device});
        } catch (...) {
            // Refused or not started: forced next.
            try {
                Hdiutil::runSync({QStringLiteral("detach"), QStringLiteral("-quiet"), device, QStringLiteral("-force")});
            } catch (...) {
                // Nobody is left to tell: the next device is tried all the same.
            }
        }
    }
}

void LockerWatchdog::watch(qint32 pid, const std::function<void()>& removeCopies)
{
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    const OwnedFd process = pid > 0 ? Pidfd::open(pid) : OwnedFd();
    if (process && !startedAfterUs(pid))
        Pidfd::awaitExit(process.get(), std::nullopt);
    detachLocker();
    if (removeCopies)
        removeCopies();
    std::exit(0);
}
