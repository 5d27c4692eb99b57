/*
 * Wraps an agreement key made by the crypto engine. The factories ask for the engine on each call;
 * a missing engine and a failed engine call both give a null key, which generate() turns into an
 * exception and the two readers into none. A factory therefore never returns an object without a
 * key, but moving from one leaves it empty.
 */
#include "locker/P256Key.h"

#include "platform/crypto/CryptoModule.h"

#include <stdexcept>

namespace {

[[noreturn]] void failP256(const char* what)
{
    throw std::runtime_error(std::string("P-256: ") + what);
}

} // namespace

P256Key::P256Key(std::unique_ptr<AgreementKey> key)
    : key_(std::move(key))
{
}

// Defaulted here because the header only declares AgreementKey, and unique_ptr needs the complete
// type to delete it.
P256Key::P256Key(P256Key&&) noexcept = default;
P256Key& P256Key::operator=(P256Key&&) noexcept = default;
P256Key::~P256Key() = default;

P256Key P256Key::generate()
{
    const CryptoEngine* engine = CryptoModule::engine();
    std::unique_ptr<AgreementKey> key = engine ? engine->generateP256() : nullptr;
    if (!key)
        failP256("couldn't make a key");
    return P256Key(std::move(key));
}

std::optional<P256Key> P256Key::fromPublic(const QByteArray& x963)
{
    const CryptoEngine* engine = CryptoModule::engine();
    std::unique_ptr<AgreementKey> key = engine ? engine->p256FromPublic(x963) : nullptr;
    if (!key)
        return std::nullopt;
    return P256Key(std::move(key));
}

std::optional<P256Key> P256Key::fromPrivate(const QByteArray& scalar, const QByteArray& x963)
{
    const CryptoEngine* engine = CryptoModule::engine();
    std::unique_ptr<AgreementKey> key = engine ? engine->p256FromPrivate(scalar, x963) : nullptr;
    if (!key)
        return std::nullopt;
    return P256Key(std::move(key));
}

// A moved-from object gives an empty array.
QByteArray P256Key::publicKey() const
{
    return key_ ? key_->publicKey() : QByteArray();
}

QByteArray P256Key::privateScalar() const
{
    return key_ ? key_->privateScalar() : QByteArray();
}

QByteArray P256Key::agree(const P256Key& peer) const
{
    // A missing key on either side and a failed agreement both end as an empty secret, so the
    // single check below covers them and no caller receives an empty one.
    QByteArray secret = key_ && peer.key_ ? key_->agree(*peer.key_) : QByteArray();
    if (secret.isEmpty())
        failP256("key agreement failed");
    return secret;
}
