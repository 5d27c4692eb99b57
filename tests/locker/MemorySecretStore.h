/*
 * Keeps secrets in a map in place of a keyring, so tests can read or compare what was saved. Each
 * call is logged before the failure check, so a refused call still appears in calls but leaves
 * items unchanged.
 */
#pragma once

#include "platform/keyring/SecretStore.h"

#include <QMap>
#include <QStringList>

// Secrets in memory, recording each call; a store that fails when asked to.
class MemorySecretStore : public SecretStore {
public:
    QMap<QString, QString> items; // "service/account" -> secret
    QStringList calls;
    bool failing = false;

    std::optional<QString> lookup(const QString& service, const QString& account) override
    {
        calls.append(QStringLiteral("lookup"));
        check();
        const auto it = items.constFind(service + u'/' + account);
        return it == items.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    // The third argument is ignored, and storing under an existing service and account replaces
    // the secret.
    void store(const QString& service, const QString& account, const QString&, const QString& secret) override
    {
        calls.append(QStringLiteral("store"));
        check();
        items.insert(service + u'/' + account, secret);
    }
    void clear(const QString& service, const QString& account) override
    {
        calls.append(QStringLiteral("clear"));
        check();
        items.remove(service + u'/' + account);
    }

private:
    void check() const
    {
        if (failing)
            throw Failure(QStringLiteral("The keyring is locked."));
    }
};
