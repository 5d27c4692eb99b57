/*
 * Checks renaming, copying, moving, removing, listing and trashing on real files, above all that
 * nothing belonging to someone else is overwritten or deleted. Scratch folders hold the items;
 * extra mounts supply a second file system or one without birth times, and forked children run the
 * cases that need a system call filter or another user. The meddling tests change files from
 * inside the callbacks of copy() and move(), which is how a change lands at a known point of the
 * operation. Errors are compared as errno values, with 0 for success.
 */
#include "platform/files/AddedDate.h"
#include "platform/files/DirectoryEntry.h"
#include "platform/files/FileOps.h"
#include "platform/files/Trash.h"

#include "../../files/Scratch.h"
#include "ChildProcess.h"
#include "ScopedEnv.h"
#include "TickWait.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

namespace {

// Callers take constData() of the returned temporary inside the same call, where it lives until
// the full expression ends.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    // Uses lstat, so a link is described itself rather than its target. A missing item leaves the
    // struct zeroed.
    struct stat info {};
    ::lstat(native(path).constData(), &info);
    return info;
}

QString linkTarget(const QString& path)
{
    char buffer[4096];
    // The kernel adds no terminating zero, so the length has to be passed on. A failure gives a
    // null string, as for an item that is no link.
    const ssize_t length = ::readlink(native(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QString() : QString::fromUtf8(buffer, length);
}

int errorOf(const FileOps::Failure& failure)
{
    return failure ? failure->code() : 0;
}

// Makes renameat2 fail with EINVAL, as on file systems without RENAME_NOREPLACE, and optionally
// linkat with EPERM, as where hard links are not allowed.
bool refuseNoReplace(bool links)
{
    // Loads the system call number and compares it. On a match the jump of 0 falls through to the
    // error return; otherwise the jump of 1 skips it.
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
    };
    // Needs no second load, since the number is still in the accumulator. The pair must come
    // before the final allow, which ends the program.
    if (links) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // Only points into the vector, which therefore has to live until prctl has installed the
    // program.
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // An unprivileged process may install a filter only after giving up new privileges, so the
    // order matters. A filter cannot be taken off again, which is why callers run this in a forked
    // child.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class FileOpsTest : public ::testing::Test {
protected:
    Scratch scratch;
};

// What someone else does to an item while a copy or a move has it in hand.
enum class Meddling { vanishes, replacedByRename, deletedAndRecreated, editedInPlace };

const char* describe(Meddling meddling)
{
    switch (meddling) {
    case Meddling::vanishes:
        return "vanishes";
    case Meddling::replacedByRename:
        return "replaced by a rename";
    case Meddling::deletedAndRecreated:
        return "deleted and recreated";
    case Meddling::editedInPlace:
        return "edited in place";
    }
    return "";
}

// The tests loop over this list, so a new kind of meddling is exercised only once it is added here
// as well.
constexpr Meddling meddlings[] = {Meddling::vanishes, Meddling::replacedByRename, Meddling::deletedAndRecreated,
                                  Meddling::editedInPlace};

void writeAt(const QString& path, const QByteArray& bytes)
{
    // Opening for writing truncates an existing file but keeps its inode, which is what makes this
    // an edit in place. The data is flushed when the file object goes out of scope.
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

// Does it to the file at the path; what stays there holds the bytes. Deleting and writing again
// on ext4 hands out the freed inode number again, and with the times kept (as a copy or restore
// tool keeps them) only the identity tells the new file apart; an edit in place keeps the very
// same item.
void meddle(Meddling meddling, const QString& path, const QByteArray& bytes)
{
    switch (meddling) {
    case Meddling::vanishes:
        QFile::remove(path);
        return;
    case Meddling::replacedByRename:
        // Written beside the original, so the rename stays within one file system; both files
        // exist at once and therefore have different inodes.
        writeAt(path + QStringLiteral(".saving"), bytes);
        ::rename(native(path + QStringLiteral(".saving")).constData(), native(path).constData());
        return;
    case Meddling::deletedAndRecreated: {
        // Read before the removal, as the times are put back on the new file afterwards.
        const struct stat before = statOf(path);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // The change time cannot be set back by utimensat, so letting the clock move on first
        // leaves it as a difference even when the inode number and the other times match.
        waitForNextTick(path);
        QFile::remove(path);
        writeAt(path, bytes);
        ::utimensat(AT_FDCWD, native(path).constData(), times, 0);
        return;
    }
    case Meddling::editedInPlace:
        waitForNextTick(path);
        writeAt(path, bytes);
        return;
    }
}

// A gocryptfs folder mounted for one test, as the locker is: a file system that keeps no birth
// times but change times to the nanosecond, and hands freed inode numbers out again as the ext4
// below it does.
class EncryptedVolume {
public:
    EncryptedVolume(const QString& cipher, const QString& path)
        : path_(path)
    {
        // Both folders must exist before gocryptfs runs. The mount is tried only if creating the
        // encrypted folder succeeded.
        QDir().mkpath(cipher);
        QDir().mkpath(path);
        mounted_ = gocryptfs({QStringLiteral("-init"), QStringLiteral("-q"), cipher})
            && gocryptfs({QStringLiteral("-q"), cipher, path});
    }
    ~EncryptedVolume()
    {
        // A lazy unmount succeeds even if something still holds the volume. The tests declare the
        // volume inside their body, so it goes before the fixture's scratch folder is cleaned up.
        if (mounted_)
            ::umount2(native(path_).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    EncryptedVolume(const EncryptedVolume&) = delete;
    EncryptedVolume& operator=(const EncryptedVolume&) = delete;

    bool mounted() const { return mounted_; }

private:
    // The password goes on stdin.
    static bool gocryptfs(const QStringList& arguments)
    {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral("gocryptfs"), arguments);
        process.write("test password\n");
        // Closing the channel sends end of file after the password. A missing program, a timeout,
        // a crash or a nonzero exit code all give false, and the tests then do without this
        // volume.
        process.closeWriteChannel();
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString path_;
    bool mounted_ = false;
};

// The places the identity tables run in: the scratch folder's own file system (ext4, with birth
// times), and an encrypted one without birth times when FUSE can be had.
QStringList identityPlaces(const Scratch& scratch, const EncryptedVolume& encrypted)
{
    QStringList places{scratch.folder(QStringLiteral("plain"))};
    // The name has to match the mount path that the tests give to EncryptedVolume.
    if (encrypted.mounted())
        places.append(scratch.path(QStringLiteral("encrypted")));
    return places;
}

// Every kind of clash, for the rename the application uses and for its fallbacks. Returns the
// number of the first case that went wrong, 0 when all held.
int renameCases(const Scratch& scratch, const QString& tag)
{
    // The tag gives each run its own folder.
    const QString base = scratch.folder(tag);
    const auto at = [&](const char* name) { return base + u'/' + QLatin1StringView(name); };
    scratch.write(tag + QStringLiteral("/file"), "file");
    scratch.write(tag + QStringLiteral("/other"), "other");
    scratch.folder(tag + QStringLiteral("/dir/inner"));
    scratch.folder(tag + QStringLiteral("/empty"));
    ::symlink("file", native(at("link")).constData());

    // A plain rename would silently replace a file with a file or link, and an empty folder with a
    // folder, so several of these pairs would succeed without the check for an existing target.
    const std::pair<const char*, const char*> clashes[] = {
        {"file", "other"}, {"dir", "empty"}, {"dir", "other"}, {"file", "empty"}, {"link", "other"}, {"empty", "dir"}};
    int number = 1;
    for (const auto& [from, to] : clashes) {
        // Clashes return 1 to 6 and the later checks 10 to 14, so a number names the failed case
        // even when it arrives as a child's exit status.
        if (errorOf(FileOps::rename(at(from), at(to))) != EEXIST)
            return number;
        ++number;
    }
    // After all the refusals, the targets must still be what they were.
    if (Scratch::read(at("other")) != "other" || !QFileInfo(at("empty")).isDir() || !QFileInfo(at("dir/inner")).isDir())
        return 10;
    if (FileOps::rename(at("file"), at("moved")) || Scratch::read(at("moved")) != "file" || FileOps::exists(at("file")))
        return 11;
    if (FileOps::rename(at("dir"), at("moved dir")) || !QFileInfo(at("moved dir/inner")).isDir())
        return 12;
    // The link itself moves and keeps its text, even though the file it names was moved away two
    // steps earlier.
    if (FileOps::rename(at("link"), at("moved link")) || linkTarget(at("moved link")) != u"file")
        return 13;
    // A missing source must leave nothing at the target either, such as a placeholder made for the
    // rename.
    if (errorOf(FileOps::rename(at("gone"), at("anything"))) != ENOENT || FileOps::exists(at("anything")))
        return 14;
    return 0;
}

TEST_F(FileOpsTest, RenameNeverReplacesAnything)
{
    EXPECT_EQ(renameCases(scratch, QStringLiteral("direct")), 0);
}

TEST_F(FileOpsTest, RenameFallsBackSafelyWhereNoReplaceIsRefused)
{
    // Failures recorded by the test framework inside a child would be lost with it, so the case
    // number travels back as the exit status; 99 means the filter could not be installed. The
    // first run refuses only renameat2, the second linkat too.
    EXPECT_EQ(inChild([&] { return refuseNoReplace(false) ? renameCases(scratch, QStringLiteral("links")) : 99; }), 0);
    EXPECT_EQ(inChild([&] { return refuseNoReplace(true) ? renameCases(scratch, QStringLiteral("placeholders")) : 99; }), 0);
}

TEST_F(FileOpsTest, ACaseOnlyRenameGoesThrough)
{
    const QString work = scratch.folder(QStringLiteral("Work"));
    ASSERT_FALSE(FileOps::rename(work, scratch.path(QStringLiteral("work"))));
    EXPECT_EQ(Scratch::names(scratch.path()), QStringList{QStringLiteral("work")});
}

TEST_F(FileOpsTest, CopyKeepsContentModeAndTimesAndNeverReplaces)
{
    const QString source = scratch.write(QStringLiteral("a.pdf"), QByteArray(300000, 'x'));
    ::chmod(native(source).constData(), 0640);
    // The second entry is the modification time, 456 milliseconds past the second, so a copy that
    // kept whole seconds only would be noticed.
    const timespec times[2] = {{1000000000, 5}, {1000000123, 456000000}};
    ::utimensat(AT_FDCWD, native(source).constData(), times, 0);

    const QString copy = scratch.path(QStringLiteral("b.pdf"));
    ASSERT_FALSE(FileOps::copy(source, copy));
    EXPECT_EQ(Scratch::read(copy), Scratch::read(source));
    EXPECT_EQ(statOf(copy).st_mode & 07777, 0640u);
    EXPECT_EQ(statOf(copy).st_mtim.tv_sec, 1000000123);
    EXPECT_EQ(statOf(copy).st_mtim.tv_nsec, 456000000);

    const QString taken = scratch.write(QStringLiteral("c.pdf"), "mine");
    // The refused copy has to report the clash and leave the existing file's bytes alone.
    EXPECT_EQ(errorOf(FileOps::copy(source, taken)), EEXIST);
    EXPECT_EQ(Scratch::read(taken), "mine");
}

TEST_F(FileOpsTest, CopyTakesAFolderWholeWithItsLinks)
{
    scratch.write(QStringLiteral("src/a/b.txt"), "bee");
    scratch.folder(QStringLiteral("src/locked"));
    // Written before the folder loses its write permission. The copy faces the same order: an
    // ordinary user must fill the new folder first and set 0555 afterwards.
    scratch.write(QStringLiteral("src/locked/kept.txt"), "kept");
    ::chmod(native(scratch.path(QStringLiteral("src/locked"))).constData(), 0555);
    ::symlink("a/b.txt", native(scratch.path(QStringLiteral("src/link"))).constData());
    ::mkfifo(native(scratch.path(QStringLiteral("src/pipe"))).constData(), 0600);

    const QString copy = scratch.path(QStringLiteral("copy"));
    ASSERT_FALSE(FileOps::copy(scratch.path(QStringLiteral("src")), copy));
    EXPECT_EQ(Scratch::read(copy + QStringLiteral("/a/b.txt")), "bee");
    EXPECT_EQ(Scratch::read(copy + QStringLiteral("/locked/kept.txt")), "kept");
    EXPECT_EQ(statOf(copy + QStringLiteral("/locked")).st_mode & 07777, 0555u);
    EXPECT_EQ(linkTarget(copy + QStringLiteral("/link")), QStringLiteral("a/b.txt"));
    // The pipe must be made anew rather than read, as opening a pipe for reading blocks while
    // nobody writes to it.
    EXPECT_TRUE(S_ISFIFO(statOf(copy + QStringLiteral("/pipe")).st_mode));
    // A folder copied into itself would keep meeting its own output, so it is refused with EINVAL.
    EXPECT_EQ(errorOf(FileOps::copy(scratch.path(QStringLiteral("src")), scratch.path(QStringLiteral("src/a/inside")))), EINVAL);
}

TEST_F(FileOpsTest, AFailedCopyRemovesWhatItMadeAndNothingElse)
{
    const EncryptedVolume encrypted(scratch.path(QStringLiteral("cipher")), scratch.path(QStringLiteral("encrypted")));
    for (const QString& place : identityPlaces(scratch, encrypted)) {
        for (const Meddling meddling : meddlings) {
            SCOPED_TRACE(QFileInfo(place).fileName().toStdString() + ", " + describe(meddling));
            // Source and copy share one folder for each kind of meddling: plain/0/src is copied to
            // plain/0/copy, next to the neighbour file.
            const QString tag = QStringLiteral("%1/%2").arg(QFileInfo(place).fileName()).arg(int(meddling));
            const QString source = scratch.folder(tag + QStringLiteral("/src"));
            scratch.write(tag + QStringLiteral("/src/one.txt"));
            scratch.write(tag + QStringLiteral("/src/sub/two.txt"));
            scratch.write(tag + QStringLiteral("/src/three.txt"));
            const QString dest = place + u'/' + QString::number(int(meddling));
            QDir().mkpath(dest);
            const QString copy = dest + QStringLiteral("/copy");
            writeAt(dest + QStringLiteral("/neighbour.txt"), "neighbour");

            // Once two files are copied, someone else drops a file into the new folder and meddles
            // with the copy of a top-level one; then the source vanishes before the next item's turn.
            QStringList copiedFiles;
            QString theirs;
            // The callback reports paths in the source. The first two text files are only noted;
            // the next call of any kind does the meddling.
            const FileOps::Failure failure = FileOps::copy(source, copy, [&](const QString& item) {
                if (copiedFiles.size() < 2) {
                    if (item.endsWith(QStringLiteral(".txt")))
                        copiedFiles.append(item.mid(source.size() + 1));
                    return;
                }
                // A name already chosen also marks the meddling as done, so it happens once.
                if (!theirs.isEmpty())
                    return;
                // The listing order is not fixed, but only sub/two.txt has a slash, so at least
                // one of any two files lies at the top.
                theirs = copiedFiles[0].contains(u'/') ? copiedFiles[1] : copiedFiles[0]; // one of them is top-level
                writeAt(copy + QStringLiteral("/theirs.txt"), "theirs");
                meddle(meddling, copy + u'/' + theirs, "theirs too");
                // With the source gone, the next item cannot be read; the copy fails with ENOENT
                // and begins to clean up.
                QDir(source).removeRecursively();
            });
            ASSERT_EQ(errorOf(failure), ENOENT);
            // The dropped file stays in every case, and the meddled one stays unless it vanished.
            // Even an edit in place counts as no longer the copy's own.
            QStringList left{QStringLiteral("theirs.txt")};
            if (meddling != Meddling::vanishes) {
                left.append(theirs);
                left.sort();
                EXPECT_EQ(Scratch::read(copy + u'/' + theirs), "theirs too");
            }
            EXPECT_EQ(Scratch::names(copy), left) << "only the copy's own items go";
            EXPECT_EQ(Scratch::read(dest + QStringLiteral("/neighbour.txt")), "neighbour");
        }
    }
    // Skipping comes last, after the plain cases have run; failures recorded by then still fail
    // the test.
    if (!encrypted.mounted())
        GTEST_SKIP() << "no gocryptfs mount (FUSE as root) for a file system without birth times";
}

TEST_F(FileOpsTest, AMoveAcrossFileSystemsCopiesThenRemovesTheSource)
{
    // A separate mount, so a rename out of it cannot work and the move has to copy and then
    // delete.
    ScratchMount volume(scratch.path(QStringLiteral("volume")), "size=4m");
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("volume/file.pdf"), "pdf");
    scratch.write(QStringLiteral("volume/folder/inner/deep.txt"), "deep");

    FileOps::Moved moved = FileOps::move(scratch.path(QStringLiteral("volume/file.pdf")), scratch.path(QStringLiteral("file.pdf")));
    EXPECT_FALSE(moved.error);
    EXPECT_FALSE(moved.sourceKept);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("file.pdf"))), "pdf");

    moved = FileOps::move(scratch.path(QStringLiteral("volume/folder")), scratch.path(QStringLiteral("folder")));
    EXPECT_FALSE(moved.error);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("folder/inner/deep.txt"))), "deep");
    EXPECT_TRUE(Scratch::names(scratch.path(QStringLiteral("volume"))).isEmpty());
}

