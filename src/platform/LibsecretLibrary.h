#pragma once

#include <libsecret/secret.h>

// The functions of libsecret the key store calls, looked up in the library when the key store is
// first used: the library and the GIO stack under it cost every launch of the application their
// loading, while most launches never touch the keyring.
struct LibsecretLibrary {
    decltype(&secret_service_get_sync) serviceGet = nullptr;
    decltype(&secret_collection_for_alias_sync) collectionForAlias = nullptr;
    decltype(&secret_collection_search_sync) collectionSearch = nullptr;
    decltype(&secret_attributes_build) attributesBuild = nullptr;
    decltype(&secret_item_get_secret) itemSecret = nullptr;
    decltype(&secret_item_get_locked) itemLocked = nullptr;
    decltype(&secret_item_delete_sync) itemDelete = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    decltype(&secret_password_store_sync) passwordStore = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_hash_table_unref) tableUnref = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_dbus_error_quark) dbusErrorQuark = nullptr;
    decltype(&g_io_error_quark) ioErrorQuark = nullptr;

    // The library, loaded on the first call from any thread and kept for the process. Throws
    // SecretStore::Failure, saying what is missing, when it cannot be loaded.
    static const LibsecretLibrary& shared();
};
