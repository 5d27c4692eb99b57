#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

// A P-256 key for key agreement (OpenSSL): a fresh key pair, or a public key read from its ANSI
// X9.63 uncompressed form (0x04, X, Y: 65 bytes).
class P256Key {
public:
    static P256Key generate();
    // None when the bytes are not a point on the curve.
    static std::optional<P256Key> fromPublic(const QByteArray& x963);
    // A key pair from its 32-byte private scalar and its public key; none when they do not make
    // a valid pair.
    static std::optional<P256Key> fromPrivate(const QByteArray& scalar, const QByteArray& x963);

    QByteArray publicKey() const;
    // The private scalar, 32 bytes (empty for a public key).
    QByteArray privateScalar() const;
    // ECDH: the shared secret (32 bytes) of this private key with the peer's public key.
    QByteArray agree(const P256Key& peer) const;

private:
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    explicit P256Key(EVP_PKEY* key);
    std::unique_ptr<EVP_PKEY, Free> key_;
};
