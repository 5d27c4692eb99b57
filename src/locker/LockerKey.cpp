#include "locker/LockerKey.h"

#include "locker/LockerEnclave.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSeal.h"
#include "locker/Unlock.h"
#include "platform/DurableFile.h"
#include "platform/LibsecretStore.h"
#include "platform/RegularFile.h"

#include <QCoroFuture>
#include <QFile>
#include <QUuid>
#include <QtConcurrent>

#include <cerrno>
#include <variant>

namespace LockerKey {
namespace {

struct State {
    std::shared_ptr<LockerEnclave> enclave;
    bool userPresence = true;
    Authenticate authenticate;
    std::shared_ptr<SecretStore> store;
};

State& state()
{
    static State value;
    return value;
}

using SealOutcome = std::variant<QString, std::exception_ptr>;

QCoro::Task<QString> awaitSeal(QFuture<SealOutcome> future)
{
    const SealOutcome outcome = co_await future;
    if (const auto* key = std::get_if<QString>(&outcome))
        co_return *key;
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(outcome));
    } catch (const LockerSeal::OpenError& error) {
        throw NeedsRecoveryKey(error.failure == LockerSeal::OpenFailure::damaged ? NeedsRecoveryKey::Why::damaged
                                                                                 : NeedsRecoveryKey::Why::otherMac);
    } catch (const Unlock::Cancelled&) {
        throw;
    } catch (...) {
        throw NeedsRecoveryKey(NeedsRecoveryKey::Why::otherMac);
    }
}

// Opens the seal on a worker thread, where the device may ask the user. Not a coroutine: GCC 12
// mishandles coroutine parameters captured by a lambda.
QCoro::Task<QString> openSeal(const QByteArray& bytes, const QString& reason)
{
    std::shared_ptr<LockerEnclave> enclave = state().enclave;
    if (!enclave)
        return awaitSeal(QtFuture::makeReadyFuture<SealOutcome>(
            std::make_exception_ptr(LockerSeal::OpenError(LockerSeal::OpenFailure::notThisMac))));
    return awaitSeal(QtConcurrent::run([bytes, reason, enclave]() -> SealOutcome {
        try {
            return LockerSeal::open(bytes, *enclave, reason);
        } catch (...) {
            return std::current_exception();
        }
    }));
}

QCoro::Task<Opened> fromKeychain(QString reason)
{
    if (!Keychain::exists())
        throw NeedsRecoveryKey(NeedsRecoveryKey::Why::noKey);
    const Authenticate check = state().authenticate;
    if (check)
        co_await check(reason);
    else
        co_await Unlock::authenticate(reason);
    co_return Opened{Keychain::read(), Source::keychain};
}

// A seal is a few hundred bytes; a file far larger is no seal and is never read.
constexpr qint64 maxSealBytes = 64 * 1024;

// The seal file's bytes, why it cannot be read, or none when there is no seal.
std::optional<RegularFile::Contents> readSeal()
{
    RegularFile::Contents contents = RegularFile::read(LockerPlaces::seal(), maxSealBytes);
    if (const auto* error = std::get_if<FileError>(&contents); error && error->code() == ENOENT)
        return std::nullopt;
    return contents;
}

} // namespace

NeedsRecoveryKey::NeedsRecoveryKey(Why why)
    : UserError(sentence(why), Kind::needsRecoveryKey)
    , why(why)
{
}

QString NeedsRecoveryKey::sentence(Why why)
{
    switch (why) {
    case Why::noKey:
        return QStringLiteral("This computer doesn't have the locker's key. Enter your recovery key to open it here.");
    case Why::otherMac:
        return QStringLiteral("The locker's key is sealed to another computer. Enter your recovery key once to open it on this one.");
    case Why::damaged:
        return QStringLiteral("The locker's saved key is damaged. Enter your recovery key to open it and save a new one.");
    case Why::wrongKey:
        break;
    }
    return QStringLiteral("The saved key didn't open the locker. Enter your recovery key to open it.");
}

