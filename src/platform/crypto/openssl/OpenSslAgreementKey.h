/*
 * Declares the OpenSSL form of an agreement key, which owns its EVP_PKEY and frees it on
 * destruction.
 */
#pragma once

#include "platform/crypto/AgreementKey.h"

#include <memory>

// Repeats OpenSSL's own typedef, so including this header does not pull in the library's headers.
typedef struct evp_pkey_st EVP_PKEY;

// A P-256 key as OpenSSL holds it.
class OpenSslAgreementKey : public AgreementKey {
public:
    // Takes the key over.
    explicit OpenSslAgreementKey(EVP_PKEY* key);

    static std::unique_ptr<AgreementKey> generate();
    static std::unique_ptr<AgreementKey> fromPublic(const QByteArray& x963);
    static std::unique_ptr<AgreementKey> fromPrivate(const QByteArray& scalar, const QByteArray& x963);

    QByteArray publicKey() const override;
    QByteArray privateScalar() const override;
    QByteArray agree(const AgreementKey& peer) const override;

private:
    // Its body stands in the source file, where EVP_PKEY_free is declared.
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};
