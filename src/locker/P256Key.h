#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

class AgreementKey;

// A P-256 key for key agreement (held by the crypto module): a fresh key pair, or a public key
// read from its ANSI X9.63 uncompressed form (0x04, X, Y: 65 bytes). Without the crypto module
// no key is made or read, as when the library fails.
class P256Key {
public:
    // Throws std::runtime_error when no key can be made.
    static P256Key generate();
    // None when the bytes are not a point on the curve.
    static std::optional<P256Key> fromPublic(const QByteArray& x963);
    // A key pair from its 32-byte private scalar and its public key; none when they do not make
    // a valid pair.
    static std::optional<P256Key> fromPrivate(const QByteArray& scalar, const QByteArray& x963);

    P256Key(P256Key&&) noexcept;
    P256Key& operator=(P256Key&&) noexcept;
    ~P256Key();

    QByteArray publicKey() const;
    // The private scalar, 32 bytes (empty for a public key).
    QByteArray privateScalar() const;
    // ECDH: the shared secret (32 bytes) of this private key with the peer's public key; throws
    // std::runtime_error when there is none.
    QByteArray agree(const P256Key& peer) const;

private:
    explicit P256Key(std::unique_ptr<AgreementKey> key);
    std::unique_ptr<AgreementKey> key_;
};
