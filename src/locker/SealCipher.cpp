/*
 * Passes each operation to the crypto engine and folds a missing engine and a failed call into one
 * empty result. Deriving and sealing turn that result into an exception, since their callers have
 * nothing to go on with.
 */
#include "locker/SealCipher.h"

#include "platform/crypto/CryptoModule.h"

#include <stdexcept>

namespace SealCipher {

QByteArray hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info, int length)
{
    const CryptoEngine* engine = CryptoModule::engine();
    std::optional<QByteArray> output = engine ? engine->hkdfSha256(secret, salt, info, length) : std::nullopt;
    if (!output)
        throw std::runtime_error("HKDF failed");
    return *output;
}

QByteArray seal(const QByteArray& key, const QByteArray& plaintext, const QByteArray& associated)
{
    const CryptoEngine* engine = CryptoModule::engine();
    std::optional<QByteArray> box = engine ? engine->sealAesGcm(key, plaintext, associated) : std::nullopt;
    if (!box)
        throw std::runtime_error("AES-GCM sealing failed");
    return *box;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& box, const QByteArray& associated)
{
    const CryptoEngine* engine = CryptoModule::engine();
    // Returned rather than thrown: a wrong key or altered box is an ordinary answer here, and a
    // missing engine looks the same to the caller.
    return engine ? engine->openAesGcm(key, box, associated) : std::nullopt;
}

} // namespace SealCipher
