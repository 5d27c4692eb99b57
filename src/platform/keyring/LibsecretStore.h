#pragma once

#include "platform/keyring/SecretStore.h"

#include <memory>

class LibsecretLibrary;

// The user's keyring through libsecret: items of the schema "app.tavelin.Tavelin.Secret" with the
// attributes "service" and "account", in one collection only, the default one unless another
// alias is named. Items of the same schema and attributes in other collections are never read,
// replaced or removed. Calls libsecret through the library it is handed, which the first call
// loads.
class LibsecretStore final : public SecretStore {
public:
    explicit LibsecretStore(std::shared_ptr<const LibsecretLibrary> library);
    // The collection of this alias ("default", "session", ...).
    LibsecretStore(std::shared_ptr<const LibsecretLibrary> library, QString collectionAlias);

    std::optional<QString> lookup(const QString& service, const QString& account) override;
    void store(const QString& service, const QString& account, const QString& label, const QString& secret) override;
    // Removes the unlocked matching items of the collection.
    void clear(const QString& service, const QString& account) override;

private:
    std::shared_ptr<const LibsecretLibrary> library_;
    QByteArray alias_;
};
