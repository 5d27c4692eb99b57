#pragma once

#include "locker/DiskImageTool.h"
#include "paths/Paths.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LibsecretLibrary;
class LockerEnclave;
class SecretStore;

// What the locker's objects are handed instead of reading process-wide settings: where the locker
// lives, where its key is kept, how the user is checked and which tool runs the images. A value:
// the application makes one at launch, each test its own.
struct LockerContext {
    // The check run before the keyring is read; it throws Unlock::Cancelled or UserError.
    using Authenticate = std::function<QCoro::Task<>(QString reason)>;

    // The development root (see Paths); none for the user's own folders.
    Paths::Root root;
    // The keyring holding the key; none, and the keyring has no key and takes none.
    std::shared_ptr<SecretStore> keyring;
    // The device key for seals; Linux has none.
    std::shared_ptr<LockerEnclave> enclave;
    // Whether a new device key asks the user at each use.
    bool userPresence = true;
    // None, and the user cannot be checked.
    Authenticate authenticate;
    DiskImageTool tool;
    // The executable started as the watchdog while the locker is open; none starts none.
    std::optional<QString> watchdog;

    // The application's: the user's keyring through the application's libsecret (loaded when the
    // key is first asked for), the configured tool, the running executable as its own watchdog
    // (only when named tavelin), and checks through the given authentication.
    static LockerContext application(Paths::Root root, Authenticate authenticate,
                                     std::shared_ptr<const LibsecretLibrary> keyringLibrary);
};
