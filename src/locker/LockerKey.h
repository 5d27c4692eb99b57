#pragma once

#include "locker/LockerContext.h"
#include "platform/model/UserError.h"

#include <QCoroTask>
#include <QString>

#include <exception>

// Where the locker's key (its recovery key) is saved on this computer so the user need not type
// it at every opening: sealed to the context's device key in "Locker.seal" when the computer has
// one (Linux has none), else in the context's keyring behind the context's check of the user.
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
// keyring after the context's check. Throws NeedsRecoveryKey (noKey, otherMac, damaged: also for
// a seal that is no ordinary file or larger than 64 KiB, which is never read), the check's errors
// unchanged (Unlock::Cancelled), or Keychain::Failure.
QCoro::Task<Opened> open(LockerContext context, QString reason);

// Saves the key in exactly one place: sealed when there is a device key and sealing works (the
// keyring item is then removed), else in the keyring (the seal file is then removed).
void save(const LockerContext& context, const QString& key);

// Writes the seal file (mode 0600) through a hidden temporary file, flushed before the rename.
// Throws UserError.
void writeSeal(const Paths::Root& root, const QByteArray& bytes);

// Forgets the key everywhere; never fails.
void remove(const LockerContext& context);

Storage storage(const LockerContext& context);

// The keyring item: service Paths::keychainService(root), account "recovery-key".
namespace Keychain {

inline const QString account = QStringLiteral("recovery-key");
inline const QString label = QStringLiteral("Tavelin locker recovery key");

struct Failure : UserError {
    using UserError::UserError;
};

// Said instead of the library's message when no keyring runs at all.
inline const QString notRunning = QStringLiteral(
    "Tavelin keeps the locker's key in your keyring, and no keyring is running. Start your desktop's keyring, then try again.");

// Whether the item is there; false when the keyring cannot tell, but throws Failure (notRunning)
// when no keyring runs, which the user has to mend.
bool exists(const LockerContext& context);
QString read(const LockerContext& context);                 // throws Failure; a missing item gives the noKey sentence
void save(const LockerContext& context, const QString& key); // replaces the item in one step; throws Failure
void remove(const LockerContext& context);                  // never fails

} // namespace Keychain

} // namespace LockerKey
