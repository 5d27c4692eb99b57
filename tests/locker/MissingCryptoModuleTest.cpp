#include "MemorySecretStore.h"
#include "SampleKey.h"
#include "SaysOnce.h"
#include "SoftwareEnclave.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/P256Key.h"
#include "locker/RecoveryKey.h"
#include "locker/SealCipher.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The curve's generator, a point every P-256 library reads.
const QByteArray generatorPoint = QByteArray::fromHex(
    "046b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");

template <typename Exception>
bool throwsNothingBut(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception&) {
        return true;
    } catch (...) {
    }
    return false;
}

// Without the module the recovery key is not made, and the sentence says why.
bool recoveryKeyRefused()
{
    try {
        RecoveryKey::generate();
    } catch (const UserError& error) {
        return error.message.contains(QStringLiteral("crypto module could not be loaded"));
    }
    return false;
}

// A device that cannot seal leaves the key in the keyring: nothing is lost.
bool keyKeptInTheKeyring()
{
    QTemporaryDir root;
    LockerContext context;
    context.root = root.path();
    auto store = std::make_shared<MemorySecretStore>();
    context.keyring = store;
    context.enclave = std::make_shared<SoftwareEnclave>();
    Paths::makeSupport(context.root);
    LockerKey::save(context, sampleKey);
    return LockerKey::Keychain::read(context) == sampleKey && !QFile::exists(LockerPlaces::seal(context.root));
}

struct KeyOperation {
    const char* name;
    std::function<bool()> failsCleanly;
};

// Out of reach of Qt's plugin search, the crypto module is not loaded: each of the locker's key
// operations fails as it does when the library fails, and the module's absence is said once. In
// a fresh process of its own, which nothing else of the tests has loaded the module into.
TEST(MissingCryptoModule, EveryKeyOperationFailsAsWhenTheLibraryFailsAndTheReasonIsSaidOnce)
{
    const KeyOperation operations[] = {
        {"new key pair", [] { return throwsNothingBut<std::runtime_error>([] { P256Key::generate(); }); }},
        {"public key read", [] { return !P256Key::fromPublic(generatorPoint); }},
        {"key derived", [] { return throwsNothingBut<std::runtime_error>([] { SealCipher::hkdfSha256("secret", "salt", "info", 32); }); }},
        {"text sealed", [] { return throwsNothingBut<std::runtime_error>([] { SealCipher::seal(QByteArray(32, '\0'), "text", {}); }); }},
        {"box opened", [] { return !SealCipher::open(QByteArray(32, '\0'), QByteArray(28, '\0'), {}); }},
        {"recovery key made", recoveryKeyRefused},
        {"key saved", keyKeptInTheKeyring},
    };
    std::vector<::testing::Matcher<const std::string&>> expected;
    for (const KeyOperation& operation : operations)
        expected.push_back(::testing::HasSubstr(std::string(operation.name) + ": fails cleanly\n"));
    expected.push_back(saysOnce("The crypto module could not be loaded"));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QCoreApplication::setLibraryPaths({});
            for (const KeyOperation& operation : operations)
                std::fprintf(stderr, "%s: %s\n", operation.name, operation.failsCleanly() ? "fails cleanly" : "does not");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::AllOfArray(expected));
}

} // namespace
