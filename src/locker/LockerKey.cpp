/*
 * Keeps the locker's key in one of two places, the seal file or the keyring item, and finds it
 * again. Opening tries the seal first and turns to the keyring when the seal fails and an item
 * exists. Saving writes the new place before it clears the other, so a failed write leaves the
 * earlier copy alone. Keyring errors are reworded as Keychain::Failure, and seal errors become
 * NeedsRecoveryKey, apart from a cancellation.
 */
#include "locker/LockerKey.h"

#include "locker/LockerEnclave.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSeal.h"
#include "locker/Unlock.h"
#include "platform/files/DurableFile.h"
#include "platform/files/RegularFile.h"
#include "platform/keyring/SecretStore.h"

#include <QCoroFuture>
#include <QFile>
#include <QUuid>
#include <QtConcurrent>

#include <cerrno>
#include <variant>

namespace LockerKey {
namespace {

using SealOutcome = std::variant<QString, std::exception_ptr>;

// The worker hands its exception over as a value; it is rethrown here to be sorted: damaged stays
// damaged, and other failures to open count as otherMac.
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
        // Must pass unchanged: open() catches only NeedsRecoveryKey, so a cancellation ends the
        // opening instead of leading to a second question for the keyring.
        throw;
    } catch (...) {
        throw NeedsRecoveryKey(NeedsRecoveryKey::Why::otherMac);
    }
}

// Opens the seal on a worker thread, where the device may ask the user. Not a coroutine: GCC 12
// mishandles coroutine parameters captured by a lambda.
QCoro::Task<QString> openSeal(const QByteArray& bytes, const QString& reason, std::shared_ptr<LockerEnclave> enclave)
{
    // Without a device key the failure is ready at once and awaitSeal makes it otherMac, so open()
    // can still try the keyring.
    if (!enclave)
        return awaitSeal(QtFuture::makeReadyFuture<SealOutcome>(
            std::make_exception_ptr(LockerSeal::OpenError(LockerSeal::OpenFailure::notThisMac))));
    // Captured by value: this function returns while the worker may still run, and the shared
    // pointer keeps the enclave alive until it ends.
    return awaitSeal(QtConcurrent::run([bytes, reason, enclave]() -> SealOutcome {
        try {
            return LockerSeal::open(bytes, *enclave, reason);
        } catch (...) {
            return std::current_exception();
        }
    }));
}

// Looks for the item before checking the user, so nobody is asked to prove themselves for a key
// that isn't there.
QCoro::Task<Opened> fromKeychain(LockerContext context, QString reason)
{
    if (!Keychain::exists(context))
        throw NeedsRecoveryKey(NeedsRecoveryKey::Why::noKey);
    if (context.authenticate)
        co_await context.authenticate(reason);
    else
        co_await Unlock::authenticate(reason, nullptr);
    co_return Opened{Keychain::read(context), Source::keychain};
}

// A seal is a few hundred bytes; a file far larger is no seal and is never read.
constexpr qint64 maxSealBytes = 64 * 1024;

// The seal file's bytes, why it cannot be read, or none when there is no seal.
std::optional<RegularFile::Contents> readSeal(const Paths::Root& root)
{
    RegularFile::Contents contents = RegularFile::read(LockerPlaces::seal(root), maxSealBytes);
    // Only a missing file means no seal. Other errors, such as a refused permission, are returned,
    // and open() treats them as a damaged seal.
    if (const auto* error = std::get_if<FileError>(&contents); error && error->code() == ENOENT)
        return std::nullopt;
    return contents;
}

