#include "locker/SealCipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace SealCipher {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char* bytes(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

const unsigned char* bytes(const QByteArray& array)
{
    return reinterpret_cast<const unsigned char*>(array.constData());
}

} // namespace

QByteArray hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info, int length)
{
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr,
                                                                      EVP_KDF_CTX_free);
    QByteArray secretCopy = secret;
    QByteArray saltCopy = salt;
    QByteArray infoCopy = info;
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, secretCopy.data(), std::size_t(secretCopy.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltCopy.data(), std::size_t(saltCopy.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoCopy.data(), std::size_t(infoCopy.size())),
        OSSL_PARAM_construct_end(),
    };
    QByteArray output(length, '\0');
    const bool derived = context && EVP_KDF_derive(context.get(), bytes(output), std::size_t(length), params) > 0;
    secretCopy.fill('\0');
    if (!derived)
        throw std::runtime_error("HKDF failed");
    return output;
}

QByteArray seal(const QByteArray& key, const QByteArray& plaintext, const QByteArray& associated)
{
    QByteArray box(nonceSize + plaintext.size() + tagSize, '\0');
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    if (key.size() != 32 || !context || RAND_bytes(bytes(box), nonceSize) != 1
        || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(box)) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(associated), int(associated.size())) != 1
        || EVP_EncryptUpdate(context.get(), bytes(box) + nonceSize, &length, bytes(plaintext), int(plaintext.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), bytes(box) + nonceSize + length, &length) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, bytes(box) + nonceSize + plaintext.size()) != 1)
        throw std::runtime_error("AES-GCM sealing failed");
    return box;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& box, const QByteArray& associated)
{
    if (key.size() != 32 || box.size() < nonceSize + tagSize)
        return std::nullopt;
    const int textSize = int(box.size()) - nonceSize - tagSize;
    QByteArray plaintext(textSize, '\0');
    QByteArray tag = box.right(tagSize);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(box)) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(associated), int(associated.size())) != 1
        || EVP_DecryptUpdate(context.get(), bytes(plaintext), &length, bytes(box) + nonceSize, textSize) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes(plaintext) + length, &length) != 1) {
        plaintext.fill('\0');
        return std::nullopt;
    }
    return plaintext;
}

} // namespace SealCipher
