/*
 * Runs E2E::prepare against a throwaway root and checks what a run clears, what it keeps and when
 * it is refused. The fixture fills the root with leftovers and an in-memory keyring with two keys,
 * and hands prepare a home folder of its own. The two plain tests at the end cover the locker
 * context a run gets and how its output folder is resolved.
 */
#include "dev/E2ERun.h"

#include "../locker/MemorySecretStore.h"
#include "paths/Paths.h"
#include "platform/settings/DefaultsStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The account half of a keyring entry; the tests file entries as service, slash, account.
const QString keyAccount = QStringLiteral("recovery-key");

// QFile makes no parent folders, so they are made first. A failed ASSERT_TRUE leaves only this
// helper, not the SetUp that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// A marked scratch root holding what an earlier run left, beside the user's own keyring item.
struct PrepareFixture : testing::Test {
    QTemporaryDir base;
    QString root;
    QString home;
    std::shared_ptr<MemorySecretStore> keyring = std::make_shared<MemorySecretStore>();
    LockerContext context;

    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        root = base.filePath(QStringLiteral("scratch"));
        home = base.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        // The marker has to outlast a run, while the files written after it stand for what a run
        // has to clear.
        touch(root + QStringLiteral("/.tavelin-scratch"));
        touch(root + QStringLiteral("/Tavelin/Work/.binder"));
        touch(root + QStringLiteral("/Application Support/Tavelin/Locker.seal"));
        touch(root + QStringLiteral("/Desktop/left.txt"));
        Paths::defaults(root)->setValue(QStringLiteral("size"), QStringLiteral("large"));
        context.root = root;
        context.keyring = keyring;
        // Nothing is created at this path, so the context names a disk image tool that doesn't
        // exist.
        context.tool = DiskImageTool{base.filePath(QStringLiteral("no-tool")), std::nullopt};
        // Both entries share the account and differ only in the service: no root gives the user's
        // own, the scratch root gives the earlier run's.
        keyring->items.insert(Paths::keychainService(std::nullopt) + u'/' + keyAccount, QStringLiteral("users-key"));
        keyring->items.insert(Paths::keychainService(root) + u'/' + keyAccount, QStringLiteral("old-run-key"));
    }

    E2E::Run prepare(E2E::Mode mode)
    {
        // If prepare refuses, the EXPECT records it and std::get then throws, which ends the test.
        auto prepared = E2E::prepare(mode, QStringLiteral("--e2e"), base.filePath(QStringLiteral("out/e2e")), context, home);
        EXPECT_TRUE(std::holds_alternative<E2E::Run>(prepared));
        return std::get<E2E::Run>(prepared);
    }
};

TEST_F(PrepareFixture, AFullRunStartsFromNothingAndKeepsTheUsersKey)
{
    const E2E::Run run = prepare(E2E::Mode::full);
    EXPECT_EQ(run.root, root);
    for (const char* gone : {"Tavelin", "Application Support/Tavelin", "Desktop"})
        EXPECT_FALSE(QFileInfo::exists(root + u'/' + QString::fromLatin1(gone))) << gone;
    EXPECT_FALSE(QFileInfo::exists(Paths::defaultsPath(root)));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/.tavelin-scratch")));
    EXPECT_TRUE(QFileInfo(run.out).isDir());
    // Only the entry filed under the scratch root's service goes.
    EXPECT_EQ(keyring->items.keys(), QStringList{Paths::keychainService(std::nullopt) + u'/' + keyAccount});
    EXPECT_TRUE(Paths::defaults(root)->dictionary().isEmpty());
}

TEST_F(PrepareFixture, PerfAndMenuRunsStartWithTheFirstRunDone)
{
    // The second pass prepares the root as the first one left it, with the four flags already set.
    for (const E2E::Mode mode : {E2E::Mode::perf, E2E::Mode::menu}) {
        prepare(mode);
        const auto defaults = Paths::defaults(root);
        for (const char* key : {"firstRunDone", "firstDropDone", "lockerOfferDone", "bindersSeeded"})
            EXPECT_EQ(defaults->value(QString::fromLatin1(key)), QVariant(true)) << key;
        // The size stored by SetUp must be gone, so the flags can't simply be added to the old
        // settings.
        EXPECT_FALSE(defaults->value(QStringLiteral("size")).isValid());
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Tavelin")));
    }
}

TEST_F(PrepareFixture, ARefusalNamesTheOptionAndTouchesNothing)
{
    context.root.reset();
    auto unset = E2E::prepare(E2E::Mode::perf, QStringLiteral("--perf"), base.filePath(QStringLiteral("out")), context, home);
    ASSERT_TRUE(std::holds_alternative<E2E::Refusal>(unset));
    EXPECT_EQ(std::get<E2E::Refusal>(unset).sentence, QStringLiteral("--perf needs TAVELIN_ROOT pointing at a scratch folder."));

    context.root = home;
    auto homeRoot = E2E::prepare(E2E::Mode::crash, QStringLiteral("--e2e-crash"), base.filePath(QStringLiteral("out")), context, home);
    ASSERT_TRUE(std::holds_alternative<E2E::Refusal>(homeRoot));
    EXPECT_TRUE(std::get<E2E::Refusal>(homeRoot).sentence.startsWith(QStringLiteral("--e2e-crash ")));

    // Checked after both refusals: no output folder was made, the leftovers are in place and both
    // keys are still there.
    EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("out"))));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Desktop/left.txt")));
    EXPECT_EQ(keyring->items.size(), 2);
}

TEST(E2ELockerContext, OnlyTheCheckOfTheUserAndThePresenceChange)
{
    LockerContext application;
    application.root = QStringLiteral("/scratch");
    // This check throws whenever it is awaited, so the quiet waitFor below shows that
    // lockerContext put another in its place.
    application.authenticate = [](QString) -> QCoro::Task<> { throw UserError(QStringLiteral("refused")); };
    application.watchdog = QStringLiteral("/usr/bin/tavelin");
    const LockerContext context = E2E::lockerContext(application);
    EXPECT_FALSE(context.userPresence);
    EXPECT_EQ(context.root, application.root);
    EXPECT_EQ(context.watchdog, application.watchdog);
    EXPECT_NO_THROW(QCoro::waitFor(context.authenticate(QStringLiteral("open the locker"))));
}

TEST(E2EOutFolder, ARelativeFolderLiesInTheCurrentFolder)
{
    EXPECT_EQ(E2E::outFolder(QStringLiteral("e2e")), QDir::current().absoluteFilePath(QStringLiteral("e2e")));
    // An absolute folder is kept, less its trailing slash.
    EXPECT_EQ(E2E::outFolder(QStringLiteral("/tmp/report/")), QStringLiteral("/tmp/report"));
}

} // namespace
