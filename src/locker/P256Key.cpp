#include "locker/P256Key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("P-256: ") + what);
}

template <typename T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;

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

} // namespace

void P256Key::Free::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

P256Key::P256Key(EVP_PKEY* key)
    : key_(key)
{
}

P256Key P256Key::generate()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        fail("couldn't make a key");
    return P256Key(key);
}

std::optional<P256Key> P256Key::fromPublic(const QByteArray& x963)
{
    if (x963.size() != 65 || x963.at(0) != 0x04)
        return std::nullopt;
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!build || !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "P-256", 0)
        || !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, x963.constData(), std::size_t(x963.size())))
        return std::nullopt;
    EVP_PKEY* key = fromData(build.get(), EVP_PKEY_PUBLIC_KEY);
    if (!key)
        return std::nullopt;
    return P256Key(key);
}

std::optional<P256Key> P256Key::fromPrivate(const QByteArray& scalar, const QByteArray& x963)
{
    if (scalar.size() != 32 || x963.size() != 65)
        return std::nullopt;
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_clear_free>> number(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(scalar.constData()), int(scalar.size()), nullptr));
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!number || !build || !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "P-256", 0)
        || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, number.get())
        || !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, x963.constData(), std::size_t(x963.size())))
        return std::nullopt;
    EVP_PKEY* key = fromData(build.get(), EVP_PKEY_KEYPAIR);
    if (!key)
        return std::nullopt;
    return P256Key(key);
}

QByteArray P256Key::publicKey() const
{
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

QByteArray P256Key::privateScalar() const
{
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_PRIV_KEY, &number) <= 0)
        return QByteArray();
    QByteArray bytes(32, '\0');
    BN_bn2binpad(number, reinterpret_cast<unsigned char*>(bytes.data()), 32);
    BN_clear_free(number);
    return bytes;
}

QByteArray P256Key::agree(const P256Key& peer) const
{
    Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr));
    std::size_t length = 0;
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 || EVP_PKEY_derive_set_peer(context.get(), peer.key_.get()) <= 0
        || EVP_PKEY_derive(context.get(), nullptr, &length) <= 0)
        fail("key agreement failed");
    QByteArray secret(qsizetype(length), '\0');
    if (EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(secret.data()), &length) <= 0)
        fail("key agreement failed");
    secret.resize(qsizetype(length));
    return secret;
}
