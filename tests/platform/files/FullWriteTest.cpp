/*
 * Writes through raw descriptors and checks what FullWrite::write returns: 0 once the bytes are in
 * the file, otherwise the errno of the failed write.
 */
#include "platform/files/FullWrite.h"
#include "platform/files/OwnedFd.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(FullWrite, EveryByteReachesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file"));
    const QByteArray bytes(3 << 20, 'x');
    {
        const OwnedFd file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(file);
        EXPECT_EQ(FullWrite::write(file.get(), bytes.constData(), std::size_t(bytes.size())), 0);
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST(FullWrite, AFailureIsItsErrno)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file"));
    QFile(path).open(QIODevice::WriteOnly);
    // A descriptor opened for reading only refuses the write with EBADF, whatever the file's
    // permissions; the file has to exist first, as this open does not create it.
    const OwnedFd readOnly(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(FullWrite::write(readOnly.get(), "bytes", 5), EBADF);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    OwnedFd(ends[0]).reset(); // nobody reads
    const OwnedFd writer(ends[1]);
    // By default SIGPIPE would end the test process before the write could return EPIPE, so it is
    // ignored here and the earlier handling restored afterwards.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(FullWrite::write(writer.get(), "bytes", 5), EPIPE);
    std::signal(SIGPIPE, previous);
}

} // namespace
