#pragma once

#include "platform/model/UserError.h"

#include <QString>

#include <optional>

// A store of secrets, each found by a service and an account name: the user's keyring through
// the Secret Service, or a fake in tests. Calls block the calling thread.
class SecretStore {
public:
    // A call the store could not carry out; the message is the store's own sentence.
    struct Failure : UserError {
        using UserError::UserError;
    };
    // No keyring answers on the session bus at all (a bare window manager without one).
    struct NotRunning : Failure {
        using Failure::Failure;
    };

    virtual ~SecretStore() = default;

    // The secret, or none when there is no such item. Throws Failure.
    virtual std::optional<QString> lookup(const QString& service, const QString& account) = 0;
    // Saves the secret, replacing an item of the same service and account in one step, so there
    // is never a moment without one. Throws Failure.
    virtual void store(const QString& service, const QString& account, const QString& label, const QString& secret) = 0;
    // Removes the item; a missing item is not an error. Throws Failure.
    virtual void clear(const QString& service, const QString& account) = 0;
};
