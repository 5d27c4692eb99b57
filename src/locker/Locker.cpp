#include "locker/Locker.h"

#include "app/Paths.h"
#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerWatchdog.h"
#include "locker/RecoveryKey.h"
#include "locker/Ticker.h"
#include "platform/AssignChanged.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

using namespace std::chrono_literals;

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

void makePrivate(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

const QString Locker::volumeStoppedAnswering = QStringLiteral("The locker closed because its volume stopped answering.");

Locker::Locker(LockerContext context, std::unique_ptr<Ticker> volumeBeat, QObject* parent)
    : QObject(parent)
    , context_(std::move(context))
    , store_(std::make_unique<ShelfStore>(LockerPlaces::mountPoint(context_.root), ShelfStore::Options{}))
    , watchdog_(std::make_unique<LockerWatchdog>(context_.watchdog))
    , volumeBeat_(volumeBeat ? std::move(volumeBeat) : std::make_unique<Ticker>())
{
    state_ = bundleExists() ? State::locked : State::notSetUp;
    connect(store_.get(), &ShelfStore::revoked, this, [this] {
        if (state_ == State::unlocked)
            settleAfterLocking();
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
    , preview_(true)
    , state_(preview)
    , store_(std::make_unique<ShelfStore>(files, QList<Binder>{}))
    , watchdog_(std::make_unique<LockerWatchdog>(std::nullopt))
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
    if (preview_)
        setState(state);
}

void Locker::refresh()
{
    if (!preview_ && state_ == State::notSetUp && bundleExists())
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
    return LockerPlaces::isMounted(context_.root);
}

bool Locker::bundleExists() const
{
    return LockerPlaces::bundleExists(context_.root);
}

bool Locker::mountIsPrivate() const
{
    return LockerPlaces::mountIsPrivate(context_.root);
}

void Locker::makeSupportFolder() const
{
    try {
        Paths::makeSupport(context_.root);
    } catch (const std::exception&) {
        const QString folder = Paths::friendly(Paths::support(context_.root));
        throw UserError(QStringLiteral("Couldn't make the folder %1.").arg(folder));
    }
}

void Locker::makeMountPoint() const
{
    if (!QDir().mkpath(mountPoint()))
        throw UserError(QStringLiteral("Couldn't make the folder %1.").arg(Paths::friendly(mountPoint())));
}

// After a failed create: the volume detached if it is mounted, and the image removed.
void Locker::removeNewImage() const
{
    if (isMounted())
        Hdiutil::detachNow(context_.tool, mountPoint());
    QDir(LockerPlaces::bundle(context_.root)).removeRecursively();
}

QCoro::Task<bool> Locker::mount(QString password)
{
    makeSupportFolder();
    makeMountPoint();
    if (isMounted() && LockerPlaces::isStale(context_.root)) {
        // A volume whose daemon has ended answers nothing: it is cleaned up, never adopted.
        QCoro::Task<> detaching = unmount();
        co_await detaching;
    }
    if (isMounted()) {
        makePrivate(mountPoint());
        co_return false;
    }
    co_await Hdiutil::attach(context_.tool, LockerPlaces::bundle(context_.root), mountPoint(), password);
    makePrivate(mountPoint());
    co_return true;
}

QCoro::Task<> Locker::unlock()
{
    if (preview_ || state_ != State::locked)
        co_return;
    setState(State::unlocking);
    lockWhenReady_ = false;
    std::optional<LockerKey::Opened> opened;
    try {
        opened = co_await LockerKey::open(context_, reason);
        if (!isOneLine(opened->key))
            throw LockerKey::NeedsRecoveryKey(LockerKey::NeedsRecoveryKey::Why::damaged);
        // Guarded from before the attach: a crash while the image opens leaves nothing mounted.
        watchdog_->start();
        co_await mount(opened->key);
    } catch (const Hdiutil::Failure& failure) {
        abandonOpening();
        if (failure.kind == UserError::Kind::wrongKey)
            throw LockerKey::NeedsRecoveryKey(LockerKey::NeedsRecoveryKey::Why::wrongKey);
        throw;
    } catch (...) {
        abandonOpening();
        throw;
    }
    // Tidy where the key lives; failures change nothing for this opening.
    try {
        if (opened->source == LockerKey::Source::keychain && context_.enclave)
            LockerKey::save(context_, opened->key);
        else if (opened->source == LockerKey::Source::seal)
            LockerKey::Keychain::remove(context_);
    } catch (...) {
        // The key stays where it was found, and opened the locker from there.
    }
    co_await finishOpening();
}

QCoro::Task<> Locker::unlock(QString recoveryKey)
{
    if (preview_ || state_ != State::locked)
        co_return;
    const QString password = passwordFor(recoveryKey);
    setState(State::unlocking);
    lockWhenReady_ = false;
    bool attached = false;
    try {
        watchdog_->start();
        attached = co_await mount(password);
    } catch (const Hdiutil::Failure& failure) {
        abandonOpening();
        if (failure.kind == UserError::Kind::wrongKey)
            throw UserError(QStringLiteral("That recovery key doesn't open this locker. Check it against where you saved it."),
                            UserError::Kind::wrongKey);
        throw;
    } catch (...) {
        abandonOpening();
        throw;
    }
    // Only a key that opened the image itself is known to be right: an adopted volume proves nothing.
    if (attached) {
        try {
            LockerKey::save(context_, password);
        } catch (...) {
            // The locker is open; without a saved key the next opening asks for the recovery key.
        }
    }
    co_await finishOpening();
}

QCoro::Task<> Locker::finishOpening()
{
    setState(State::unlocked);
    store_->start();
    watchdog_->start();
    watchVolume(true);
    Q_EMIT openChanged(true);
    if (lockWhenReady_)
        co_await lock();
}

QCoro::Task<> Locker::create(QString recoveryKey)
{
    if (preview_)
        co_return;
    const QString password = passwordFor(recoveryKey);
    makeSupportFolder();
    const QString bundle = LockerPlaces::bundle(context_.root);
    if (bundleExists())
        throw UserError(QStringLiteral("There's already a locker at %1.").arg(Paths::friendly(bundle)));
    try {
        co_await Hdiutil::create(context_.tool, bundle, password);
        makeMountPoint();
        // The new image is attached for a moment: guarded like any opening.
        watchdog_->start();
        co_await Hdiutil::attach(context_.tool, bundle, mountPoint(), password);
        makePrivate(mountPoint());
        // The marker some desktop indexers honour: the volume's contents stay out of search.
        QFile(mountPoint() + QStringLiteral("/.metadata_never_index")).open(QIODevice::WriteOnly);
        co_await unmount();
        LockerKey::save(context_, password);
    } catch (...) {
        removeNewImage();
        stopWatchdogUnlessOpen();
        throw;
    }
    stopWatchdogUnlessOpen();
    setState(State::locked);
}

QCoro::Task<> Locker::unmount()
{
    // Copies: the locker may go while a detach runs.
    const DiskImageTool tool = context_.tool;
    const Paths::Root root = context_.root;
    const QString path = LockerPlaces::mountPoint(root);
    try {
        co_await Hdiutil::detach(tool, path, false);
        co_return;
    } catch (...) {
        // Busy for a moment, most likely: tried again below, unless nothing is left to detach.
    }
    if (!LockerPlaces::isMounted(root))
        co_return;
    co_await QCoro::sleepFor(300ms);
    if (!LockerPlaces::isMounted(root))
        co_return;
    try {
        co_await Hdiutil::detach(tool, path, false);
        co_return;
    } catch (...) {
        // Still busy: forced below.
    }
    if (!LockerPlaces::isMounted(root))
        co_return;
    co_await Hdiutil::detach(tool, path, true);
}

QCoro::Task<> Locker::lock()
{
    if (state_ == State::locking)
        co_return;
    if (state_ == State::unlocking) {
        lockWhenReady_ = true;
        co_return;
    }
    if (preview_) {
        // A preview never touches the user's real volume.
        if (state_ == State::unlocked)
            setState(State::locked);
        co_return;
    }
    if (state_ != State::unlocked && !isMounted())
        co_return;
    const QPointer<Locker> self(this);
    setState(State::locking);
    store_->stop();
    try {
        co_await unmount();
    } catch (...) {
        // A volume that would not detach stays open: settleAfterLocking finds it mounted.
    }
    // A quit that stopped waiting for this lock may have let the locker go meanwhile.
    if (!self)
        co_return;
    settleAfterLocking();
}

void Locker::lockNow()
{
    if (state_ == State::unlocking) {
        lockWhenReady_ = true;
        return;
    }
    if (preview_) {
        if (state_ == State::unlocked)
            setState(State::locked);
        return;
    }
    if (state_ != State::unlocked && !isMounted())
        return;
    store_->stop();
    // The caller is quitting or the system is going to sleep: a hung detach must not hold it.
    DiskImageTool quick = context_.tool;
    quick.deadline = std::min<std::chrono::milliseconds>(quick.deadline.value_or(lockNowDeadline), lockNowDeadline);
    Hdiutil::detachNow(quick, mountPoint());
    settleAfterLocking();
}

void Locker::abandonOpening()
{
    setState(State::locked);
    stopWatchdogUnlessOpen();
}

void Locker::stopWatchdogUnlessOpen()
{
    if (state_ != State::unlocked && !isMounted())
        watchdog_->stop();
}

QCoro::Task<> Locker::checkVolume()
{
    if (preview_ || state_ != State::unlocked || checking_)
        co_return;
    const QPointer<Locker> self(this);
    checking_ = true;
    // Off the main thread: a daemon that is alive but stuck would hold the caller.
    QFuture<bool> probe = QtConcurrent::run([root = context_.root] { return LockerPlaces::isStale(root); });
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
    if (preview_ || state_ != State::unlocked)
        co_return;
    const QPointer<Locker> self(this);
    setState(State::locking);
    store_->stop();
    try {
        QCoro::Task<> detaching = unmount();
        co_await detaching;
    } catch (...) {
        // A dead mount that stays is never taken for an open volume: the locker settles closed.
    }
    if (!self)
        co_return;
    settleAfterLocking();
    if (state_ != State::unlocked)
        Q_EMIT notice(volumeStoppedAnswering);
}

void Locker::settleAfterLocking()
{
    if (isMounted() && !LockerPlaces::isStale(context_.root)) {
        setState(State::unlocked);
        store_->start();
        watchVolume(true);
        return;
    }
    setState(bundleExists() ? State::locked : State::notSetUp);
    watchVolume(false);
    watchdog_->stop();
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
    if (!bundleExists())
        return;
    LockerWatchdog::detachLocker(context_);
}
