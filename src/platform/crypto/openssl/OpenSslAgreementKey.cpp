/*
 * Makes, checks and uses P-256 keys through OpenSSL's EVP interface. Keys built from bytes go
 * through a parameter list and fromData(), which validates them, and held() wraps the raw pointer
 * in an owning object. The reading methods ask OpenSSL for the value each time; nothing but the
 * key is stored.
 */
#include "platform/crypto/openssl/OpenSslAgreementKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace {

// Turns an OpenSSL free function into a deleter type, so the smart pointer stores no function
// pointer.
template <typename T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;

// Returns a key the caller must free, or null. `selection` says whether the list holds a pair or
// only a public key, and so which check applies.
EVP_PKEY* fromData(OSSL_PARAM_BLD* build, int selection)
{
    Params params(OSSL_PARAM_BLD_to_param(build));
    Context context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0
        || EVP_PKEY_fromdata(context.get(), &key, selection, params.get()) <= 0)
        return nullptr;
    // fromdata takes the bytes as given: make sure they form a usable key on the curve.
    Context check(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    const int valid = selection == EVP_PKEY_KEYPAIR ? EVP_PKEY_check(check.get()) : EVP_PKEY_public_check(check.get());
    if (!check || valid <= 0) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

// Passes null through, so the factories need no failure branch of their own around it.
std::unique_ptr<AgreementKey> held(EVP_PKEY* key)
{
    if (!key)
        return nullptr;
    return std::make_unique<OpenSslAgreementKey>(key);
}

} // namespace

void OpenSslAgreementKey::Free::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

OpenSslAgreementKey::OpenSslAgreementKey(EVP_PKEY* key)
    : key_(key)
{
}

std::unique_ptr<AgreementKey> OpenSslAgreementKey::generate()
{
    return held(EVP_EC_gen("P-256"));
}

std::unique_ptr<AgreementKey> OpenSslAgreementKey::fromPublic(const QByteArray& x963)
{
    // 0x04 marks the uncompressed form: 1 + 32 + 32 = 65 bytes. The size is tested first, which
    // makes at(0) valid.
    if (x963.size() != 65 || x963.at(0) != 0x04)
        return nullptr;
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!build || !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "P-256", 0)
        || !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, x963.constData(), std::size_t(x963.size())))
        return nullptr;
    return held(fromData(build.get(), EVP_PKEY_PUBLIC_KEY));
}

std::unique_ptr<AgreementKey> OpenSslAgreementKey::fromPrivate(const QByteArray& scalar, const QByteArray& x963)
{
    if (scalar.size() != 32 || x963.size() != 65)
        return nullptr;
    // The scalar is read as a big-endian number, and BN_clear_free wipes it when this goes out of
    // scope.
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_clear_free>> number(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(scalar.constData()), int(scalar.size()), nullptr));
    // The builder keeps references to the number and the key bytes, not copies, so both must live
    // until fromData() has made the list.
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!number || !build || !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "P-256", 0)
        || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, number.get())
        || !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, x963.constData(), std::size_t(x963.size())))
        return nullptr;
    return held(fromData(build.get(), EVP_PKEY_KEYPAIR));
}

QByteArray OpenSslAgreementKey::publicKey() const
{
    // The first call, without a buffer, only reports the size needed; the second one fills the
    // bytes.
    std::size_t length = 0;
    if (EVP_PKEY_get_octet_string_param(key_.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, nullptr, 0, &length) <= 0)
        return QByteArray();
    QByteArray bytes(qsizetype(length), '\0');
    if (EVP_PKEY_get_octet_string_param(key_.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY,
                                        reinterpret_cast<unsigned char*>(bytes.data()), length, &length) <= 0)
        return QByteArray();
    bytes.resize(qsizetype(length));
    return bytes;
}

QByteArray OpenSslAgreementKey::privateScalar() const
{
    // Starting from null makes OpenSSL allocate the number, which is then ours to free.
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_PRIV_KEY, &number) <= 0)
        return QByteArray();
    QByteArray bytes(32, '\0');
    // Pads on the left to the full 32 bytes. A scalar of 1 becomes 31 zero bytes and then 0x01,
    // where an unpadded conversion would give a single byte.
    BN_bn2binpad(number, reinterpret_cast<unsigned char*>(bytes.data()), 32);
    BN_clear_free(number);
    return bytes;
}

QByteArray OpenSslAgreementKey::agree(const AgreementKey& peer) const
{
    // `ours` is the peer seen as a key of this class, not this object's own key. A key of another
    // class has no EVP_PKEY to derive with.
    const auto* ours = dynamic_cast<const OpenSslAgreementKey*>(&peer);
    if (!ours)
        return QByteArray();
    Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr));
    std::size_t length = 0;
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 || EVP_PKEY_derive_set_peer(context.get(), ours->key_.get()) <= 0
        || EVP_PKEY_derive(context.get(), nullptr, &length) <= 0)
        return QByteArray();
    QByteArray secret(qsizetype(length), '\0');
    if (EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(secret.data()), &length) <= 0)
        return QByteArray();
    // The first derive call gives an upper bound and the second the true length, so the array is
    // cut to what was written.
    secret.resize(qsizetype(length));
    return secret;
}
