/*
 * Runs NewFile::write in real temporary folders and judges it by its return value, by the bytes
 * and mode of the file, and by what the folder lists afterwards. An empty optional means success,
 * and a FileError carries the errno of the failure. Each case gets a folder of its own, so a
 * leftover in the listing can only come from that one write. The last test looks at the way there
 * instead of the result, through the inotify events the folder raised.
 */
#include "platform/files/NewFile.h"
#include "platform/files/OwnedFd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a marker instead of empty bytes, so a file that was never made
    // can't pass for the empty one in the first case.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

mode_t currentUmask()
{
    // The mask can be read only by setting it, so it is zero until the next call puts it back. No
    // other thread may make files in between.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(NewFile, WritesTheBytesUnderTheNameWithTheUsualPermissions)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"a line", QByteArray("a line\n")},
        {"three megabytes", QByteArray(3 << 20, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("paper"));
        EXPECT_EQ(NewFile::write(path, c.bytes), std::nullopt);
        EXPECT_EQ(contents(path), c.bytes);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // With a umask of 022 this expects 0666 & ~022 = 0644, the mode a plain open() would give.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~currentUmask());
        // Hidden entries are listed too, so a temporary file with a leading dot would show up
        // beside the paper.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"paper"});
    }
}

TEST(NewFile, NeverReplacesWhatHasTheNameAndLeavesNothingBehind)
{
    const struct {
        const char* what;
        void (*make)(const QString& path);
    } cases[] = {
        {"a file", [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("the user's own");
         }},
        {"a dangling link", [](const QString& path) { ASSERT_TRUE(QFile::link(path + QStringLiteral("-gone"), path)); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("paper"));
        c.make(path);
        // QDir leaves out dangling links unless System is asked for, and without it the link case
        // would compare two empty lists.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const std::optional<FileError> error = NewFile::write(path, "new bytes");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), EEXIST);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
        // isFile() follows links, so it is false for the dangling link and the folder, and the old
        // bytes are compared for the file alone.
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(contents(path), QByteArray("the user's own"));
        }
    }
}

TEST(NewFile, AMissingFolderFailsAndMakesNothing)
{
    QTemporaryDir folder;
    const std::optional<FileError> error = NewFile::write(folder.filePath(QStringLiteral("gone/paper")), "bytes");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ENOENT);
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Another program watching the folder sees the paper appear once, whole: nothing is written to it
// under its name.
TEST(NewFile, ThePaperAppearsOnlyOnceWhole)
{
    QTemporaryDir folder;
    if (!OwnedFd(::open(QFile::encodeName(folder.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)))
        GTEST_SKIP() << "the temporary folder's file system has no unnamed files";
    const OwnedFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(watch);
    // A rename into place would show as IN_MOVED_TO, and writing under the name as IN_MODIFY or
    // IN_CLOSE_WRITE, so each other way of making the paper leaves its own trace.
    ASSERT_GE(::inotify_add_watch(watch.get(), QFile::encodeName(folder.path()).constData(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);

    ASSERT_EQ(NewFile::write(folder.filePath(QStringLiteral("paper")), QByteArray(1 << 20, 'x')), std::nullopt);

    std::vector<uint32_t> onThePaper;
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t length = 0;
    // The descriptor doesn't block: once the queued events are read, read() returns -1 and the
    // loop ends.
    while ((length = ::read(watch.get(), buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == "paper")
                onThePaper.push_back(event->mask);
            // Records vary in size: len counts the name and its padding after the fixed header,
            // and is 0 for events on the folder itself.
            at += sizeof(inotify_event) + event->len;
        }
    }
    EXPECT_EQ(onThePaper, std::vector<uint32_t>{IN_CREATE});
}

} // namespace
