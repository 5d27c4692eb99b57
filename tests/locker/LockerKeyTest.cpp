/*
 * Checks how the locker's key is saved, found and opened across its two homes: a seal file in the
 * support folder, tied to an enclave, and an item in the keyring. A test plants a seal or a
 * keyring item, calls open or save, then looks at the source, the storage or the recorded prompts.
 * SetUp sets no enclave, so the keyring route is the starting point; tests that open seals put a
 * SoftwareEnclave into the context first. A seal that can't be used falls through to the keyring,
 * while a cancel ends the attempt.
 */
#include "AwaitTask.h"
#include "FifoGuard.h"
#include "MemorySecretStore.h"
#include "ReadProbe.h"
#include "SampleKey.h"
#include "SoftwareEnclave.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSeal.h"
#include "locker/Unlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Why = LockerKey::NeedsRecoveryKey::Why;

// A support folder in a root of the test's own, keys in memory, and an authentication that
// records its reasons.
class LockerKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.root = root.path();
        context.keyring = store;
        // The reason is recorded before the cancel is looked at, so a refused check counts as a
        // prompt too. Capturing this lets a test set cancel after SetUp. The co_return makes the
        // lambda a coroutine, so the throw reaches whoever awaits the task.
        context.authenticate = [this](QString reason) -> QCoro::Task<> {
            reasons.append(reason);
            if (cancel)
                throw Unlock::Cancelled();
            co_return;
        };
        Paths::makeSupport(context.root);
        item = Paths::keychainService(context.root) + QStringLiteral("/recovery-key");
    }

    // Replaces whatever bytes the seal file held. The file closes when the helper returns, so a
    // following open reads it complete.
    void writeSealFile(const QByteArray& bytes) const
    {
        QFile file(LockerPlaces::seal(context.root));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns nothing when the key opened; an exception other than NeedsRecoveryKey passes through
    // and fails the test.
    std::optional<Why> whyOpenFails()
    {
        try {
            awaitTask(LockerKey::open(context, QStringLiteral("open the Locker")));
        } catch (const LockerKey::NeedsRecoveryKey& needs) {
            return needs.why;
        }
        return std::nullopt;
    }

    QTemporaryDir root;
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    LockerContext context;
    QString item;
    QStringList reasons;
    bool cancel = false;
};

TEST_F(LockerKeyTest, NoSealAndNoItemNeedsTheRecoveryKeyWithoutAPrompt)
{
    EXPECT_EQ(whyOpenFails(), Why::noKey);
    EXPECT_TRUE(reasons.isEmpty());
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::none);
    EXPECT_EQ(LockerKey::NeedsRecoveryKey(Why::noKey).message,
              QStringLiteral("This computer doesn't have the locker's key. Enter your recovery key to open it here."));
}

TEST_F(LockerKeyTest, TheKeyringRouteChecksTheUserFirst)
{
    LockerKey::Keychain::save(context, sampleKey);
    const LockerKey::Opened opened = awaitTask(LockerKey::open(context, QStringLiteral("open the Locker")));
    EXPECT_EQ(opened.key, sampleKey);
    EXPECT_EQ(opened.source, LockerKey::Source::keychain);
    EXPECT_EQ(reasons, QStringList{"open the Locker"});

    // The key is still in the store, so it is the refusal, not a missing key, that has to stop the
    // opening.
    cancel = true;
    try {
        awaitTask(LockerKey::open(context, QStringLiteral("open the Locker")));
        FAIL() << "a cancelled check opened the key";
    } catch (...) {
        EXPECT_TRUE(Unlock::isCancel(std::current_exception()));
    }
}

TEST_F(LockerKeyTest, UnusableSealsNeedTheRecoveryKeyUnlessTheKeyringHasIt)
{
    SoftwareEnclave thisComputer;
    SoftwareEnclave another;
    // The enclave lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // context must not be opened with once the test body has returned.
    context.enclave = std::shared_ptr<LockerEnclave>(&thisComputer, [](LockerEnclave*) {});
    const struct {
        const char* name;
        QByteArray seal;
        Why why;
    } cases[] = {
        {"another computer", LockerSeal::seal(sampleKey, another, false), Why::otherMac},
        {"not a property list", QByteArray("junk"), Why::damaged},
        {"empty", QByteArray(), Why::damaged},
    };
    for (const auto& c : cases) {
        writeSealFile(c.seal);
        // The round before saved a key, which would let open succeed and hide the reason.
        store->items.clear();
        EXPECT_EQ(whyOpenFails(), c.why) << c.name;
        LockerKey::Keychain::save(context, sampleKey);
        EXPECT_EQ(awaitTask(LockerKey::open(context, QStringLiteral("open the Locker"))).source, LockerKey::Source::keychain) << c.name;
    }
}

