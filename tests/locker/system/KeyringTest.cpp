#include "AwaitTask.h"
#include "locker/LockerKey.h"
#include "paths/Paths.h"
#include "platform/keyring/LibsecretLibrary.h"
#include "platform/keyring/LibsecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The real keyring, as the application's context has it: gnome-keyring on the private session bus
// that scripts/test-session starts, under a service name of the test's own root.
class KeyringTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LockerKey::Keychain::remove(context);
        elsewhere.clear(Paths::keychainService(context.root), LockerKey::Keychain::account);
    }

    QTemporaryDir root;
    const std::shared_ptr<const LibsecretLibrary> library = std::make_shared<const LibsecretLibrary>();
    const LockerContext context = LockerContext::application(root.path(), nullptr, library);

    // The keyring's other collection, which gnome-keyring keeps in memory for the session.
    LibsecretStore elsewhere{library, QStringLiteral("session")};
};

TEST_F(KeyringTest, SavesReadsReplacesAndRemovesTheItem)
{
    EXPECT_FALSE(LockerKey::Keychain::exists(context));
    LockerKey::Keychain::save(context, QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    EXPECT_TRUE(LockerKey::Keychain::exists(context));
    EXPECT_EQ(LockerKey::Keychain::read(context), QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    LockerKey::Keychain::save(context, QStringLiteral("second"));
    EXPECT_EQ(LockerKey::Keychain::read(context), QStringLiteral("second"));
    LockerKey::Keychain::remove(context);
    EXPECT_FALSE(LockerKey::Keychain::exists(context));
    EXPECT_THROW(LockerKey::Keychain::read(context), LockerKey::Keychain::Failure);
}

TEST_F(KeyringTest, AnItemAlikeInAnotherCollectionIsNeitherReadNorRemoved)
{
    const QString service = Paths::keychainService(context.root);
    const QString account = LockerKey::Keychain::account;
    elsewhere.store(service, account, LockerKey::Keychain::label, QStringLiteral("planted"));
    ASSERT_EQ(elsewhere.lookup(service, account), QStringLiteral("planted"));

    EXPECT_FALSE(LockerKey::Keychain::exists(context)) << "the item of another collection counts as ours";
    EXPECT_THROW(LockerKey::Keychain::read(context), LockerKey::Keychain::Failure);
    LockerKey::Keychain::save(context, QStringLiteral("ours"));
    EXPECT_EQ(LockerKey::Keychain::read(context), QStringLiteral("ours"));
    EXPECT_EQ(elsewhere.lookup(service, account), QStringLiteral("planted")) << "saving replaced the other item";

    LockerKey::Keychain::remove(context);
    EXPECT_FALSE(LockerKey::Keychain::exists(context));
    EXPECT_EQ(elsewhere.lookup(service, account), QStringLiteral("planted")) << "removal cleared another collection";
}

TEST_F(KeyringTest, ReplacingTheItemLeavesNoMomentWithoutAKey)
{
    LibsecretStore store{library};
    const QString service = QStringLiteral("Tavelin test ") + QUuid::createUuid().toString();
    store.store(service, QStringLiteral("recovery-key"), QStringLiteral("label"), QStringLiteral("key 0"));
    std::atomic<bool> done = false;
    std::atomic<int> missing = 0;
    std::atomic<int> reads = 0;
    std::thread reader([&] {
        LibsecretStore own{library};
        while (!done) {
            if (!own.lookup(service, QStringLiteral("recovery-key")))
                ++missing;
            ++reads;
        }
    });
    for (int i = 1; i <= 30; ++i)
        store.store(service, QStringLiteral("recovery-key"), QStringLiteral("label"), QStringLiteral("key %1").arg(i));
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(store.lookup(service, QStringLiteral("recovery-key")), QStringLiteral("key 30"));
    store.clear(service, QStringLiteral("recovery-key"));
    EXPECT_EQ(store.lookup(service, QStringLiteral("recovery-key")), std::nullopt);
}

// Whether a library of this name is loaded in this process.
bool keyringTestMapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The keyring's library and the GIO stack under it are loaded when the key store is first asked,
// never by a launch that does not use it, though the library is made and handed to the store at
// launch. In a fresh process of its own, which nothing else of the tests has loaded them into.
TEST(KeyringLoadingTest, TheKeyringsLibrariesAreLoadedOnFirstUse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LibsecretStore store{std::make_shared<const LibsecretLibrary>()};
            const bool before = keyringTestMapped("libsecret-1.so") || keyringTestMapped("libgio-2.0.so");
            const auto found = store.lookup(QStringLiteral("Tavelin test ") + QUuid::createUuid().toString(), QStringLiteral("none"));
            const bool after = keyringTestMapped("libsecret-1.so");
            std::fprintf(stderr, "before=%d after=%d found=%d\n", before, after, found.has_value());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "before=0 after=1 found=0");
}

} // namespace
