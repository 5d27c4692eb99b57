/*
 * Checks which sentence is shown for a failure: a UserError, or a type derived from it, gives its
 * own message, another standard exception its what(), and all else a fixed sentence. The second
 * test throws a derived error and catches it as the base, to see that message and kind survive.
 */
#include "platform/keyring/SecretStore.h"
#include "platform/model/UserError.h"

#include <gtest/gtest.h>

namespace {

// One catch finds every error that carries a sentence; anything else still says something.
TEST(UserError, SentenceOfAnyFailure)
{
    const struct {
        const char* what;
        std::exception_ptr error;
        QString sentence;
    } cases[] = {
        {"a user error", std::make_exception_ptr(UserError(QStringLiteral("There isn't enough space."))),
         QStringLiteral("There isn't enough space.")},
        {"a derived one", std::make_exception_ptr(SecretStore::Failure(QStringLiteral("The keyring is locked."))),
         QStringLiteral("The keyring is locked.")},
        {"any other exception", std::make_exception_ptr(std::runtime_error("Couldn't start it")), QStringLiteral("Couldn't start it")},
        {"no exception type", std::make_exception_ptr(42), QStringLiteral("Something went wrong.")},
        {"nothing", nullptr, QStringLiteral("Something went wrong.")},
    };
    // The null pointer needs care of its own in sentenceOf, since rethrowing an empty
    // exception_ptr is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(UserError::sentenceOf(c.error), c.sentence) << c.what;
}

TEST(UserError, KeepsItsSentenceAndKind)
{
    // The curly quotes lie outside ASCII, so the comparison with what() below holds only if that
    // text is UTF-8.
    const QString sentence = QStringLiteral("“Tax” is taken.");
    try {
        throw SecretStore::Failure(sentence, UserError::Kind::refused);
    } catch (const UserError& error) {
        EXPECT_EQ(error.message, sentence);
        EXPECT_EQ(error.kind, UserError::Kind::refused);
        EXPECT_EQ(QString::fromUtf8(error.what()), sentence);
    }
    EXPECT_EQ(UserError(sentence).kind, UserError::Kind::failed);
}

} // namespace