// Whatever lies at the seal's path is never waited on, and a seal far too large is never read:
// both count as damaged, and the keyring still opens when it holds the key.
TEST_F(LockerKeyTest, SealsThatAreNoOrdinaryFileOrHugeAreDamagedAndUnread)
{
    SoftwareEnclave thisComputer;
    context.enclave = std::shared_ptr<LockerEnclave>(&thisComputer, [](LockerEnclave*) {});
    for (const bool fifo : {true, false}) {
        const char* label = fifo ? "a FIFO" : "a sparse file of 2 GiB";
        QFile::remove(LockerPlaces::seal(context.root));
        store->items.clear();
        // Holds a guard in the FIFO round alone; it lives to the end of the round, past both
        // opens, so its rescues cover them.
        std::optional<FifoGuard> guard;
        if (fifo) {
            ASSERT_TRUE(guard.emplace(LockerPlaces::seal(context.root)).made());
        } else {
            // The cast comes before the shift because 2 << 30 is 2147483648, one more than a
            // 32-bit int holds.
            ASSERT_TRUE(makeSparseFile(LockerPlaces::seal(context.root), qint64(2) << 30));
        }
        // Counting starts before the two opens, so together they may read less than 1 << 20 =
        // 1048576 bytes, far below the 2 GiB of the sparse file.
        const qint64 before = bytesReadSoFar();
        ASSERT_GE(before, 0);

        EXPECT_EQ(whyOpenFails(), Why::damaged) << label;
        LockerKey::Keychain::save(context, sampleKey);
        EXPECT_EQ(awaitTask(LockerKey::open(context, QStringLiteral("open the Locker"))).source, LockerKey::Source::keychain) << label;
        EXPECT_LT(bytesReadSoFar() - before, 1 << 20) << label << ": the seal was read";
        if (guard) {
            EXPECT_EQ(guard->rescues(), 0) << label << ": opening blocked on it";
        }
    }
    QFile::remove(LockerPlaces::seal(context.root));
}

TEST_F(LockerKeyTest, AGoodSealOpensWithoutTheKeyringAndACancelStopsThere)
{
    SoftwareEnclave device;
    context.enclave = std::shared_ptr<LockerEnclave>(&device, [](LockerEnclave*) {});
    writeSealFile(LockerSeal::seal(sampleKey, device, true));
    // A different key in the keyring shows which place answered: had open gone there, the key
    // would read "older key".
    LockerKey::Keychain::save(context, QStringLiteral("older key"));
    const LockerKey::Opened opened = awaitTask(LockerKey::open(context, QStringLiteral("open the Locker")));
    EXPECT_EQ(opened.key, sampleKey);
    EXPECT_EQ(opened.source, LockerKey::Source::seal);
    // A seal asks through the enclave's own prompt, not through the context's authenticate, so
    // nothing is recorded.
    EXPECT_TRUE(reasons.isEmpty());

    device.prompt = [](const QString&) { throw Unlock::Cancelled(); };
    EXPECT_THROW(awaitTask(LockerKey::open(context, QStringLiteral("open the Locker"))), Unlock::Cancelled);
    EXPECT_TRUE(reasons.isEmpty()) << "the keyring is not tried after a cancel";
}

TEST_F(LockerKeyTest, WithoutADeviceKeySavingKeepsOneKeyringItemAndRemovesTheSeal)
{
    writeSealFile("old seal");
    LockerKey::save(context, sampleKey);
    EXPECT_FALSE(QFileInfo::exists(LockerPlaces::seal(context.root)));
    EXPECT_EQ(store->items, (QMap<QString, QString>{{item, sampleKey}}));
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::keychain);

    // Replacing never goes through a moment without a key: no removal before the new one.
    store->calls.clear();
    LockerKey::save(context, QStringLiteral("newer key"));
    EXPECT_EQ(store->calls.first(), QStringLiteral("store"));
    EXPECT_EQ(store->items.value(item), QStringLiteral("newer key"));
}

