#include "locker/SealCipher.h"

#include <gtest/gtest.h>

namespace {

// RFC 5869's first example (SHA-256).
TEST(SealCipher, HkdfGivesTheKnownOutput)
{
    const QByteArray secret(22, '\x0b');
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c");
    const QByteArray info = QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9");
    EXPECT_EQ(SealCipher::hkdfSha256(secret, salt, info, 42).toHex(),
              QByteArray("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"));
}

// A known AES-256-GCM box (zero key, zero nonce, 16 zero bytes, nothing associated) opens to its
// text; a changed byte anywhere, another association or a short box does not open.
TEST(SealCipher, AKnownBoxOpensAndAnyChangeDoesNot)
{
    const QByteArray key(32, '\0');
    const QByteArray box = QByteArray(12, '\0') + QByteArray::fromHex("cea7403d4d606b6e074ec5d3baf39d18")
        + QByteArray::fromHex("d0d1c8a799996bf0265b98b5d48ab919");
    EXPECT_EQ(SealCipher::open(key, box, {}), QByteArray(16, '\0'));

    for (const qsizetype position : {qsizetype(0), qsizetype(12), box.size() - 1}) {
        QByteArray changed = box;
        changed[position] = char(changed.at(position) ^ 1);
        EXPECT_EQ(SealCipher::open(key, changed, {}), std::nullopt) << position;
    }
    EXPECT_EQ(SealCipher::open(key, box, "associated"), std::nullopt);
    EXPECT_EQ(SealCipher::open(key, box.left(SealCipher::nonceSize + SealCipher::tagSize - 1), {}), std::nullopt);
    EXPECT_EQ(SealCipher::open(key.left(16), box, {}), std::nullopt);
}

TEST(SealCipher, WhatIsSealedOpensWithItsKeyAndAssociationOnly)
{
    const QByteArray key(32, '\x07');
    const QByteArray box = SealCipher::seal(key, "the text", "label");
    EXPECT_EQ(box.size(), SealCipher::nonceSize + 8 + SealCipher::tagSize);
    EXPECT_EQ(SealCipher::open(key, box, "label"), QByteArray("the text"));
    EXPECT_EQ(SealCipher::open(QByteArray(32, '\x08'), box, "label"), std::nullopt);
    EXPECT_NE(SealCipher::seal(key, "the text", "label").left(SealCipher::nonceSize), box.left(SealCipher::nonceSize))
        << "each seal has a fresh nonce";
    EXPECT_THROW(SealCipher::seal(key.left(31), "the text", "label"), std::runtime_error);
}

} // namespace