QCoro::Task<Opened> open(QString reason)
{
    if (const auto seal = readSeal()) {
        // A seal that is there but cannot be read (no ordinary file, too large) counts as damaged.
        NeedsRecoveryKey sealFailure(NeedsRecoveryKey::Why::damaged);
        if (const auto* bytes = std::get_if<QByteArray>(&*seal)) {
            try {
                const QString key = co_await openSeal(*bytes, reason);
                co_return Opened{key, Source::seal};
            } catch (const NeedsRecoveryKey& needs) {
                sealFailure = needs;
            }
        }
        if (!Keychain::exists())
            throw sealFailure;
    }
    co_return co_await fromKeychain(reason);
}

void save(const QString& key)
{
    if (const auto enclave = state().enclave) {
        std::optional<QByteArray> sealed;
        try {
            sealed = LockerSeal::seal(key, *enclave, state().userPresence);
        } catch (...) {
            // The device refused: the keyring keeps the key instead.
        }
        if (sealed) {
            writeSeal(*sealed);
            Keychain::remove();
            return;
        }
    }
    Keychain::save(key);
    QFile::remove(LockerPlaces::seal());
}

void writeSeal(const QByteArray& bytes)
{
    try {
        Paths::makeSupport();
    } catch (const std::exception&) {
        throw UserError(QStringLiteral("Couldn't save the locker's key: the support folder can't be made."));
    }
    const QString temporary = Paths::support() + QStringLiteral("/.Locker.seal-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    try {
        DurableFile::replace(LockerPlaces::seal(), temporary, bytes, 0600);
    } catch (const std::system_error& error) {
        throw UserError(QStringLiteral("Couldn't save the locker's key (%1).").arg(QString::fromStdString(error.code().message())));
    }
}

void remove()
{
    QFile::remove(LockerPlaces::seal());
    Keychain::remove();
}

Storage storage()
{
    if (QFileInfo::exists(LockerPlaces::seal()) || QFileInfo(LockerPlaces::seal()).isSymLink())
        return Storage::sealed;
    return Keychain::exists() ? Storage::keychain : Storage::none;
}

bool enclaveAvailable()
{
    return state().enclave != nullptr;
}

void setEnclave(std::shared_ptr<LockerEnclave> enclave)
{
    state().enclave = std::move(enclave);
}

bool userPresence()
{
    return state().userPresence;
}

void setUserPresence(bool on)
{
    state().userPresence = on;
}

void setAuthenticate(Authenticate authenticate)
{
    state().authenticate = std::move(authenticate);
}

namespace Keychain {

SecretStore& store()
{
    if (!state().store)
        state().store = std::make_shared<LibsecretStore>();
    return *state().store;
}

void setStore(std::shared_ptr<SecretStore> store)
{
    state().store = std::move(store);
}

bool exists()
{
    try {
        return store().lookup(Paths::keychainService(), account).has_value();
    } catch (const SecretStore::Failure&) {
        return false;
    }
}

QString read()
{
    std::optional<QString> key;
    try {
        key = store().lookup(Paths::keychainService(), account);
    } catch (const SecretStore::Failure& failure) {
        throw Failure(QStringLiteral("Keyring: ") + failure.message);
    }
    if (!key)
        throw Failure(NeedsRecoveryKey::sentence(NeedsRecoveryKey::Why::noKey));
    return *key;
}

void save(const QString& key)
{
    try {
        store().store(Paths::keychainService(), account, label, key);
    } catch (const SecretStore::Failure& failure) {
        throw Failure(QStringLiteral("Keyring: ") + failure.message);
    }
}

void remove()
{
    try {
        store().clear(Paths::keychainService(), account);
    } catch (const SecretStore::Failure&) {
        // Never fails: an item the keyring kept is replaced by the next save.
    }
}

} // namespace Keychain

} // namespace LockerKey
