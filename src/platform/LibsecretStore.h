#pragma once

#include "platform/SecretStore.h"

// The user's keyring through libsecret: items of the schema "app.tavelin.Tavelin.Secret" with the
// attributes "service" and "account", in the default collection.
class LibsecretStore final : public SecretStore {
public:
    std::optional<QString> lookup(const QString& service, const QString& account) override;
    void store(const QString& service, const QString& account, const QString& label, const QString& secret) override;
    void clear(const QString& service, const QString& account) override;
};
