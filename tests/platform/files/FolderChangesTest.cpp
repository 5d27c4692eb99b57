#include "platform/files/FolderChanges.h"

#include "../../files/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Change = std::pair<QByteArray, bool>; // a name, and whether it was made (else removed)

class FolderChangesTest : public ::testing::Test {
protected:
    static std::vector<Change> drained(FolderChanges& changes, bool expected = true)
    {
        std::vector<Change> seen;
        EXPECT_EQ(changes.drain([&](QByteArrayView name, bool made) { seen.emplace_back(name.toByteArray(), made); }), expected);
        return seen;
    }
    QByteArray native(const QString& relative) const { return QFile::encodeName(scratch.path(relative)); }
    void move(const QString& from, const QString& to) const
    {
        ASSERT_EQ(::rename(native(from).constData(), native(to).constData()), 0);
    }

    Scratch scratch;
};

TEST_F(FolderChangesTest, HandsOnNamesMadeAndRemovedInOrder)
{
    scratch.write(QStringLiteral("watched/old.pdf"));
    scratch.write(QStringLiteral("elsewhere/brought.pdf"));
    FolderChanges changes(scratch.path(QStringLiteral("watched")));
    ASSERT_TRUE(changes.isWatching());
    EXPECT_TRUE(changes.watches(scratch.path(QStringLiteral("watched"))));
    EXPECT_TRUE(drained(changes).empty()) << "what was there before is no change";

    scratch.write(QStringLiteral("watched/new.pdf"));
    scratch.folder(QStringLiteral("watched/binder"));
    move(QStringLiteral("watched/old.pdf"), QStringLiteral("watched/renamed.pdf"));
    move(QStringLiteral("elsewhere/brought.pdf"), QStringLiteral("watched/brought.pdf"));
    move(QStringLiteral("watched/new.pdf"), QStringLiteral("elsewhere/new.pdf"));
    ASSERT_EQ(::rmdir(native(QStringLiteral("watched/binder")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", native(QStringLiteral("watched/link")).constData()), 0);
    scratch.write(QStringLiteral("elsewhere/inside.pdf"));

    const std::vector<Change> expected{{"new.pdf", true}, {"binder", true}, {"old.pdf", false}, {"renamed.pdf", true},
                                       {"brought.pdf", true}, {"new.pdf", false}, {"binder", false}, {"link", true}};
    EXPECT_EQ(drained(changes), expected);
    EXPECT_TRUE(drained(changes).empty()) << "each change is handed on once";
}

// Once the watch cannot vouch for the folder at the path, it says so and hands on nothing more.
TEST_F(FolderChangesTest, SaysWhenTheFolderCanNoLongerBeTrusted)
{
    const QString folder = scratch.folder(QStringLiteral("watched"));
    const auto removed = [&] { QDir(folder).removeRecursively(); };
    const auto movedAway = [&] { move(QStringLiteral("watched"), QStringLiteral("moved")); };
    const auto replaced = [&] {
        move(QStringLiteral("watched"), QStringLiteral("moved"));
        scratch.folder(QStringLiteral("watched"));
    };
    const struct {
        const char* what;
        std::function<void()> happen;
    } cases[] = {{"removed", removed}, {"moved away", movedAway}, {"replaced by another folder", replaced}};
    // A folder removed may hand its number on to one made in its place: only the watch knows.
    for (const auto& c : cases) {
        QDir(scratch.path(QStringLiteral("moved"))).removeRecursively();
        scratch.folder(QStringLiteral("watched"));
        FolderChanges changes(folder);
        ASSERT_TRUE(changes.isWatching()) << c.what;
        c.happen();
        scratch.write(QStringLiteral("watched/after.pdf"));
        EXPECT_TRUE(drained(changes, false).empty()) << c.what;
        EXPECT_FALSE(changes.isWatching()) << c.what;
    }
}

// A folder is watched only where every change to it is seen: not where it is missing, nor on a
// file system this watch does not vouch for; a file system mounted over it makes it another folder.
TEST_F(FolderChangesTest, WatchesOnlyWhereEveryChangeIsSeen)
{
    EXPECT_FALSE(FolderChanges(scratch.path(QStringLiteral("missing"))).isWatching());
    EXPECT_FALSE(FolderChanges(scratch.write(QStringLiteral("file.pdf"))).isWatching());

    ScratchMount memory(scratch.path(QStringLiteral("memory")), "", "ramfs");
    REQUIRE_MOUNT(memory);
    EXPECT_FALSE(FolderChanges(scratch.path(QStringLiteral("memory"))).isWatching());

    const QString folder = scratch.folder(QStringLiteral("covered"));
    FolderChanges changes(folder);
    ASSERT_TRUE(changes.isWatching());
    ScratchMount over(folder);
    REQUIRE_MOUNT(over);
    EXPECT_FALSE(changes.watches(folder));
}

// The folder above moves and another is made at the same path: the watched folder itself sees no
// change, so only its identity tells.
TEST_F(FolderChangesTest, KnowsAnotherFolderAtItsPath)
{
    const QString folder = scratch.folder(QStringLiteral("home/watched"));
    FolderChanges changes(folder);
    ASSERT_TRUE(changes.isWatching());
    move(QStringLiteral("home"), QStringLiteral("old home"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(drained(changes).empty());
    EXPECT_FALSE(changes.watches(folder));
    EXPECT_TRUE(changes.watches(scratch.path(QStringLiteral("old home/watched"))));
}

} // namespace
