#pragma once

#include "files/ShelfFile.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class LockerWatchdog;
class ShelfStore;

// The locker's observable model: a five-state machine over the encrypted image in the support
// folder, the store of the open volume's papers, and the operations that create, open and close
// it. A preview locker (welcome tour, render tools) holds a fixed state and sample papers and
// never touches the disk. Main thread only.
class Locker final : public QObject {
    Q_OBJECT

public:
    enum class State { notSetUp, locked, unlocking, unlocked, locking };
    Q_ENUM(State)

    explicit Locker(QObject* parent = nullptr);
    Locker(State preview, const QList<ShelfFile>& files, QObject* parent = nullptr);
    ~Locker() override;

    State state() const { return state_; }
    void setState(State state);
    bool isPreview() const { return preview_; }
    ShelfStore& store() const { return *store_; }
    LockerWatchdog& watchdog() const { return *watchdog_; }

    // Told true after every completed opening and false after every closing that leaves the
    // volume detached (the auto-lock listens).
    std::function<void(bool open)> onOpenChange;

    // notSetUp becomes locked once the image exists.
    void refresh();
    // Opens with the saved key; from locked only. A key the image refuses throws
    // LockerKey::NeedsRecoveryKey (wrongKey); every failure leaves the state locked.
    QCoro::Task<> unlock();
    // Opens with a typed recovery key and saves it, once it opened the image itself.
    QCoro::Task<> unlock(QString recoveryKey);
    // Makes a new image whose password is the recovery key; a failure removes what it made.
    QCoro::Task<> create(QString recoveryKey);
    // Closes, with retries; never throws.
    QCoro::Task<> lock();
    // Closes at once (quit, sleep); never throws.
    void lockNow();

    // At launch: detaches an image a crash left attached.
    static void cleanUpAfterCrash();
    static bool isMounted();
    static bool bundleExists();
    static bool mountIsPrivate();
    // A plain detach, a second one 0.3 s later, then a forced one; throws the last error.
    static QCoro::Task<> unmount();

Q_SIGNALS:
    void stateChanged(Locker::State state);

private:
    QCoro::Task<> finishOpening();
    // Attaches the image (or adopts one already mounted there); true when it attached it itself.
    QCoro::Task<bool> mount(QString password);
    void settleAfterLocking();
    void tellOpen(bool open);

    bool preview_ = false;
    bool lockWhenReady_ = false;
    State state_ = State::notSetUp;
    std::unique_ptr<ShelfStore> store_;
    std::unique_ptr<LockerWatchdog> watchdog_;
};
