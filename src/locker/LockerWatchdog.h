#pragma once

#include "locker/LockerContext.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SessionProcess;

// While the locker is open, a second copy of the application's own executable waits, in a
// session of its own, for the application to end; then it detaches the locker and removes the
// handed-out copies, so that a crash, a force quit or a kill never leaves the volume attached.
// The locker model starts it after every opening and stops it when the locker settles closed.
class LockerWatchdog {
public:
    // The option that puts the executable in watchdog mode, followed by the process to guard.
    static inline const QString option = QStringLiteral("--locker-watchdog");
    // ownExecutable() gives the running executable only under this name.
    static inline const QString executableName = QStringLiteral("tavelin");

    // Starts the executable when it is given; none starts nothing.
    explicit LockerWatchdog(std::optional<QString> executable);
    // Leaves a running child alone: it must outlive this process to be of any use.
    ~LockerWatchdog();
    LockerWatchdog(const LockerWatchdog&) = delete;
    LockerWatchdog& operator=(const LockerWatchdog&) = delete;

    // The running executable when its file name is executableName; none otherwise.
    static std::optional<QString> ownExecutable();

    // Starts a child unless one runs; a missing executable or a failed launch starts nothing.
    void start();
    // Ends the child (SIGTERM: it cleans nothing) and forgets it at once; a worker thread waits for
    // it to go, kills it if it lingers, and reaps it.
    void stop();
    bool isRunning() const;
    // The child's process identifier while one is held.
    std::optional<qint64> childPid() const;

    // Watchdog mode: ignores SIGINT and SIGHUP, waits on a pidfd for the process to end (at once
    // when it no longer exists, is not this process's parent, is 0 or less, or names a process
    // that started after this one, so a reused identifier is never mistaken for the application),
    // lets the application's tool runs on the image end, then detaches the locker of the context,
    // runs removeCopies and exits with status 0. Never signals anything. Never returns.
    [[noreturn]] static void watch(qint32 pid, const LockerContext& context, const std::function<void()>& removeCopies);

    // The watchdog's clean-up, without exiting: the mount point if mounted, then every device
    // still attached from the image (quietly, then by force).
    static void detachLocker(const LockerContext& context);

private:
    std::optional<QString> executable_;
    std::unique_ptr<SessionProcess> process_;
};
