/*
 * Checks that private folders are made under XDG_RUNTIME_DIR, that an existing one is taken again
 * only if it is a real folder closed to others, and that a ScratchFolder is removed with its last
 * owner. The fixture points the variable at a temporary folder of its own, and single tests
 * override it for a scope. Refusals come back as empty results, so the tests also look at the disk
 * to see what was left there.
 */
#include "ScopedEnv.h"
#include "platform/files/RuntimeFolder.h"
#include "platform/files/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    // Zeroed first, so a failed lstat gives mode 0, which matches none of the expected modes.
    // lstat also describes a link itself and not its target.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class RuntimeFolderTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    // Has to be declared after runtime: members are initialised in order of declaration, and this
    // one takes its path.
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};

    QString path(const QString& name) const { return runtime.filePath(name); }
};

TEST_F(RuntimeFolderTest, MakesAPrivateFolderAndReusesIt)
{
    const auto made = RuntimeFolder::ensurePrivate(QStringLiteral("Tavelin-Handoff"));
    ASSERT_EQ(made, path(QStringLiteral("Tavelin-Handoff")));
    EXPECT_EQ(modeOf(*made), 0700u);
    EXPECT_EQ(RuntimeFolder::ensurePrivate(QStringLiteral("Tavelin-Handoff")), made);
}

TEST_F(RuntimeFolderTest, RefusesASquattedFolder)
{
    QTemporaryDir elsewhere;
    // The target is a private folder of the same user, so a check that followed the link would
    // find nothing to object to.
    QFile::link(elsewhere.path(), path(QStringLiteral("Linked")));
    // The mode mkdir gives depends on the umask, so the chmod after it sets exactly 0755.
    QDir(runtime.path()).mkdir(QStringLiteral("Open"));
    ::chmod(QFile::encodeName(path(QStringLiteral("Open"))).constData(), 0755);
    QFile file(path(QStringLiteral("AFile")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const char* name : {"Linked", "Open", "AFile"})
        EXPECT_FALSE(RuntimeFolder::ensurePrivate(QString::fromLatin1(name))) << name;
    EXPECT_EQ(modeOf(path(QStringLiteral("Open"))), 0755u) << "a refused folder is left alone";
}

TEST_F(RuntimeFolderTest, NeedsARuntimeFolder)
{
    {
        // The block ends this override before the next one starts, so the two cases don't mix.
        const ScopedEnv unset("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_FALSE(RuntimeFolder::base());
        EXPECT_FALSE(RuntimeFolder::ensurePrivate(QStringLiteral("Tavelin-Handoff")));
        EXPECT_EQ(ScratchFolder::make(QStringLiteral("Tavelin-Incoming-")), nullptr);
    }
    // A relative path would mean another folder after each change of working directory, so it
    // counts as having no runtime folder.
    const ScopedEnv relative("XDG_RUNTIME_DIR", QByteArray("relative/run"));
    EXPECT_FALSE(RuntimeFolder::base());
}

TEST_F(RuntimeFolderTest, FreshFoldersNeverReuseAName)
{
    EXPECT_TRUE(RuntimeFolder::makeFresh(runtime.path(), QStringLiteral("x")));
    EXPECT_FALSE(RuntimeFolder::makeFresh(runtime.path(), QStringLiteral("x")));
    // Neither this name nor the next is a direct child of the folder: one is its parent, the other
    // lies a level deeper.
    EXPECT_FALSE(RuntimeFolder::makeFresh(runtime.path(), QStringLiteral("..")));
    EXPECT_FALSE(RuntimeFolder::makeFresh(runtime.path(), QStringLiteral("a/b")));
}

TEST_F(RuntimeFolderTest, ScratchFolderGoesWithItsLastOwner)
{
    auto scratch = ScratchFolder::make(QStringLiteral("Tavelin-Incoming-"));
    ASSERT_NE(scratch, nullptr);
    const QString folder = scratch->path();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("Tavelin-Incoming-")));
    EXPECT_EQ(QFileInfo(folder).fileName().size(), QStringLiteral("Tavelin-Incoming-").size() + 36);
    EXPECT_EQ(modeOf(folder), 0700u);

    // A link inside points at something that must survive the removal.
    QTemporaryDir outside;
    QFile keep(outside.filePath(QStringLiteral("keep")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The removal has to delete this link as an entry and not walk through it, or it would empty
    // the outside folder.
    QFile::link(outside.path(), folder + QStringLiteral("/link"));

    // Both pointers share one ScratchFolder: after the first reset the folder is still there, and
    // the second removes it with its contents.
    auto second = scratch;
    scratch.reset();
    EXPECT_TRUE(QFileInfo::exists(folder));
    second.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep"))));
}

} // namespace
