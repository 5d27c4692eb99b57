/*
 * Checks when two looks at a path count as the same item. The first test compares made-up statx
 * results, so that cases a real file system rarely offers can be set up exactly; the second uses
 * real files, reached by path, by hard link and by descriptor.
 */
#include "platform/files/ItemIdentity.h"

#include "../../files/Scratch.h"
#include "TickWait.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/sysmacros.h>

namespace {

// A status as statx fills it for a file with a birth time.
struct statx fileStatus()
{
    struct statx info {};
    info.stx_mask = STATX_TYPE | STATX_INO | STATX_CTIME | STATX_BTIME;
    info.stx_mode = S_IFREG | 0644;
    info.stx_dev_major = 8;
    info.stx_dev_minor = 1;
    info.stx_ino = 4242;
    info.stx_btime = {1700000000, 100, 0};
    info.stx_ctime = {1700000500, 200, 0};
    return info;
}

void withoutBirthTime(struct statx& info)
{
    // Both the mask bit and the value go, so neither can still supply a birth time.
    info.stx_mask &= ~STATX_BTIME;
    info.stx_btime = {};
}

TEST(ItemIdentityTest, BirthTimeOrElseChangeTimeTellsAReusedInodeApart)
{
    // With a birth time, the change time is ignored: moving it from 1700000500 to 1700000560 keeps
    // the identity. Without one, a single nanosecond more makes a file another item, but not a
    // folder, whose change time moves whenever an entry is added or removed.
    const struct {
        const char* what;
        std::function<void(struct statx&)> before; // applied to both statuses
        std::function<void(struct statx&)> after;  // applied to the later one only
        bool same;
    } cases[] = {
        {"an edit moves the change time only", {}, [](auto& s) { s.stx_ctime.tv_sec += 60; }, true},
        {"the inode number came back for a new file", {}, [](auto& s) { s.stx_btime.tv_nsec += 1; s.stx_ctime.tv_nsec += 1; }, false},
        {"another inode", {}, [](auto& s) { s.stx_ino += 1; }, false},
        {"another device", {}, [](auto& s) { s.stx_dev_minor += 1; }, false},
        {"no birth time, unchanged", withoutBirthTime, {}, true},
        {"no birth time, the change time moved", withoutBirthTime, [](auto& s) { s.stx_ctime.tv_nsec += 1; }, false},
        {"a birth time of zero counts as none", [](auto& s) { s.stx_btime = {}; }, [](auto& s) { s.stx_ctime.tv_nsec += 1; }, false},
        {"a folder without birth time, its contents changed",
         [](auto& s) { withoutBirthTime(s); s.stx_mode = S_IFDIR | 0755; }, [](auto& s) { s.stx_ctime.tv_sec += 1; }, true},
        {"a folder without birth time, another inode",
         [](auto& s) { withoutBirthTime(s); s.stx_mode = S_IFDIR | 0755; }, [](auto& s) { s.stx_ino += 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct statx earlier = fileStatus();
        if (c.before)
            c.before(earlier);
        // The copy is taken after the shared setup, so the two differ only by what the second
        // function changes. An empty std::function throws when called, hence the checks.
        struct statx later = earlier;
        if (c.after)
            c.after(later);
        EXPECT_EQ(ItemIdentity::from(earlier) == ItemIdentity::from(later), c.same);
    }
}

TEST(ItemIdentityTest, AFileMadeAnewIsAnotherItemOnDisk)
{
    const Scratch scratch;
    const QString path = scratch.write(QStringLiteral("paper.txt"), "first");
    const QByteArray name = QFile::encodeName(path);
    const auto first = ItemIdentity::of(name);
    ASSERT_TRUE(first);

    ::link(name.constData(), QFile::encodeName(scratch.path(QStringLiteral("hard link"))).constData());
    // Adding a link moves the inode's change time, so the match with the identity taken before it
    // rests on the birth time.
    EXPECT_EQ(ItemIdentity::of(QFile::encodeName(scratch.path(QStringLiteral("hard link")))), first);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(ItemIdentity::ofDescriptor(fd), first);
    ::close(fd);
    ::unlink(QFile::encodeName(scratch.path(QStringLiteral("hard link"))).constData());

    // The new file may get the freed inode number, and file timestamps advance in steps; without
    // the wait both files could share number and birth time and look like one item.
    waitForNextTick(path);
    QFile::remove(path);
    scratch.write(QStringLiteral("paper.txt"), "second");
    EXPECT_NE(ItemIdentity::of(name), first);
    EXPECT_FALSE(ItemIdentity::of(QFile::encodeName(scratch.path(QStringLiteral("missing")))));
}

} // namespace
