#pragma once

#include <QString>

#include <memory>
#include <mutex>

struct LibsecretFunctions;

// libsecret, loaded when a key store first uses it: the library and the GIO stack under it cost
// every launch of the application their loading, while most launches never touch the keyring.
// The application makes one and hands it to each key store it makes; making it loads nothing.
class LibsecretLibrary {
public:
    LibsecretLibrary();
    ~LibsecretLibrary();
    LibsecretLibrary(const LibsecretLibrary&) = delete;
    LibsecretLibrary& operator=(const LibsecretLibrary&) = delete;

    // The library's functions, loaded on the first call from any thread; the library stays loaded
    // for the rest of the process. Throws SecretStore::Failure, saying what is missing, when it
    // cannot be loaded, on this call and every later one.
    const LibsecretFunctions& functions() const;

private:
    void load() const;

    mutable std::once_flag once_;
    mutable std::unique_ptr<const LibsecretFunctions> functions_;
    mutable QString failure_;
};
