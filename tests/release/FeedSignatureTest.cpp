#include "SaysOnce.h"
#include "release/FeedSignature.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// RFC 8032's second Ed25519 example: a one-byte message.
const QByteArray publicKey = QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const QByteArray message = QByteArray::fromHex("72");
const QByteArray signature = QByteArray::fromHex(
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
    "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");

QByteArray flipped(QByteArray bytes, qsizetype position)
{
    bytes[position] = char(bytes.at(position) ^ 1);
    return bytes;
}

TEST(FeedSignature, AKnownSignatureVerifiesAndAnyChangeDoesNot)
{
    EXPECT_TRUE(FeedSignature::verify(publicKey, message, signature));
    const struct {
        const char* what;
        QByteArray key;
        QByteArray message;
        QByteArray signature;
    } cases[] = {
        {"another message", publicKey, "s", signature},
        {"a changed signature", publicKey, message, flipped(signature, 40)},
        {"another key", flipped(publicKey, 0), message, signature},
        {"a short key", publicKey.left(31), message, signature},
        {"a short signature", publicKey, message, signature.left(63)},
        {"nothing", {}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FeedSignature::verify(c.key, c.message, c.signature)) << c.what;
}

// Out of reach of Qt's plugin search, the crypto module is not loaded and no signature is valid,
// which is said once. In a fresh process of its own, which nothing else has loaded the module into.
TEST(FeedSignature, WithoutTheCryptoModuleNoSignatureIsValid)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QCoreApplication::setLibraryPaths({});
            const bool first = FeedSignature::verify(publicKey, message, signature);
            const bool second = FeedSignature::verify(publicKey, message, signature);
            std::fprintf(stderr, "valid: %d %d\n", first, second);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("valid: 0 0\n"), saysOnce("The crypto module could not be loaded")));
}

} // namespace
