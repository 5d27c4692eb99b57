/*
 * Reads, saves and removes secrets in one keyring collection through libsecret's blocking calls.
 * Each operation first takes the function table from the library, which may throw. lookup() and
 * clear() then find the collection by its alias and search it with matching(), while store()
 * leaves both to a single libsecret call. What the library returns is held in unique_ptrs whose
 * deleters carry the table, and a GError becomes an exception in fail().
 */
#include "platform/keyring/LibsecretStore.h"

#include "platform/keyring/LibsecretFunctions.h"
#include "platform/keyring/LibsecretLibrary.h"

#include <memory>

namespace {

// Static, since callers receive a pointer to it. With SECRET_SCHEMA_NONE the schema's name is
// matched along with the attributes, so changing the name would hide the items already saved. The
// entry with the null name ends the attribute list.
const SecretSchema* schema()
{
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

// Each deleter frees through the functions of the library that made the object.
struct ErrorFree {
    // The table must outlive the object held. A unique_ptr skips its deleter for a null pointer,
    // so a call that returned nothing can be wrapped without a check.
    const LibsecretFunctions* library;
    void operator()(GError* error) const { library->errorFree(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
    const LibsecretFunctions* library;
    void operator()(gpointer object) const { library->objectUnref(object); }
};
template <typename T>
using Object = std::unique_ptr<T, ObjectUnref>;

struct TableUnref {
    const LibsecretFunctions* library;
    void operator()(GHashTable* table) const { library->tableUnref(table); }
};
using Attributes = std::unique_ptr<GHashTable, TableUnref>;

struct ItemsFree {
    const LibsecretFunctions* library;
    // Drops the reference to each item and then frees the list's nodes, so an item taken from the
    // list must not be used after it.
    void operator()(GList* items) const { library->listFreeFull(items, library->objectUnref); }
};
using Items = std::unique_ptr<GList, ItemsFree>;

struct ValueUnref {
    const LibsecretFunctions* library;
    void operator()(SecretValue* value) const { library->valueUnref(value); } // wipes the secret
};
using Value = std::unique_ptr<SecretValue, ValueUnref>;

// Whether the error says that nothing provides the Secret Service, or that there is no bus to ask.
bool nobodyAnswers(const LibsecretFunctions& library, const GError* error)
{
    // A code has a meaning only within its domain, and the same number can stand for different
    // errors in two domains, so the domain is compared first.
    if (error->domain == library.dbusErrorQuark())
        return error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER
            || error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND || error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED
            || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || error->code == G_DBUS_ERROR_SPAWN_FAILED
            || error->code == G_DBUS_ERROR_NO_SERVER || error->code == G_DBUS_ERROR_FILE_NOT_FOUND;
    return error->domain == library.ioErrorQuark() && (error->code == G_IO_ERROR_NOT_FOUND || error->code == G_IO_ERROR_CONNECTION_REFUSED);
}

// Takes over the error, which is freed as the exception leaves; the message is copied out before
// that. NotRunning derives from Failure, so a caller that catches Failure gets both.
[[noreturn]] void fail(const LibsecretFunctions& library, GError* error)
{
    const Error owned(error, {&library});
    const QString message = QString::fromUtf8(error->message);
    if (nobodyAnswers(library, error))
        throw SecretStore::NotRunning(message);
    throw SecretStore::Failure(message);
}

// The collection of the alias; none when the keyring has no such collection.
Object<SecretCollection> collectionFor(const LibsecretFunctions& library, const QByteArray& alias)
{
    GError* error = nullptr;
    const Object<SecretService> service(library.serviceGet(SECRET_SERVICE_OPEN_SESSION, nullptr, &error), {&library});
    if (error)
        fail(library, error);
    // GLib wants the error pointer null on entry. It still is here, because fail() does not
    // return.
    Object<SecretCollection> collection(
        library.collectionForAlias(service.get(), alias.constData(), SECRET_COLLECTION_NONE, nullptr, &error), {&library});
    if (error)
        fail(library, error);
    return collection;
}

// The items of the collection with this schema, service and account; the first one only unless
// flags hold SECRET_SEARCH_ALL.
Items matching(const LibsecretFunctions& library, SecretCollection* collection, const QString& service,
               const QString& account, SecretSearchFlags flags)
{
    const QByteArray serviceText = service.toUtf8();
    const QByteArray accountText = account.toUtf8();
    // The variable arguments are pairs of name and value, and the closing null is the only sign of
    // where they end.
    const Attributes attributes(library.attributesBuild(schema(), "service", serviceText.constData(), "account",
                                                         accountText.constData(), nullptr),
                                 {&library});
    GError* error = nullptr;
    Items items(library.collectionSearch(collection, schema(), attributes.get(), flags, nullptr, &error), {&library});
    if (error)
        fail(library, error);
    return items;
}

} // namespace

LibsecretStore::LibsecretStore(std::shared_ptr<const LibsecretLibrary> library)
    : LibsecretStore(std::move(library), QString::fromLatin1(SECRET_COLLECTION_DEFAULT))
{
}

LibsecretStore::LibsecretStore(std::shared_ptr<const LibsecretLibrary> library, QString collectionAlias)
    : library_(std::move(library)), alias_(collectionAlias.toUtf8())
{
}

std::optional<QString> LibsecretStore::lookup(const QString& service, const QString& account)
{
    const LibsecretFunctions& library = library_->functions();
    const Object<SecretCollection> collection = collectionFor(library, alias_);
    if (!collection)
        return std::nullopt;
    // Unlocking may show the user a prompt, and the call waits for the answer. Without
    // SECRET_SEARCH_LOAD_SECRETS the item would come back with no secret to read.
    const Items items = matching(library, collection.get(), service, account,
                                 SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS));
    // GLib's empty list is a null pointer, so this is the case of no match.
    if (!items)
        return std::nullopt;
    // A locked item that could not be unlocked has no secret loaded.
    const Value value(library.itemSecret(static_cast<SecretItem*>(items->data)), {&library});
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = library.valueGet(value.get(), &length);
    // Copies the text before value goes out of scope and its deleter releases the bytes.
    return QString::fromUtf8(bytes, qsizetype(length));
}

void LibsecretStore::store(const QString& service, const QString& account, const QString& label, const QString& secret)
{
    const LibsecretFunctions& library = library_->functions();
    GError* error = nullptr;
    // Named so that it can be overwritten after the call; the other converted strings are
    // temporaries that live until the call's full expression ends.
    QByteArray bytes = secret.toUtf8();
    // Replaces an item of the same attributes in this collection only, in one step.
    const gboolean saved = library.passwordStore(schema(), alias_.constData(), label.toUtf8().constData(), bytes.constData(),
                                                 nullptr, &error, "service", service.toUtf8().constData(), "account",
                                                 account.toUtf8().constData(), nullptr);
    // Comes before the error check, because fail() throws and would skip it.
    bytes.fill('\0');
    if (error)
        fail(library, error);
    if (!saved)
        throw SecretStore::Failure(QStringLiteral("the item was not saved"));
}

void LibsecretStore::clear(const QString& service, const QString& account)
{
    const LibsecretFunctions& library = library_->functions();
    const Object<SecretCollection> collection = collectionFor(library, alias_);
    if (!collection)
        return;
    // Searches without SECRET_SEARCH_UNLOCK, so removing does not ask for an unlock; locked items
    // are found but passed over below.
    const Items items = matching(library, collection.get(), service, account, SECRET_SEARCH_ALL);
    for (GList* node = items.get(); node; node = node->next) {
        SecretItem* item = static_cast<SecretItem*>(node->data);
        if (library.itemLocked(item))
            continue;
        GError* error = nullptr;
        library.itemDelete(item, nullptr, &error);
        // The first failure ends the loop: items already deleted stay deleted, and the rest are
        // left in place.
        if (error)
            fail(library, error);
    }
}
