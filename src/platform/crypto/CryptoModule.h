#pragma once

#include "platform/crypto/CryptoEngine.h"

#include <QString>

#include <variant>

// The module holding the crypto engine (OpenSSL), loaded the first time the process needs it:
// never by a start that shows the panel, nor by the locker's watchdog.
namespace CryptoModule {

inline constexpr const char* standardName = "tavelin-crypto";

// The process's engine, loaded on the first call from any thread and kept; null when the module
// cannot be loaded (said once on standard error), and every caller then fails as it does when
// the library fails.
const CryptoEngine* engine();

// The module's engine, or the sentence saying why it could not be had. The module stays loaded.
std::variant<const CryptoEngine*, QString> load(const QString& module);

} // namespace CryptoModule
