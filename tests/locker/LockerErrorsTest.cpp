/*
 * Throws errors from the locker's classes and catches them through UserError alone, the way code
 * that knows only the base class meets them. A table pairs a throwing function with the kind and
 * sentence expected of it, and one loop raises, catches and compares.
 */
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/Unlock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = UserError::Kind;
using Why = LockerKey::NeedsRecoveryKey::Why;

// Every error of the locker's is a UserError of its kind, with the sentence the user reads.
TEST(LockerErrors, EachIsAUserErrorOfItsKind)
{
    // The second argument true makes the first tool failure a wrongKey; the next case leaves it
    // out and the same class comes out as failed.
    const struct {
        const char* what;
        std::function<void()> raise;
        Kind kind;
        QString sentence;
    } cases[] = {
        {"a wrong key at the tool", [] { throw Hdiutil::Failure(QStringLiteral("That key didn't open the locker."), true); },
         Kind::wrongKey, QStringLiteral("That key didn't open the locker.")},
        {"another tool failure", [] { throw Hdiutil::Failure(QStringLiteral("detach failed - Resource busy")); }, Kind::failed,
         QStringLiteral("detach failed - Resource busy")},
        {"no saved key", [] { throw LockerKey::NeedsRecoveryKey(Why::noKey); }, Kind::needsRecoveryKey,
         LockerKey::NeedsRecoveryKey::sentence(Why::noKey)},
        {"the keyring", [] { throw LockerKey::Keychain::Failure(QStringLiteral("Keyring: locked")); }, Kind::failed,
         QStringLiteral("Keyring: locked")},
        {"a dismissed prompt", [] { throw Unlock::Cancelled(); }, Kind::cancelled, QStringLiteral("cancelled")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const UserError& error) {
            EXPECT_EQ(error.kind, c.kind);
            EXPECT_EQ(error.message, c.sentence);
            // sentenceOf gets the exception through current_exception, which is empty outside a
            // handler.
            EXPECT_EQ(UserError::sentenceOf(std::current_exception()), c.sentence);
        }
    }
}

} // namespace