// The date a paper was filed travels with it: a rename keeps its attributes by itself, a copy and
// a move across file systems must write it on what they make.
TEST_F(FileOpsTest, CopiesAndMovesAcrossFileSystemsCarryTheDateAdded)
{
    ScratchMount volume(scratch.path(QStringLiteral("volume")), "size=4m");
    REQUIRE_MOUNT(volume);
    // The fraction .25 is 250 milliseconds, which gives the 1600000000250 expected below.
    const QByteArray recorded = "1600000000.250000000";
    const QDateTime expected = QDateTime::fromMSecsSinceEpoch(1600000000250, Qt::UTC);
    const auto recordOn = [&](const QString& path) {
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_EQ(::lsetxattr(native(path).constData(), AddedDate::attribute, recorded.constData(), recorded.size(), 0), 0);
    };
    const struct {
        const char* what;
        bool folder;
        bool move;
    } cases[] = {
        {"a file copied", false, false},
        {"a folder copied", true, false},
        {"a file moved across", false, true},
        {"a folder moved across", true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Counts up here, so every later use of the number in this round names the same item.
        const QString source = scratch.path(QStringLiteral("volume/item%1").arg(++n));
        if (c.folder)
            scratch.write(QStringLiteral("volume/item%1/inner.txt").arg(n));
        else
            scratch.write(QStringLiteral("volume/item%1").arg(n));
        recordOn(source);
        // A folder and the file inside it each carry their own date, so both are recorded and both
        // checked.
        if (c.folder)
            recordOn(source + QStringLiteral("/inner.txt"));
        const QString destination = scratch.path(QStringLiteral("item%1").arg(n));
        if (c.move) {
            const FileOps::Moved moved = FileOps::move(source, destination);
            ASSERT_FALSE(moved.error) << c.what;
            EXPECT_FALSE(FileOps::exists(source)) << c.what;
        } else {
            ASSERT_FALSE(FileOps::copy(source, destination)) << c.what;
        }
        EXPECT_EQ(AddedDate::read(destination).date, expected) << c.what;
        if (c.folder) {
            EXPECT_EQ(AddedDate::read(destination + QStringLiteral("/inner.txt")).date, expected) << c.what;
        }
    }
}

TEST_F(FileOpsTest, AMoveWhoseSourceVanishesMidwayLeavesTheRestOfTheSource)
{
    ScratchMount volume(scratch.path(QStringLiteral("volume")), "size=4m");
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("volume/folder/a.txt"));
    scratch.write(QStringLiteral("volume/folder/b.txt"));
    const FileOps::Moved moved = FileOps::move(scratch.path(QStringLiteral("volume/folder")), scratch.path(QStringLiteral("folder")),
                                               [&](const QString& item) {
                                                   // Removes each text file just as its turn comes. The
                                                   // first one already fails the move, so the other is
                                                   // never reached and remains as the single item
                                                   // counted below.
                                                   if (item.endsWith(QStringLiteral(".txt")))
                                                       QFile::remove(item);
                                               });
    EXPECT_EQ(errorOf(moved.error), ENOENT);
    EXPECT_FALSE(FileOps::exists(scratch.path(QStringLiteral("folder"))));
    EXPECT_EQ(Scratch::names(scratch.path(QStringLiteral("volume/folder"))).size(), 1);
}

