/*
 * Binds the generic module loader to HttpTransport, with one title and kind for both ways of
 * loading.
 */
#include "release/NetworkModule.h"

namespace {

const QString networkTitle = QStringLiteral("The network module");
const QString networkKind = QStringLiteral("HTTP transport");

} // namespace

NetworkModule::NetworkModule(QString name)
    : module_(std::move(name), networkTitle, networkKind)
{
}

NetworkModule NetworkModule::shared()
{
    // Made on the first call and kept for the process; callers receive copies.
    static const NetworkModule module;
    return module;
}

std::variant<const HttpTransport*, QString> NetworkModule::load(const QString& module)
{
    return LoadableModule<HttpTransport>::load(module, networkTitle, networkKind);
}
