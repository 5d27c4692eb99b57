#pragma once

#include "files/ShelfFile.h"
#include "locker/LockerContext.h"
#include "locker/Ticker.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

class LockerDisk;
class LockerWatchdog;
class ShelfStore;

// The locker's observable model: a five-state machine over the encrypted image in the support
// folder of its context, the store of the open volume's papers, and the operations that create,
// open and close it. Every action on the disk goes through the locker's LockerDisk. A preview
// locker (welcome tour, render tools) shows a state it is given and sample papers; it has no
// LockerDisk, so it cannot touch the disk. Main thread only.
class Locker final : public QObject {
    Q_OBJECT

public:
    enum class State { notSetUp, locked, unlocking, unlocked, locking };
    Q_ENUM(State)

    // While unlocked, the volume is checked on this beat (and at every reload of its papers).
    static constexpr std::chrono::seconds volumeCheckInterval{5};

    // How long each detach of lockNow() may take: the plain one, then the forced one.
    static constexpr std::chrono::seconds lockNowDeadline{5};

    // Said when the locker closed because the gocryptfs daemon serving its volume had ended.
    static const QString volumeStoppedAnswering;

    // Without a beat, the open volume is checked on a coarse timer; tests move their own by hand.
    explicit Locker(LockerContext context, std::unique_ptr<Ticker> volumeBeat = nullptr, QObject* parent = nullptr);
    // A preview whose papers lie below the mount point of the root; only the paths are used.
    Locker(State preview, const QList<ShelfFile>& files, Paths::Root root = std::nullopt, QObject* parent = nullptr);
    ~Locker() override;

    State state() const { return state_; }
    bool isPreview() const { return !disk_; }
    // A preview shows this state from now on; a real locker ignores it.
    void setPreviewState(State state);
    const LockerContext& context() const { return context_; }
    ShelfStore& store() const { return *store_; }
    // None in a preview.
    LockerWatchdog* watchdog() const;

    QString mountPoint() const;
    // Whether the path lies below the mount point (see LockerPlaces::contains).
    bool contains(const QString& path) const;
    // What the disk says; a preview has no volume and no image, and says false.
    bool isMounted() const;
    bool bundleExists() const;
    bool mountIsPrivate() const;

    // notSetUp becomes locked once the image exists.
    void refresh();
    // Opens with the saved key; from locked only. A key the image refuses throws
    // LockerKey::NeedsRecoveryKey (wrongKey); every failure leaves the state locked.
    QCoro::Task<> unlock();
    // Opens with a typed recovery key and saves it, once it opened the image itself. What is
    // tried and saved is one and the same password: the canonical key when the text is a possible
    // recovery key, else the text without surrounding white space. A saved key or a typed text
    // that is not one line (a line feed or a NUL) throws UserError, refused (a saved one
    // NeedsRecoveryKey, damaged) before anything is tried; a key the image refuses throws
    // UserError, wrongKey.
    QCoro::Task<> unlock(QString recoveryKey);
    // Makes a new image whose password is the recovery key, taken as unlock(recoveryKey) takes it;
    // a failure removes what it made.
    QCoro::Task<> create(QString recoveryKey);
    // Closes, with retries; never throws.
    QCoro::Task<> lock();
    // Closes at once (quit, sleep), each detach within lockNowDeadline; never throws.
    void lockNow();

    // At launch: detaches an image a crash left attached.
    void cleanUpAfterCrash();
    // A plain detach, a second one 0.3 s later, then a forced one, each only while the volume is
    // still mounted; throws the last error.
    QCoro::Task<> unmount();

    // While unlocked: asks the volume, off the main thread, whether it still answers. A volume
    // whose daemon has ended is detached and the locker settles closed, saying
    // volumeStoppedAnswering. Never throws; the beat runs it.
    QCoro::Task<> checkVolume();

Q_SIGNALS:
    void stateChanged(Locker::State state);
    // True after every completed opening and false after every closing that leaves the volume
    // detached (the auto-lock listens).
    void openChanged(bool open);
    // A sentence for the user about something the locker did on its own.
    void notice(const QString& sentence);

private:
    void setState(State state);
    QCoro::Task<> finishOpening(LockerDisk& disk);
    QCoro::Task<> closeDeadVolume();
    void settleAfterLocking(LockerDisk& disk);
    // An opening failed: back to locked, and the watchdog ends unless a volume stayed attached.
    void abandonOpening(LockerDisk& disk);
    void stopWatchdogUnlessOpen(LockerDisk& disk);
    void watchVolume(bool open);

    LockerContext context_;
    // None in a preview.
    std::unique_ptr<LockerDisk> disk_;
    bool lockWhenReady_ = false;
    bool checking_ = false;
    State state_ = State::notSetUp;
    std::unique_ptr<ShelfStore> store_;
    std::unique_ptr<Ticker> volumeBeat_;
};
