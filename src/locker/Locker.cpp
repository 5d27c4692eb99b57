#include "locker/Locker.h"

#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/LockerDisk.h"
#include "locker/LockerPlaces.h"
#include "locker/RecoveryKey.h"
#include "locker/Ticker.h"
#include "platform/model/AssignChanged.h"

#include <QCoroFuture>
#include <QPointer>

#include <optional>

namespace {

const QString reason = QStringLiteral("open the Locker");

// gocryptfs reads a password up to its first line feed: "KEY\nmore" would open an image whose
// password is "KEY", and the whole text would be saved as the key.
bool isOneLine(const QString& key)
{
    return !key.contains(u'\n') && !key.contains(QChar(u'\0'));
}

// The password that typed text stands for: the canonical key when it is a possible recovery key,
// else the text without surrounding white space.
QString passwordFor(const QString& typed)
{
    const QString password = RecoveryKey::normalized(typed).value_or(typed.trimmed());
    if (!isOneLine(password))
        throw UserError(QStringLiteral("A recovery key is one line. Check it against where you saved it."), UserError::Kind::refused);
    return password;
}

} // namespace

const QString Locker::volumeStoppedAnswering = QStringLiteral("The locker closed because its volume stopped answering.");

Locker::Locker(LockerContext context, std::unique_ptr<Ticker> volumeBeat, QObject* parent)
    : QObject(parent)
    , context_(std::move(context))
    , disk_(std::make_unique<LockerDisk>(context_))
    , store_(std::make_unique<ShelfStore>(disk_->mountPoint(), ShelfStore::Options{}))
    , volumeBeat_(volumeBeat ? std::move(volumeBeat) : std::make_unique<Ticker>())
{
    state_ = disk_->bundleExists() ? State::locked : State::notSetUp;
    connect(store_.get(), &ShelfStore::revoked, this, [this] {
        if (state_ == State::unlocked)
            settleAfterLocking(*disk_);
    });
    // Queued: the reload may run inside the store's own start, which must end before it is stopped.
    connect(
        store_.get(), &ShelfStore::unreachable, this, [this] { QCoro::Task<> closing = closeDeadVolume(); },
        Qt::QueuedConnection);
}

Locker::Locker(State preview, const QList<ShelfFile>& files, Paths::Root root, QObject* parent)
    : QObject(parent)
    , context_([&root] {
        LockerContext context;
        context.root = std::move(root);
        return context;
    }())
    , state_(preview)
    , store_(std::make_unique<ShelfStore>(files, QList<Binder>{}))
    , volumeBeat_(std::make_unique<Ticker>())
{
}

Locker::~Locker() = default;

void Locker::setState(State state)
{
    assignChanged(this, state_, state, &Locker::stateChanged);
}

void Locker::setPreviewState(State state)
{
    if (!disk_)
        setState(state);
}

LockerWatchdog* Locker::watchdog() const
{
    return disk_ ? &disk_->watchdog() : nullptr;
}

void Locker::refresh()
{
    if (disk_ && state_ == State::notSetUp && disk_->bundleExists())
        setState(State::locked);
}

QString Locker::mountPoint() const
{
    return LockerPlaces::mountPoint(context_.root);
}

bool Locker::contains(const QString& path) const
{
    return LockerPlaces::contains(context_.root, path);
}

bool Locker::isMounted() const
{
    return disk_ && disk_->isMounted();
}

bool Locker::bundleExists() const
{
    return disk_ && disk_->bundleExists();
}

bool Locker::mountIsPrivate() const
{
    return disk_ && disk_->mountIsPrivate();
}

QCoro::Task<> Locker::unlock()
{
    if (!disk_ || state_ != State::locked)
        co_return;
    LockerDisk& disk = *disk_;
    setState(State::unlocking);
    lockWhenReady_ = false;
    std::optional<LockerKey::Opened> opened;
    try {
        opened = co_await disk.openKey(reason);
        if (!isOneLine(opened->key))
            throw LockerKey::NeedsRecoveryKey(LockerKey::NeedsRecoveryKey::Why::damaged);
        // Guarded from before the attach: a crash while the image opens leaves nothing mounted.
        disk.watchdog().start();
        co_await disk.mount(opened->key);
    } catch (const Hdiutil::Failure& failure) {
        abandonOpening(disk);
        if (failure.kind == UserError::Kind::wrongKey)
            throw LockerKey::NeedsRecoveryKey(LockerKey::NeedsRecoveryKey::Why::wrongKey);
        throw;
    } catch (...) {
        abandonOpening(disk);
        throw;
    }
    // Tidy where the key lives; failures change nothing for this opening.
    disk.tidyKey(*opened);
    co_await finishOpening(disk);
}

