/*
 * Loads the crypto engine from its module, either once for the whole process or from a named
 * module with the reason for a failure.
 */
#include "platform/crypto/CryptoModule.h"

#include "platform/processes/LoadableModule.h"

namespace CryptoModule {
namespace {

const QString cryptoTitle = QStringLiteral("The crypto module");
const QString cryptoKind = QStringLiteral("crypto engine");

} // namespace

const CryptoEngine* engine()
{
    // A function-local static is initialised once, even when threads race here.
    static const LoadableModule<CryptoEngine> module(QString::fromLatin1(standardName), cryptoTitle, cryptoKind);
    return module.object();
}

std::variant<const CryptoEngine*, QString> load(const QString& module)
{
    return LoadableModule<CryptoEngine>::load(module, cryptoTitle, cryptoKind);
}

} // namespace CryptoModule
