#pragma once

#include "app/Paths.h"
#include "platform/UserError.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class LockerEnclave;
class SecretStore;

// Where the locker's key (its recovery key) is saved on this computer so the user need not type
// it at every opening: sealed to a device key in "Locker.seal" when the computer has one (Linux
// has none: enclaveAvailable() is false), else in the user's keyring behind a password check.
namespace LockerKey {

enum class Source { seal, keychain };
enum class Storage { sealed, keychain, none };

// The recovery key must be typed, and why; the message is the sentence for why.
struct NeedsRecoveryKey : UserError {
    enum class Why { noKey, otherMac, damaged, wrongKey };
    explicit NeedsRecoveryKey(Why why);
    static QString sentence(Why why);

    Why why;
};

struct Opened {
    QString key;
    Source source;
};

// Fetches the key: from the seal when there is one (the device asks the user), else from the
// keyring after authenticate(). Throws NeedsRecoveryKey (noKey, otherMac, damaged: also for a
// seal that is no ordinary file or larger than 64 KiB, which is never read), the authentication's
// errors unchanged (Unlock::Cancelled), or Keychain::Failure.
QCoro::Task<Opened> open(QString reason);

// Saves the key in exactly one place: sealed when a device key is available and sealing works
// (the keyring item is then removed), else in the keyring (the seal file is then removed).
void save(const QString& key);

// Writes the seal file (mode 0600) through a hidden temporary file, flushed before the rename.
// Throws UserError.
void writeSeal(const QByteArray& bytes);

// Forgets the key everywhere; never fails.
void remove();

Storage storage();

// The device key for seals; none in the application. Tests put a software double here.
bool enclaveAvailable();
void setEnclave(std::shared_ptr<LockerEnclave> enclave);

// Whether a new device key asks the user at each use (default true).
bool userPresence();
void setUserPresence(bool on);

// The check run before the keyring is read: Unlock::authenticate by default.
using Authenticate = std::function<QCoro::Task<>(QString reason)>;
void setAuthenticate(Authenticate authenticate);

// The keyring item: service Paths::keychainService(), account "recovery-key".
namespace Keychain {

inline const QString account = QStringLiteral("recovery-key");
inline const QString label = QStringLiteral("Tavelin locker recovery key");

struct Failure : UserError {
    using UserError::UserError;
};

bool exists();
QString read();            // throws Failure; a missing item gives the noKey sentence
void save(const QString& key); // replaces the item in one step; throws Failure
void remove();             // never fails

// The keyring (libsecret) unless tests put another store here.
SecretStore& store();
void setStore(std::shared_ptr<SecretStore> store);

} // namespace Keychain

} // namespace LockerKey
