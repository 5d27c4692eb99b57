#pragma once

#include <QByteArray>

// A P-256 key for key agreement, held by the crypto module that made it: a key pair, or a public
// key alone. Only that module's CryptoEngine makes one, and only with another of its own does it
// agree.
class AgreementKey {
public:
    virtual ~AgreementKey() = default;

    // ANSI X9.63 uncompressed (0x04, X, Y: 65 bytes); empty when the library fails.
    virtual QByteArray publicKey() const = 0;
    // The private scalar, 32 bytes; empty for a public key.
    virtual QByteArray privateScalar() const = 0;
    // ECDH: the shared secret (32 bytes) of this private key with the peer's public key; empty
    // when there is none (a public key, a peer of another engine, the library failing).
    virtual QByteArray agree(const AgreementKey& peer) const = 0;
};