// Someone else meddles with the source after a move across file systems copied it and before it is
// removed: only what is still the item copied goes; whatever took its place stays, and the move
// says so.
TEST_F(FileOpsTest, AMoveRemovesOnlyTheSourceItCopied)
{
    ScratchMount volume(scratch.path(QStringLiteral("volume")), "size=4m");
    REQUIRE_MOUNT(volume);
    const EncryptedVolume encrypted(scratch.path(QStringLiteral("cipher")), scratch.path(QStringLiteral("encrypted")));
    for (const QString& place : identityPlaces(scratch, encrypted)) {
        for (const bool folder : {false, true}) {
            for (const Meddling meddling : meddlings) {
                const QString where = QFileInfo(place).fileName();
                SCOPED_TRACE(where.toStdString() + (folder ? ", folder, " : ", file, ") + describe(meddling));
                // Keeps the rounds apart: plain-1-0 is the folder case in which the file vanishes.
                // The same name serves for the source and the target.
                const QString tag = QStringLiteral("%1-%2-%3").arg(where).arg(folder).arg(int(meddling));
                const QString trip = place + u'/' + tag;
                QDir().mkpath(trip);
                const QString file = trip + QStringLiteral("/plan.txt");
                writeAt(file, "as copied");
                writeAt(trip + QStringLiteral("/other.txt"), "other");
                // Either the whole folder or just plan.txt is moved; the meddling hits plan.txt
                // both times.
                const QString from = folder ? trip : file;
                const QString to = scratch.path(QStringLiteral("volume/") + tag);

                // The empty third argument leaves out the callback for each item. The fourth runs
                // once the copy is complete and before the source is removed.
                const FileOps::Moved moved = FileOps::move(from, to, {}, [&] { meddle(meddling, file, "newer"); });
                EXPECT_FALSE(moved.error);
                EXPECT_EQ(Scratch::read(folder ? to + QStringLiteral("/plan.txt") : to), "as copied");
                // A source that vanished is neither kept nor changed, as there is nothing left to
                // remove. In the other three cases the newer file must survive and be reported.
                const bool stays = meddling != Meddling::vanishes;
                EXPECT_EQ(moved.sourceKept, stays);
                EXPECT_EQ(moved.sourceChanged, stays);
                EXPECT_EQ(Scratch::read(file), stays ? "newer" : "");
                EXPECT_EQ(FileOps::exists(file), stays);
                const QStringList left = Scratch::names(trip);
                if (folder)
                    EXPECT_EQ(left, stays ? QStringList{QStringLiteral("plan.txt")} : QStringList{}) << "the rest of the folder went";
                else
                    EXPECT_TRUE(left.contains(QStringLiteral("other.txt")));
                // The folder outlives the move if the newer file is still in it, or if only the
                // file was moved and other.txt remains.
                EXPECT_EQ(FileOps::exists(trip), stays || !folder);
            }
        }
    }
    if (!encrypted.mounted())
        GTEST_SKIP() << "no gocryptfs mount (FUSE as root) for a file system without birth times";
}

