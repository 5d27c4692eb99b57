/*
 * Carries out the engine's operations with OpenSSL, leaving key agreement to OpenSslAgreementKey.
 * Each operation creates its own contexts and keeps nothing between calls. Library failures come
 * back as none, null or false, so callers need no OpenSSL error handling. Sealing and opening
 * share one box layout, which both must change together.
 */
#include "platform/crypto/openssl/OpenSslEngine.h"

#include "platform/crypto/openssl/OpenSslAgreementKey.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace {

// Bytes in front of the ciphertext in a box; 12 is also GCM's default nonce length, so no length
// has to be set on the context.
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
constexpr qsizetype ed25519KeySize = 32;
constexpr qsizetype ed25519SignatureSize = 64;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// data() detaches a shared array, so writing through this pointer leaves other copies alone.
unsigned char* bytes(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

const unsigned char* bytes(const QByteArray& array)
{
    return reinterpret_cast<const unsigned char*>(array.constData());
}

} // namespace

std::unique_ptr<AgreementKey> OpenSslEngine::generateP256() const
{
    return OpenSslAgreementKey::generate();
}

std::unique_ptr<AgreementKey> OpenSslEngine::p256FromPublic(const QByteArray& x963) const
{
    return OpenSslAgreementKey::fromPublic(x963);
}

std::unique_ptr<AgreementKey> OpenSslEngine::p256FromPrivate(const QByteArray& scalar, const QByteArray& x963) const
{
    return OpenSslAgreementKey::fromPrivate(scalar, x963);
}

std::optional<QByteArray> OpenSslEngine::hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info,
                                                    int length) const
{
    // With no mode parameter given, OpenSSL runs both steps of HKDF, extract and expand.
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr,
                                                                      EVP_KDF_CTX_free);
    // The parameter list wants writable pointers. data() below makes these copies separate, so the
    // fill after deriving does not touch the caller's secret.
    QByteArray secretCopy = secret;
    QByteArray saltCopy = salt;
    QByteArray infoCopy = info;
    char digest[] = "SHA256";
    // Size 0 for the digest name means that its length is taken from the terminating zero. The
    // list only points at the copies, so they must outlive the derive call.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, secretCopy.data(), std::size_t(secretCopy.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltCopy.data(), std::size_t(saltCopy.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoCopy.data(), std::size_t(infoCopy.size())),
        OSSL_PARAM_construct_end(),
    };
    QByteArray output(length, '\0');
    // HKDF-SHA256 can give at most 255 * 32 = 8160 bytes; a greater length fails here.
    const bool derived = context && EVP_KDF_derive(context.get(), bytes(output), std::size_t(length), params) > 0;
    secretCopy.fill('\0');
    if (!derived)
        return std::nullopt;
    return output;
}

std::optional<QByteArray> OpenSslEngine::sealAesGcm(const QByteArray& key, const QByteArray& plaintext,
                                                    const QByteArray& associated) const
{
    // For 20 bytes of plaintext the box is 12 + 20 + 16 = 48 bytes: ciphertext from offset 12, tag
    // from offset 32.
    QByteArray box(nonceSize + plaintext.size() + tagSize, '\0');
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The order matters: the key size is tested before OpenSSL reads 32 bytes from it, and the
    // nonce is drawn into the box before the cipher is set up with it. The update without an
    // output buffer adds the associated data, which must precede the plaintext. The tag exists
    // only after the final call.
    if (key.size() != 32 || !context || RAND_bytes(bytes(box), nonceSize) != 1
        || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(box)) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(associated), int(associated.size())) != 1
        || EVP_EncryptUpdate(context.get(), bytes(box) + nonceSize, &length, bytes(plaintext), int(plaintext.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), bytes(box) + nonceSize + length, &length) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, bytes(box) + nonceSize + plaintext.size()) != 1)
        return std::nullopt;
    return box;
}

std::optional<QByteArray> OpenSslEngine::openAesGcm(const QByteArray& key, const QByteArray& box,
                                                    const QByteArray& associated) const
{
    // A box of exactly 28 bytes is allowed and holds an empty plaintext; anything shorter would
    // make the text size negative.
    if (key.size() != 32 || box.size() < nonceSize + tagSize)
        return std::nullopt;
    const int textSize = int(box.size()) - nonceSize - tagSize;
    QByteArray plaintext(textSize, '\0');
    QByteArray tag = box.right(tagSize);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The tag has to be set before the final call, since that call compares it. A wrong key, other
    // associated data or a changed box all end there.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(box)) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(associated), int(associated.size())) != 1
        || EVP_DecryptUpdate(context.get(), bytes(plaintext), &length, bytes(box) + nonceSize, textSize) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes(plaintext) + length, &length) != 1) {
        // The text was decrypted before the tag was checked, so on failure it is unverified and
        // must not be handed out.
        plaintext.fill('\0');
        return std::nullopt;
    }
    return plaintext;
}

bool OpenSslEngine::randomBytes(std::span<unsigned char> bytes) const
{
    // Inside this method `bytes` is the span and hides the helper functions of the same name.
    return RAND_bytes(bytes.data(), int(bytes.size())) == 1;
}

void OpenSslEngine::cleanse(std::span<unsigned char> bytes) const
{
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

bool OpenSslEngine::verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) const
{
    // Tested before any pointer goes to OpenSSL.
    if (publicKey.size() != ed25519KeySize || signature.size() != ed25519SignatureSize)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), std::size_t(publicKey.size())), EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; naming one makes the call fail. It
    // also needs the whole message at once, hence the one-shot verify below.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL may return a negative number for an error, so only 1 counts as valid.
    return EVP_DigestVerify(context.get(), bytes(signature), std::size_t(signature.size()), bytes(message),
               std::size_t(message.size()))
        == 1;
}