QCoro::Task<> Locker::unlock(QString recoveryKey)
{
    if (!disk_ || state_ != State::locked)
        co_return;
    LockerDisk& disk = *disk_;
    const QString password = passwordFor(recoveryKey);
    setState(State::unlocking);
    lockWhenReady_ = false;
    bool attached = false;
    try {
        disk.watchdog().start();
        attached = co_await disk.mount(password);
    } catch (const Hdiutil::Failure& failure) {
        abandonOpening(disk);
        if (failure.kind == UserError::Kind::wrongKey)
            throw UserError(QStringLiteral("That recovery key doesn't open this locker. Check it against where you saved it."),
                            UserError::Kind::wrongKey);
        throw;
    } catch (...) {
        abandonOpening(disk);
        throw;
    }
    // Only a key that opened the image itself is known to be right: an adopted volume proves nothing.
    if (attached) {
        try {
            disk.saveKey(password);
        } catch (...) {
            // The locker is open; without a saved key the next opening asks for the recovery key.
        }
    }
    co_await finishOpening(disk);
}

QCoro::Task<> Locker::finishOpening(LockerDisk& disk)
{
    setState(State::unlocked);
    store_->start();
    disk.watchdog().start();
    watchVolume(true);
    Q_EMIT openChanged(true);
    if (lockWhenReady_)
        co_await lock();
}

QCoro::Task<> Locker::create(QString recoveryKey)
{
    if (!disk_)
        co_return;
    LockerDisk& disk = *disk_;
    const QString password = passwordFor(recoveryKey);
    disk.prepareNewImage();
    try {
        co_await disk.makeImage(password);
    } catch (...) {
        stopWatchdogUnlessOpen(disk);
        throw;
    }
    stopWatchdogUnlessOpen(disk);
    setState(State::locked);
}

QCoro::Task<> Locker::unmount()
{
    if (!disk_)
        co_return;
    QCoro::Task<> detaching = disk_->unmount();
    co_await detaching;
}

QCoro::Task<> Locker::lock()
{
    if (state_ == State::locking)
        co_return;
    if (state_ == State::unlocking) {
        lockWhenReady_ = true;
        co_return;
    }
    if (!disk_) {
        // A preview only shows the state.
        if (state_ == State::unlocked)
            setState(State::locked);
        co_return;
    }
    LockerDisk& disk = *disk_;
    if (state_ != State::unlocked && !disk.isMounted())
        co_return;
    const QPointer<Locker> self(this);
    setState(State::locking);
    store_->stop();
    try {
        QCoro::Task<> detaching = disk.unmount();
        co_await detaching;
    } catch (...) {
        // A volume that would not detach stays open: settleAfterLocking finds it mounted.
    }
    // A quit that stopped waiting for this lock may have let the locker go meanwhile.
    if (!self)
        co_return;
    settleAfterLocking(disk);
}

void Locker::lockNow()
{
    if (state_ == State::unlocking) {
        lockWhenReady_ = true;
        return;
    }
    if (!disk_) {
        if (state_ == State::unlocked)
            setState(State::locked);
        return;
    }
    LockerDisk& disk = *disk_;
    if (state_ != State::unlocked && !disk.isMounted())
        return;
    store_->stop();
    // The caller is quitting or the system is going to sleep: a hung detach must not hold it.
    disk.detachNow(lockNowDeadline);
    settleAfterLocking(disk);
}

void Locker::abandonOpening(LockerDisk& disk)
{
    setState(State::locked);
    stopWatchdogUnlessOpen(disk);
}

void Locker::stopWatchdogUnlessOpen(LockerDisk& disk)
{
    if (state_ != State::unlocked && !disk.isMounted())
        disk.watchdog().stop();
}

QCoro::Task<> Locker::checkVolume()
{
    if (!disk_ || state_ != State::unlocked || checking_)
        co_return;
    const QPointer<Locker> self(this);
    checking_ = true;
    // Off the main thread: a daemon that is alive but stuck would hold the caller.
    QFuture<bool> probe = disk_->staleProbe();
    const bool dead = co_await probe;
    if (!self)
        co_return;
    checking_ = false;
    if (!dead)
        co_return;
    QCoro::Task<> closing = closeDeadVolume();
    co_await closing;
}

QCoro::Task<> Locker::closeDeadVolume()
{
    if (!disk_ || state_ != State::unlocked)
        co_return;
    LockerDisk& disk = *disk_;
    const QPointer<Locker> self(this);
    setState(State::locking);
    store_->stop();
    try {
        QCoro::Task<> detaching = disk.unmount();
        co_await detaching;
    } catch (...) {
        // A dead mount that stays is never taken for an open volume: the locker settles closed.
    }
    if (!self)
        co_return;
    settleAfterLocking(disk);
    if (state_ != State::unlocked)
        Q_EMIT notice(volumeStoppedAnswering);
}

void Locker::settleAfterLocking(LockerDisk& disk)
{
    if (disk.isMounted() && !disk.isStale()) {
        setState(State::unlocked);
        store_->start();
        watchVolume(true);
        return;
    }
    setState(disk.bundleExists() ? State::locked : State::notSetUp);
    watchVolume(false);
    disk.watchdog().stop();
    Q_EMIT openChanged(false);
}

void Locker::watchVolume(bool open)
{
    if (!open) {
        volumeBeat_->stop();
        return;
    }
    if (!volumeBeat_->isRunning())
        volumeBeat_->start(volumeCheckInterval, [this] { QCoro::Task<> checking = checkVolume(); });
}

void Locker::cleanUpAfterCrash()
{
    if (disk_)
        disk_->cleanUpAfterCrash();
}
