#pragma once

#include "platform/crypto/AgreementKey.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

// The cryptography the locker and the updater need: P-256 key agreement, HKDF-SHA256,
// AES-256-GCM, random bytes and Ed25519 verification. The library behind it costs every start its
// loading while only making or opening the locker's key and checking an update use it, so it lives
// in a module of its own (CryptoModule loads it on first use). Every call is safe from any thread.
class CryptoEngine {
public:
    virtual ~CryptoEngine() = default;

    // Null when the library fails.
    virtual std::unique_ptr<AgreementKey> generateP256() const = 0;
    // Null when the bytes (X9.63, 65 bytes) are not a point on the curve.
    virtual std::unique_ptr<AgreementKey> p256FromPublic(const QByteArray& x963) const = 0;
    // Null when the 32-byte scalar and the public key do not make a valid pair.
    virtual std::unique_ptr<AgreementKey> p256FromPrivate(const QByteArray& scalar, const QByteArray& x963) const = 0;

    // None when the library fails.
    virtual std::optional<QByteArray> hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info,
                                                 int length) const = 0;
    // AES-256-GCM with a fresh random nonce, as nonce (12 bytes), ciphertext, tag (16 bytes); none
    // when the key is not 32 bytes or the library fails.
    virtual std::optional<QByteArray> sealAesGcm(const QByteArray& key, const QByteArray& plaintext,
                                                 const QByteArray& associated) const = 0;
    // None when the box is malformed or its tag does not verify.
    virtual std::optional<QByteArray> openAesGcm(const QByteArray& key, const QByteArray& box,
                                                 const QByteArray& associated) const = 0;

    // Fills the bytes from the library's secure random source; false when it cannot.
    virtual bool randomBytes(std::span<unsigned char> bytes) const = 0;
    // Overwrites the bytes with zeros in a way the compiler keeps.
    virtual void cleanse(std::span<unsigned char> bytes) const = 0;

    // Whether the Ed25519 signature (64 bytes) signs the message under the public key (32 raw
    // bytes); anything malformed is not a valid signature.
    virtual bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) const = 0;
};

#define TAVELIN_CRYPTO_ENGINE_IID "app.tavelin.CryptoEngine/1"
Q_DECLARE_INTERFACE(CryptoEngine, TAVELIN_CRYPTO_ENGINE_IID)