TEST_F(FileOpsTest, AMoveFromAReadOnlyVolumeKeepsTheSource)
{
    ScratchMount volume(scratch.path(QStringLiteral("volume")));
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("volume/scan.pdf"), "scan");
    // Made read-only only after the file is written, since nothing can be added later.
    ASSERT_TRUE(volume.makeReadOnly());
    EXPECT_FALSE(FileOps::isDeletable(scratch.path(QStringLiteral("volume/scan.pdf"))));

    const FileOps::Moved moved = FileOps::move(scratch.path(QStringLiteral("volume/scan.pdf")), scratch.path(QStringLiteral("scan.pdf")));
    // The copy succeeded, so there is no error. A kept but unchanged source tells this apart from
    // one that someone replaced.
    EXPECT_FALSE(moved.error);
    EXPECT_TRUE(moved.sourceKept);
    EXPECT_FALSE(moved.sourceChanged);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("scan.pdf"))), "scan");
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("volume/scan.pdf"))), "scan");
}

TEST_F(FileOpsTest, DeletableFollowsPermissionsForAnOrdinaryUser)
{
    ::chmod(native(scratch.path()).constData(), 0755);
    // Deleting depends on the folder's mode, not the file's: 0755 lets only the owner delete, 0777
    // anyone, and 01777 only the owner of the item or of the folder.
    const QString closed = scratch.folder(QStringLiteral("closed"));
    const QString open = scratch.folder(QStringLiteral("open"));
    const QString sticky = scratch.folder(QStringLiteral("sticky"));
    ::chmod(native(closed).constData(), 0755);
    ::chmod(native(open).constData(), 0777);
    ::chmod(native(sticky).constData(), 01777);
    scratch.write(QStringLiteral("closed/a"));
    scratch.write(QStringLiteral("open/a"));
    scratch.write(QStringLiteral("sticky/roots"));
    // Handing the file to user 65534, the one becomeNobody() turns into, needs root.
    const QString own = scratch.write(QStringLiteral("sticky/nobodys"));
    ::chown(native(own).constData(), 65534, 65534);

    const int result = inChild([&] {
        if (!becomeNobody())
            return 99;
        // Each check has its own bit, so the exit status names all that failed: 6 would mean the
        // open folder and root's file in the sticky one.
        int wrong = 0;
        wrong |= FileOps::isDeletable(closed + QStringLiteral("/a")) ? 1 : 0;
        wrong |= FileOps::isDeletable(open + QStringLiteral("/a")) ? 0 : 2;
        wrong |= FileOps::isDeletable(sticky + QStringLiteral("/roots")) ? 4 : 0;
        wrong |= FileOps::isDeletable(sticky + QStringLiteral("/nobodys")) ? 0 : 8;
        return wrong;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileOpsTest, SameItemMeansSameDeviceAndInode)
{
    const QString a = scratch.write(QStringLiteral("a"));
    ::link(native(a).constData(), native(scratch.path(QStringLiteral("hard"))).constData());
    ::symlink("a", native(scratch.path(QStringLiteral("soft"))).constData());
    const QString copy = scratch.write(QStringLiteral("copy"));
    EXPECT_TRUE(FileOps::sameItem(a, scratch.path(QStringLiteral("hard"))));
    EXPECT_TRUE(FileOps::sameItem(a, scratch.path(QStringLiteral("./a"))));
    EXPECT_FALSE(FileOps::sameItem(a, copy));
    // A link has an inode of its own, so it is not the item it points to. A missing path below
    // equals nothing.
    EXPECT_FALSE(FileOps::sameItem(a, scratch.path(QStringLiteral("soft"))));
    EXPECT_FALSE(FileOps::sameItem(a, scratch.path(QStringLiteral("missing"))));
}

TEST_F(FileOpsTest, RemovingAFolderNeverReachesPastItsDisposableFiles)
{
    const QStringList disposable{QStringLiteral(".binder"), QStringLiteral(".DS_Store")};
    scratch.write(QStringLiteral("empty/.binder"));
    scratch.write(QStringLiteral("empty/.DS_Store"));
    EXPECT_FALSE(FileOps::removeFolder(scratch.path(QStringLiteral("empty")), disposable));
    EXPECT_FALSE(FileOps::exists(scratch.path(QStringLiteral("empty"))));

    scratch.write(QStringLiteral("full/.binder"));
    scratch.write(QStringLiteral("full/a.pdf"), "keep");
    // The disposable .binder must survive as well: the folder is checked for other contents before
    // anything in it is deleted.
    EXPECT_EQ(errorOf(FileOps::removeFolder(scratch.path(QStringLiteral("full")), disposable)), ENOTEMPTY);
    EXPECT_EQ(Scratch::names(scratch.path(QStringLiteral("full"))), (QStringList{QStringLiteral(".binder"), QStringLiteral("a.pdf")}));
}

TEST(FileErrorTest, ReasonsReadAsSentences)
{
    // Refused access and lack of space have their own sentences, each shared by two codes. Other
    // texts get a capital letter and a full stop.
    const std::pair<FileError, const char*> cases[] = {
        {FileError::fromErrno(EACCES), "Tavelin isn't allowed into that folder yet. Check the folder's permissions."},
        {FileError::fromErrno(EPERM), "Tavelin isn't allowed into that folder yet. Check the folder's permissions."},
        {FileError::fromErrno(ENOSPC), "There isn't enough space."},
        {FileError::fromErrno(EDQUOT), "There isn't enough space."},
        {FileError::fromErrno(ENOENT), "No such file or directory."},
        {FileError::fromErrno(EROFS), "Read-only file system."},
        {FileError::withText(QStringLiteral("unable to move")), "Unable to move."},
    };
    for (const auto& [error, sentence] : cases)
        EXPECT_EQ(error.reason(), QString::fromUtf8(sentence));
}

TEST_F(FileOpsTest, ListingsSkipHiddenItemsAndCarryDates)
{
    scratch.write(QStringLiteral("list/a.pdf"));
    scratch.write(QStringLiteral("list/.hidden"));
    scratch.folder(QStringLiteral("list/folder"));
    ::symlink("folder", native(scratch.path(QStringLiteral("list/alias"))).constData());

    const auto visible = DirectoryEntry::list(scratch.path(QStringLiteral("list")));
    ASSERT_TRUE(visible);
    // The map sorts by name, so the check does not depend on the order of the listing.
    QMap<QString, DirectoryEntry> byName;
    for (const DirectoryEntry& entry : *visible)
        byName.insert(entry.name, entry);
    EXPECT_EQ(byName.keys(), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("alias"), QStringLiteral("folder")}));
    EXPECT_TRUE(byName[QStringLiteral("folder")].isFolder);
    EXPECT_FALSE(byName[QStringLiteral("alias")].isFolder);
    EXPECT_TRUE(byName[QStringLiteral("a.pdf")].changed.has_value());
    // With hidden items included, .hidden joins the three visible ones.
    EXPECT_EQ(DirectoryEntry::list(scratch.path(QStringLiteral("list")), true)->size(), 4);

    // Cleared first, so that the ENOENT checked below must come from this call.
    errno = 0;
    EXPECT_FALSE(DirectoryEntry::list(scratch.path(QStringLiteral("missing"))));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileOpsTest, SubFoldersAreRealVisibleDirectoriesOnly)
{
    scratch.write(QStringLiteral("tree/a.pdf"));
    scratch.folder(QStringLiteral("tree/Binder"));
    scratch.folder(QStringLiteral("tree/.hidden"));
    scratch.folder(QStringLiteral("tree/Binder/inner"));
    ::symlink("Binder", native(scratch.path(QStringLiteral("tree/alias"))).constData());
    ::mkfifo(native(scratch.path(QStringLiteral("tree/pipe"))).constData(), 0600);

    // Only Binder is left: the file, the hidden folder, the link to a folder and the pipe are
    // passed over, and the nested folder is not descended into.
    EXPECT_EQ(DirectoryEntry::folders(scratch.path(QStringLiteral("tree"))), QList<QByteArray>{"Binder"});
    EXPECT_FALSE(DirectoryEntry::folders(scratch.path(QStringLiteral("missing"))));
}

TEST_F(FileOpsTest, TrashWorksWhenTheDataFolderIsMissing)
{
    // Neither "not yet" nor "share" exists, so the trash must create the whole path before the
    // file can move there.
    const QString data = scratch.path(QStringLiteral("not yet/share"));
    ScopedEnv env("XDG_DATA_HOME", QFile::encodeName(data));
    const QString paper = scratch.write(QStringLiteral("papers/old.pdf"), "old");
    EXPECT_FALSE(Trash::move(paper));
    EXPECT_FALSE(FileOps::exists(paper));
    EXPECT_EQ(Scratch::read(data + QStringLiteral("/Trash/files/old.pdf")), "old");
    // No trash folder may appear beside the paper itself.
    EXPECT_FALSE(FileOps::exists(scratch.path(QStringLiteral("papers/files"))));
}

} // namespace
