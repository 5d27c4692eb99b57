/*
 * Reads files, folders, links, a FIFO and a device through RegularFile::read, which refuses a file
 * over its limit, and readStart, which cuts a file at a count. Both return either bytes or a
 * FileError, and the tables compare these as text through describe(). A FifoGuard stands by in the
 * tests with a FIFO, and its count of rescues shows whether a read got stuck. The last test
 * measures how much was read rather than what came back.
 */
#include "FifoGuard.h"
#include "ReadProbe.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

// Turns either alternative into text, so that one string comparison covers both and a failed one
// prints readably. The leading word keeps them apart: the bytes hello become bytes "hello", while
// an error starts with its code.
std::string describe(const RegularFile::Contents& contents)
{
    if (const auto* bytes = std::get_if<QByteArray>(&contents))
        return "bytes \"" + bytes->toStdString() + '"';
    const FileError& error = std::get<FileError>(contents);
    return "error " + std::to_string(error.code()) + ": " + error.reason().toStdString();
}

class RegularFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is closed as the function returns, which flushes the bytes before the caller
        // reads them by this path.
        return file.fileName();
    }

    void link(const char* target, const char* name) const
    {
        // The target is stored as given, so a bare name resolves within the same folder, and it
        // needn't exist.
        ASSERT_EQ(::symlink(target, QFile::encodeName(path(name)).constData()), 0);
    }

    QTemporaryDir folder;
};

TEST_F(RegularFileTest, ReadsOnlyOrdinaryFilesWithinTheLimit)
{
    write("small", "hello");
    // Sized around the limit of 8 used below: eight bytes are still read, nine give EFBIG.
    write("exact", "12345678");
    write("over", "123456789");
    write("empty", "");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    // Opening a FIFO for reading normally waits for a writer, and this one has none, so a careless
    // open would hang here.
    FifoGuard fifo(path("fifo"));
    ASSERT_TRUE(fifo.made());
    link("small", "link to small");
    link("fifo", "link to fifo");
    link("gone", "dangling link");

    const RegularFile::Contents notRegular = RegularFile::notRegular();
    const struct {
        QString path;
        RegularFile::Contents expected;
    } cases[] = {
        {path("small"), QByteArray("hello")},
        {path("exact"), QByteArray("12345678")},
        {path("over"), FileError::fromErrno(EFBIG)},
        {path("empty"), QByteArray()},
        {path("missing"), FileError::fromErrno(ENOENT)},
        {path("folder"), notRegular},
        {path("fifo"), notRegular},
        {path("link to small"), QByteArray("hello")},
        {path("link to fifo"), notRegular},
        {path("dangling link"), FileError::fromErrno(ENOENT)},
        {QStringLiteral("/dev/null"), notRegular},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(RegularFile::read(c.path, 8)), describe(c.expected)) << c.path.toStdString();
    EXPECT_EQ(fifo.rescues(), 0) << "a read blocked on the FIFO";
    EXPECT_EQ(RegularFile::notRegular().reason(), QStringLiteral("It isn't an ordinary file."));
}

TEST_F(RegularFileTest, TheStartOfAFileIsCutAtTheCount)
{
    write("small", "hello");
    FifoGuard fifo(path("fifo"));
    ASSERT_TRUE(fifo.made());
    const struct {
        const char* name;
        qint64 count;
        RegularFile::Contents expected;
    } cases[] = {
        {"small", 3, QByteArray("hel")},
        {"small", 5, QByteArray("hello")},
        {"small", 100, QByteArray("hello")},
        {"small", 0, QByteArray()},
        {"fifo", 100, RegularFile::notRegular()},
        {"missing", 100, FileError::fromErrno(ENOENT)},
    };
    // A count below the size is no error, unlike the limit of read(): 3 of "hello" gives "hel",
    // and 100 gives all five bytes.
    for (const auto& c : cases)
        EXPECT_EQ(describe(RegularFile::readStart(path(c.name), c.count)), describe(c.expected)) << c.name << " " << c.count;
    EXPECT_EQ(fifo.rescues(), 0) << "a read blocked on the FIFO";
}

// A huge sparse file costs neither memory nor reading: its size alone refuses it.
TEST_F(RegularFileTest, AFileOverTheLimitIsRefusedUnread)
{
    // This is 2147483648, one more than a signed 32-bit number holds. The cast comes before the
    // shift so that the shift is done in 64 bits.
    constexpr qint64 twoGiB = qint64(2) << 30;
    ASSERT_TRUE(makeSparseFile(path("sparse"), twoGiB));
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    EXPECT_EQ(describe(RegularFile::read(path("sparse"), 64 * 1024)), describe(FileError::fromErrno(EFBIG)));
    // The holes of a sparse file read as zeros, so its first four bytes are known without any
    // having been written.
    EXPECT_EQ(describe(RegularFile::readStart(path("sparse"), 4)), describe(QByteArray(4, '\0')));
    // Covers both calls. One MiB leaves room for other reading by the process, yet is a tiny part
    // of the file's size.
    EXPECT_LT(bytesReadSoFar() - before, 1 << 20);
}

} // namespace