// The context's keyring; a context without one has a keyring that fails every call.
SecretStore& keyringOf(const LockerContext& context)
{
    // Thrown as the store's own failure so the Keychain functions handle it like any other:
    // exists() says false, read() and save() throw Keychain::Failure, and remove() ignores it.
    if (!context.keyring)
        throw SecretStore::Failure(QStringLiteral("There's no keyring."));
    return *context.keyring;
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

// A failed seal isn't final: its reason is kept and thrown only when the keyring has no item. With
// a seal from another computer and an item present, otherMac is dropped and the user is checked
// for the keyring instead.
QCoro::Task<Opened> open(LockerContext context, QString reason)
{
    if (const auto seal = readSeal(context.root)) {
        // A seal that is there but cannot be read (no ordinary file, too large) counts as damaged.
        NeedsRecoveryKey sealFailure(NeedsRecoveryKey::Why::damaged);
        if (const auto* bytes = std::get_if<QByteArray>(&*seal)) {
            try {
                const QString key = co_await openSeal(*bytes, reason, context.enclave);
                co_return Opened{key, Source::seal};
            } catch (const NeedsRecoveryKey& needs) {
                sealFailure = needs;
            }
        }
        // When no keyring runs, this throws Keychain::Failure, which then takes the place of the
        // seal's reason.
        if (!Keychain::exists(context))
            throw sealFailure;
    }
    co_return co_await fromKeychain(context, reason);
}

void save(const LockerContext& context, const QString& key)
{
    if (const auto enclave = context.enclave) {
        // Separates a refused sealing, which falls back to the keyring, from a failed write of the
        // seal file, which throws and leaves the keyring item untouched.
        std::optional<QByteArray> sealed;
        try {
            sealed = LockerSeal::seal(key, *enclave, context.userPresence);
        } catch (...) {
            // The device refused: the keyring keeps the key instead.
        }
        if (sealed) {
            writeSeal(context.root, *sealed);
            Keychain::remove(context);
            return;
        }
    }
    // Stored first: if this throws, the old seal remains. Once it succeeds the seal has to go,
    // because open() would prefer its older key to the new item.
    Keychain::save(context, key);
    QFile::remove(LockerPlaces::seal(context.root));
}

void writeSeal(const Paths::Root& root, const QByteArray& bytes)
{
    try {
        Paths::makeSupport(root);
    } catch (const std::exception&) {
        throw UserError(QStringLiteral("Couldn't save the locker's key: the support folder can't be made."));
    }
    // In the seal's own folder, so the rename stays within one file system; the random part keeps
    // two writers from sharing a temporary file.
    const QString temporary = Paths::support(root) + QStringLiteral("/.Locker.seal-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    try {
        DurableFile::replace(LockerPlaces::seal(root), temporary, bytes, 0600);
    } catch (const std::system_error& error) {
        throw UserError(QStringLiteral("Couldn't save the locker's key (%1).").arg(QString::fromStdString(error.code().message())));
    }
}

void remove(const LockerContext& context)
{
    QFile::remove(LockerPlaces::seal(context.root));
    Keychain::remove(context);
}

// Tells where a key lies, not whether it opens: the seal is checked first, as in open(), but never
// read. The link test counts a dangling link, which exists() reports as missing.
Storage storage(const LockerContext& context)
{
    const QString seal = LockerPlaces::seal(context.root);
    if (QFileInfo::exists(seal) || QFileInfo(seal).isSymLink())
        return Storage::sealed;
    try {
        return Keychain::exists(context) ? Storage::keychain : Storage::none;
    } catch (const Keychain::Failure&) {
        return Storage::none; // no keyring runs: it holds nothing we can reach
    }
}

namespace Keychain {

bool exists(const LockerContext& context)
{
    try {
        return keyringOf(context).lookup(Paths::keychainService(context.root), account).has_value();
    } catch (const SecretStore::NotRunning&) {
        throw Failure(notRunning);
    } catch (const SecretStore::Failure&) {
        return false;
    }
}

// An item that vanished since exists() gives Failure with the noKey sentence, not
// NeedsRecoveryKey, so handlers for that type don't see it.
QString read(const LockerContext& context)
{
    std::optional<QString> key;
    try {
        key = keyringOf(context).lookup(Paths::keychainService(context.root), account);
    } catch (const SecretStore::NotRunning&) {
        throw Failure(notRunning);
    } catch (const SecretStore::Failure& failure) {
        throw Failure(QStringLiteral("Keyring: ") + failure.message);
    }
    if (!key)
        throw Failure(NeedsRecoveryKey::sentence(NeedsRecoveryKey::Why::noKey));
    return *key;
}

void save(const LockerContext& context, const QString& key)
{
    try {
        keyringOf(context).store(Paths::keychainService(context.root), account, label, key);
    } catch (const SecretStore::NotRunning&) {
        throw Failure(notRunning);
    } catch (const SecretStore::Failure& failure) {
        throw Failure(QStringLiteral("Keyring: ") + failure.message);
    }
}

void remove(const LockerContext& context)
{
    try {
        keyringOf(context).clear(Paths::keychainService(context.root), account);
    } catch (const SecretStore::Failure&) {
        // Never fails: an item the keyring kept is replaced by the next save.
    }
}

} // namespace Keychain

} // namespace LockerKey
