#pragma once

#include "platform/processes/LoadableModule.h"
#include "release/HttpTransport.h"

#include <QString>

#include <variant>

// The module holding the HTTP transport (Qt's network library and what it pulls in), loaded with
// the first exchange. Copies share that one loading.
class NetworkModule {
public:
    static constexpr const char* standardName = "tavelin-network";

    explicit NetworkModule(QString name = QString::fromLatin1(standardName));

    // The one the application's sessions share, so that a module that cannot be loaded is said
    // once, however many forms and checks try it.
    static NetworkModule shared();

    // The transport, loaded on the first call and kept; null when the module cannot be loaded
    // (said once on standard error).
    const HttpTransport* transport() const { return module_.object(); }

    // The module's transport, or the sentence saying why it could not be had. The module stays loaded.
    static std::variant<const HttpTransport*, QString> load(const QString& module);

private:
    LoadableModule<HttpTransport> module_;
};
