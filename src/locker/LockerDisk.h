#pragma once

#include "locker/LockerContext.h"
#include "locker/LockerKey.h"
#include "locker/LockerWatchdog.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <chrono>

// A real locker's way to the disk: every action of the locker on its image, its mount point, its
// key and its watchdog goes through here, for the context it was made with. A preview locker has
// none, so nothing it does can reach the disk. The locker model keeps the states and decides when;
// this only acts. Main thread, except where said.
class LockerDisk final {
public:
    explicit LockerDisk(LockerContext context);
    LockerDisk(const LockerDisk&) = delete;
    LockerDisk& operator=(const LockerDisk&) = delete;

    const LockerContext& context() const { return context_; }
    LockerWatchdog& watchdog() { return watchdog_; }

    QString mountPoint() const;
    bool isMounted() const;
    bool bundleExists() const;
    bool mountIsPrivate() const;
    // Whether a volume is mounted and no longer answers; it may wait on a slow daemon.
    bool isStale() const;
    // isStale() asked on a worker thread.
    QFuture<bool> staleProbe() const;

    // The saved key, after the user was checked; throws as LockerKey::open.
    QCoro::Task<LockerKey::Opened> openKey(QString reason) const;
    // Saves the key where the locker keeps keys; throws as LockerKey::save.
    void saveKey(const QString& key) const;
    // Moves a key that opened the image to where it belongs now; failures change nothing.
    void tidyKey(const LockerKey::Opened& opened) const;

    // Attaches the image with the password (or adopts a volume already mounted there that still
    // answers, after detaching a stale one); true when it attached it itself.
    QCoro::Task<bool> mount(QString password);
    // Makes the support folder for a new image; throws UserError when it cannot be made or an
    // image is already there, having made nothing else.
    void prepareNewImage() const;
    // Makes the image, attaches it for a moment under the watchdog, marks the volume unindexed,
    // detaches it and saves the key; a failure removes what it made and throws.
    QCoro::Task<> makeImage(QString password);
    // A plain detach, a second one 0.3 s later, then a forced one, each only while the volume is
    // still mounted; throws the last error. Copies what it needs: the disk may go meanwhile.
    QCoro::Task<> unmount() const;
    // Detaches at once, each run within the deadline.
    void detachNow(std::chrono::milliseconds deadline) const;
    // Detaches an image a crash left attached, if there is an image.
    void cleanUpAfterCrash() const;

private:
    void makeSupportFolder() const;
    void makeMountPoint() const;
    void makeMountPrivate() const;
    // After a failed create: the volume detached if it is mounted, and the image removed.
    void removeNewImage() const;

    LockerContext context_;
    LockerWatchdog watchdog_;
};