TEST_F(LockerKeyTest, WithADeviceKeySavingSealsPrivatelyAndRemovesTheItem)
{
    SoftwareEnclave device;
    context.enclave = std::shared_ptr<LockerEnclave>(&device, [](LockerEnclave*) {});
    LockerKey::Keychain::save(context, QStringLiteral("older key"));
    LockerKey::save(context, sampleKey);
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::sealed);
    EXPECT_TRUE(store->items.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(LockerPlaces::seal(context.root)).constData(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Hidden is asked for so that a leftover whose name starts with a dot would be listed too.
    EXPECT_EQ(QDir(Paths::support(context.root)).entryList(QDir::Hidden | QDir::Files), QStringList{"Locker.seal"}) << "no temporary file left";

    // When the enclave can't make a key, save falls back to the keyring. The seal of the save
    // before must go as well, since storage answers sealed for any file at that path.
    device.failCreate = true;
    LockerKey::save(context, QStringLiteral("fallback"));
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::keychain);
    EXPECT_EQ(store->items.value(item), QStringLiteral("fallback"));
}

TEST_F(LockerKeyTest, AFailedSealWriteRemovesItsTemporaryFileAndKeepsTheKeyring)
{
    // A folder with something inside stands at the seal's path, so no file can be put in its place
    // and the save has to fail there.
    ASSERT_TRUE(QDir().mkpath(LockerPlaces::seal(context.root) + QStringLiteral("/in the way")));
    SoftwareEnclave device;
    context.enclave = std::shared_ptr<LockerEnclave>(&device, [](LockerEnclave*) {});
    LockerKey::Keychain::save(context, QStringLiteral("kept"));
    EXPECT_THROW(LockerKey::save(context, sampleKey), UserError);
    EXPECT_EQ(store->items.value(item), QStringLiteral("kept"));
    EXPECT_EQ(QDir(Paths::support(context.root)).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Locker.seal"});
}

TEST_F(LockerKeyTest, StorageIsSealedForAnyFileAtTheSealPathAndRemoveForgetsAll)
{
    writeSealFile("unreadable to a seal, but present");
    LockerKey::Keychain::save(context, sampleKey);
    // Storage goes by the file being there and doesn't try to open it, so bytes that are no seal
    // still count as sealed.
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::sealed);
    LockerKey::remove(context);
    EXPECT_EQ(LockerKey::storage(context), LockerKey::Storage::none);
    store->failing = true;
    // Passes by not throwing: remove has to get through a store that fails.
    LockerKey::remove(context);
}

TEST_F(LockerKeyTest, KeyringFailuresCarryTheirSentence)
{
    try {
        LockerKey::Keychain::read(context);
        FAIL();
    } catch (const LockerKey::Keychain::Failure& failure) {
        EXPECT_EQ(failure.message, LockerKey::NeedsRecoveryKey::sentence(Why::noKey));
    }
    store->failing = true;
    try {
        LockerKey::Keychain::save(context, sampleKey);
        FAIL();
    } catch (const LockerKey::Keychain::Failure& failure) {
        EXPECT_EQ(failure.message, QStringLiteral("Keyring: The keyring is locked."));
        EXPECT_FALSE(failure.message.contains(sampleKey));
    }
}

TEST(LockerKeyMessages, EachReasonHasItsSentence)
{
    EXPECT_EQ(LockerKey::NeedsRecoveryKey(Why::otherMac).message,
              QStringLiteral("The locker's key is sealed to another computer. Enter your recovery key once to open it on this one."));
    EXPECT_EQ(LockerKey::NeedsRecoveryKey(Why::damaged).message,
              QStringLiteral("The locker's saved key is damaged. Enter your recovery key to open it and save a new one."));
    EXPECT_EQ(LockerKey::NeedsRecoveryKey(Why::wrongKey).message,
              QStringLiteral("The saved key didn't open the locker. Enter your recovery key to open it."));
    EXPECT_STREQ(LockerKey::NeedsRecoveryKey(Why::wrongKey).what(),
                 "The saved key didn't open the locker. Enter your recovery key to open it.");
}

} // namespace
