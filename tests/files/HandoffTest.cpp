/*
 * Checks the short-lived copies of papers made under the runtime folder, each in a holder folder
 * of its own. A copy schedules its removal on the clock it is given, and the tests move that clock
 * by hand to see each copy go at its time. Purge clears the whole handoff folder at once, whatever
 * removals are still pending. Both copy and purge must leave alone a handoff path that is a
 * symbolic link or a folder open to others.
 */
#include "ScopedEnv.h"
#include "Scratch.h"
#include "files/Handoff.h"
#include "platform/model/ManualModelClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Uses lstat, so a symbolic link would give its own mode and not its target's. The mask drops the
// file type and keeps the permission bits with setuid, setgid and sticky, so 0700 also means none
// of those is set.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class HandoffTest : public ::testing::Test {
protected:
    Scratch runtime;
    Scratch papers;
    // Must stay declared after runtime: members are initialised in order, and this one reads
    // runtime.path().
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    // Moved by hand instead of waiting ten minutes for the removals.
    ManualModelClock clock;

    QString handoff() const { return runtime.path(QStringLiteral("Tavelin-Handoff")); }
};

TEST_F(HandoffTest, CopiesIntoPrivateFoldersAndRemovesThemAfterTenMinutes)
{
    const QString paper = papers.write(QStringLiteral("Locker/tax 2024.pdf"), "secret numbers");
    const auto first = Handoff::copy(paper, clock);
    // Sets the two copies a second apart so that their removals fall due at different times.
    clock.advance(1);
    const auto second = Handoff::copy(paper, clock);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const QString& copy : {*first, *second}) {
        const QString holder = QFileInfo(copy).absolutePath();
        EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("tax 2024.pdf"));
        EXPECT_EQ(QFileInfo(holder).absolutePath(), handoff());
        // The holder's name is 36 characters with no lower-case letters, the length of a UUID
        // written without braces.
        EXPECT_EQ(QFileInfo(holder).fileName().size(), 36);
        EXPECT_EQ(QFileInfo(holder).fileName(), QFileInfo(holder).fileName().toUpper());
        EXPECT_EQ(modeOf(holder), 0700u);
        EXPECT_EQ(Scratch::read(copy), "secret numbers");
    }
    EXPECT_EQ(modeOf(handoff()), 0700u);
    EXPECT_TRUE(QFileInfo::exists(paper)) << "the paper itself stays";

    ASSERT_EQ(clock.pending(), 2);
    // The clock stands at 1, so this brings it to 599, one second before the first copy is due.
    // The next step reaches 600 and removes the first holder, while the second copy, made at 1, is
    // due at 601.
    clock.advance(598);
    EXPECT_TRUE(QFileInfo::exists(*first)) << "kept for ten minutes";
    clock.advance(1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*first).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(*second)) << "each copy goes at its own time";
    Handoff::purge();
    EXPECT_FALSE(QFileInfo::exists(handoff()));
    clock.advance(1); // a removal after a purge finds nothing and says nothing
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(HandoffTest, CopiesAWholeFolder)
{
    papers.write(QStringLiteral("Project/a.txt"), "a");
    papers.write(QStringLiteral("Project/sub/b.txt"), "b");
    const auto copy = Handoff::copy(papers.path(QStringLiteral("Project")), clock);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Scratch::read(*copy + QStringLiteral("/sub/b.txt")), "b");
}

TEST_F(HandoffTest, AFailedCopyLeavesNothing)
{
    EXPECT_FALSE(Handoff::copy(papers.path(QStringLiteral("missing.pdf")), clock));
    EXPECT_TRUE(Scratch::names(handoff()).isEmpty());
    // A copy that fails must not leave a removal scheduled either.
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(HandoffTest, PurgeOfAMissingFolderIsSilent)
{
    ASSERT_FALSE(QFileInfo::exists(handoff()));
    Handoff::purge();
    EXPECT_FALSE(QFileInfo::exists(handoff()));
}

TEST_F(HandoffTest, ASquattedFolderIsRefusedAndLeftAlone)
{
    const QString paper = papers.write(QStringLiteral("p.txt"));
    Scratch elsewhere;
    const QString precious = elsewhere.write(QStringLiteral("precious.txt"), "keep");
    // The handoff path now leads into another folder. Following the link would put the copy there,
    // and a purge would delete precious.txt.
    ASSERT_TRUE(QFile::link(elsewhere.path(), handoff()));
    EXPECT_FALSE(Handoff::copy(paper, clock));
    Handoff::purge();
    EXPECT_EQ(Scratch::names(elsewhere.path()), QStringList{QStringLiteral("precious.txt")});
    EXPECT_TRUE(QFileInfo(handoff()).isSymLink());

    // Removes only the link, not the folder behind it, so that a real folder with mode 0755 can
    // take its place.
    QFile::remove(handoff());
    runtime.folder(QStringLiteral("Tavelin-Handoff"));
    ::chmod(QFile::encodeName(handoff()).constData(), 0755);
    runtime.write(QStringLiteral("Tavelin-Handoff/left.txt"));
    EXPECT_FALSE(Handoff::copy(paper, clock)) << "a folder open to others";
    Handoff::purge();
    EXPECT_EQ(Scratch::names(handoff()), QStringList{QStringLiteral("left.txt")});

    const ScopedEnv unset("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_FALSE(Handoff::copy(paper, clock)) << "never the shared /tmp";
}

} // namespace
