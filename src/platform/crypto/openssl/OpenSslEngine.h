/*
 * Declares the plugin object through which the engine interface is reached. It has no data members
 * of its own, so calls share no state through it. QObject must stay the first base class, as moc
 * requires.
 */
#pragma once

#include "platform/crypto/CryptoEngine.h"

#include <QObject>

// The crypto engine over OpenSSL's libcrypto: the whole of the module tavelin-crypto.
class OpenSslEngine : public QObject, public CryptoEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVELIN_CRYPTO_ENGINE_IID)
    Q_INTERFACES(CryptoEngine)

public:
    std::unique_ptr<AgreementKey> generateP256() const override;
    std::unique_ptr<AgreementKey> p256FromPublic(const QByteArray& x963) const override;
    std::unique_ptr<AgreementKey> p256FromPrivate(const QByteArray& scalar, const QByteArray& x963) const override;

    std::optional<QByteArray> hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info,
                                         int length) const override;
    // The nonce is drawn inside and travels in the box, so callers neither supply nor store one.
    std::optional<QByteArray> sealAesGcm(const QByteArray& key, const QByteArray& plaintext,
                                         const QByteArray& associated) const override;
    // Needs the same key and associated data as the sealing; the associated data is not in the
    // box.
    std::optional<QByteArray> openAesGcm(const QByteArray& key, const QByteArray& box,
                                         const QByteArray& associated) const override;

    bool randomBytes(std::span<unsigned char> bytes) const override;
    void cleanse(std::span<unsigned char> bytes) const override;

    bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) const override;
};
