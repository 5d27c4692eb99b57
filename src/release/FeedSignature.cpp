/*
 * Checks an Ed25519 signature with the crypto module's engine; without an engine, every signature
 * is refused.
 */
#include "release/FeedSignature.h"

#include "platform/crypto/CryptoModule.h"

namespace FeedSignature {

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    const CryptoEngine* engine = CryptoModule::engine();
    return engine && engine->verifyEd25519(publicKey, message, signature);
}

} // namespace FeedSignature
