#include "platform/crypto/CryptoModule.h"

#include <gtest/gtest.h>

namespace {

TEST(CryptoModule, TheEngineComesFromTheModuleOnceForTheProcess)
{
    const CryptoEngine* engine = CryptoModule::engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(CryptoModule::engine(), engine) << "loaded once and kept";
    const auto loaded = CryptoModule::load(QString::fromLatin1(CryptoModule::standardName));
    ASSERT_TRUE(std::holds_alternative<const CryptoEngine*>(loaded)) << std::get<QString>(loaded).toStdString();
    EXPECT_EQ(std::get<const CryptoEngine*>(loaded), engine) << "the one module of that name";
}

// A key pair agrees with a public key of its own engine; one side alone agrees with nothing.
TEST(CryptoModule, TwoKeyPairsAgreeOnOneSecret)
{
    const CryptoEngine* engine = CryptoModule::engine();
    ASSERT_NE(engine, nullptr);
    const std::unique_ptr<AgreementKey> ours = engine->generateP256();
    const std::unique_ptr<AgreementKey> theirs = engine->generateP256();
    ASSERT_TRUE(ours && theirs);
    const std::unique_ptr<AgreementKey> theirPoint = engine->p256FromPublic(theirs->publicKey());
    const std::unique_ptr<AgreementKey> ourPoint = engine->p256FromPublic(ours->publicKey());
    ASSERT_TRUE(theirPoint && ourPoint);
    const QByteArray secret = ours->agree(*theirPoint);
    EXPECT_EQ(secret.size(), 32);
    EXPECT_EQ(theirs->agree(*ourPoint), secret);
    EXPECT_TRUE(theirPoint->agree(*ourPoint).isEmpty()) << "a public key has no private half";
    EXPECT_TRUE(theirPoint->privateScalar().isEmpty());
}

// What cannot be had is a sentence, never an engine.
TEST(CryptoModule, AMissingModuleOrOneOfAnotherKindIsRefusedWithASentence)
{
    const struct {
        QString module;
        QString says;
    } cases[] = {
        {QStringLiteral("tavelin-no-such-module"), QStringLiteral("The crypto module could not be loaded")},
        // One of Qt's own plugins, found the same way: a library of another interface.
        {QStringLiteral("imageformats/qgif"), QStringLiteral("holds no crypto engine")},
    };
    for (const auto& c : cases) {
        const std::variant<const CryptoEngine*, QString> loaded = CryptoModule::load(c.module);
        ASSERT_TRUE(std::holds_alternative<QString>(loaded)) << c.module.toStdString();
        EXPECT_TRUE(std::get<QString>(loaded).contains(c.says)) << std::get<QString>(loaded).toStdString();
    }
}

} // namespace
