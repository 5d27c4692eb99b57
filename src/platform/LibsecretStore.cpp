/*
 * Keeps secrets in the keyring through libsecret's synchronous calls, which block the calling
 * thread until the keyring answers. All three operations use the same schema and the same two
 * attributes, so lookup() and clear() find what store() wrote. An error libsecret reports leaves
 * as SecretStore::Failure carrying its message.
 */
#include "platform/LibsecretStore.h"

#include <libsecret/secret.h>

#include <memory>

namespace {

const SecretSchema* schema()
{
    // With SECRET_SCHEMA_NONE the schema's name is part of the match, so renaming it would hide
    // items already stored.
    static const SecretSchema value = {
        "app.tavelin.Tavelin.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

[[noreturn]] void fail(GError* error)
{
    // Owns the error while its message is copied, and frees it as the exception leaves.
    const Error owned(error);
    throw SecretStore::Failure(QString::fromUtf8(error->message));
}

} // namespace

std::optional<QString> LibsecretStore::lookup(const QString& service, const QString& account)
{
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", service.toUtf8().constData(),
                                                "account", account.toUtf8().constData(), nullptr);
    if (error)
        fail(error);
    // No secret and no error means that no item matched.
    if (!secret)
        return std::nullopt;
    QString value = QString::fromUtf8(secret);
    secret_password_free(secret); // wipes the memory before freeing it
    return value;
}

void LibsecretStore::store(const QString& service, const QString& account, const QString& label, const QString& secret)
{
    GError* error = nullptr;
    QByteArray bytes = secret.toUtf8();
    const gboolean saved = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
                                                      bytes.constData(), nullptr, &error, "service",
                                                      service.toUtf8().constData(), "account",
                                                      account.toUtf8().constData(), nullptr);
    // Wiped before the checks below, since either may throw.
    bytes.fill('\0');
    if (error)
        fail(error);
    if (!saved)
        throw SecretStore::Failure(QStringLiteral("the item was not saved"));
}

void LibsecretStore::clear(const QString& service, const QString& account)
{
    GError* error = nullptr;
    // The result is not looked at: false without an error means nothing matched, so clearing an
    // absent item is no failure.
    secret_password_clear_sync(schema(), nullptr, &error, "service", service.toUtf8().constData(), "account",
                               account.toUtf8().constData(), nullptr);
    if (error)
        fail(error);
}
