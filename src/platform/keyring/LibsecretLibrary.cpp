/*
 * Opens libsecret at run time and hands out a table of pointers to its functions. The first call
 * of functions() runs load() once, which keeps either the complete table or the sentence saying
 * why there is none. Later calls only read that stored result, so a failed load is not tried again
 * and the same sentence is thrown each time.
 */
#include "platform/keyring/LibsecretLibrary.h"

#include "platform/keyring/LibsecretFunctions.h"
#include "platform/keyring/SecretStore.h"

#include <QLibrary>
#include <QStringList>

#include <variant>

namespace {

// Function is deduced from the table's field, so the compiler cannot check the cast against the
// symbol's real signature; the field's type must match it. A symbol not found leaves the field
// null and adds its name to missing.
template <typename Function>
void resolveSecretFunction(QLibrary& library, const char* name, Function& function, QStringList& missing)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        missing.append(QString::fromLatin1(name));
}

// The library's functions, or the sentence saying why they could not be had.
std::variant<LibsecretFunctions, QString> loadLibsecret()
{
    // Kept loaded: the functions stay valid for the rest of the process.
    QLibrary library(QStringLiteral("secret-1"), 0);
    if (!library.load())
        return QStringLiteral("The keyring library could not be loaded: %1").arg(library.errorString());
    LibsecretFunctions functions;
    QStringList missing;
    resolveSecretFunction(library, "secret_service_get_sync", functions.serviceGet, missing);
    resolveSecretFunction(library, "secret_collection_for_alias_sync", functions.collectionForAlias, missing);
    resolveSecretFunction(library, "secret_collection_search_sync", functions.collectionSearch, missing);
    resolveSecretFunction(library, "secret_attributes_build", functions.attributesBuild, missing);
    resolveSecretFunction(library, "secret_item_get_secret", functions.itemSecret, missing);
    resolveSecretFunction(library, "secret_item_get_locked", functions.itemLocked, missing);
    resolveSecretFunction(library, "secret_item_delete_sync", functions.itemDelete, missing);
    resolveSecretFunction(library, "secret_value_get", functions.valueGet, missing);
    resolveSecretFunction(library, "secret_value_unref", functions.valueUnref, missing);
    resolveSecretFunction(library, "secret_password_store_sync", functions.passwordStore, missing);
    // GLib's own, found through the libraries libsecret itself loaded.
    resolveSecretFunction(library, "g_object_unref", functions.objectUnref, missing);
    resolveSecretFunction(library, "g_error_free", functions.errorFree, missing);
    resolveSecretFunction(library, "g_hash_table_unref", functions.tableUnref, missing);
    resolveSecretFunction(library, "g_list_free_full", functions.listFreeFull, missing);
    resolveSecretFunction(library, "g_dbus_error_quark", functions.dbusErrorQuark, missing);
    resolveSecretFunction(library, "g_io_error_quark", functions.ioErrorQuark, missing);
    // Tested after all the names have been tried, so the sentence lists each one lacking, as in
    // "lacks secret_value_get, g_error_free", and no table with a null pointer gets out.
    if (!missing.isEmpty())
        return QStringLiteral("The keyring library lacks %1.").arg(missing.join(QStringLiteral(", ")));
    return functions;
}

} // namespace

LibsecretLibrary::LibsecretLibrary() = default;

// Defined here because destroying the unique_ptr needs the complete LibsecretFunctions, which the
// header only declares.
LibsecretLibrary::~LibsecretLibrary() = default;

const LibsecretFunctions& LibsecretLibrary::functions() const
{
    // load() records a failed load instead of throwing; an exception passing through call_once
    // would leave the flag unset and make the next call load again.
    std::call_once(once_, [this] { load(); });
    if (!functions_)
        throw SecretStore::Failure(failure_);
    return *functions_;
}

void LibsecretLibrary::load() const
{
    auto loaded = loadLibsecret();
    if (auto* failure = std::get_if<QString>(&loaded))
        failure_ = std::move(*failure);
    else
        functions_ = std::make_unique<const LibsecretFunctions>(std::get<LibsecretFunctions>(loaded));
}
