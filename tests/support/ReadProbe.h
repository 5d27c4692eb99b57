#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

// Shows whether code read a file's contents: the bytes this process has read so far (read and
// its kin, all threads together), from /proc/self/io; -1 when that cannot be read.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A file of the given size that holds no data blocks (a hole reads as zeros); false on failure.
inline bool makeSparseFile(const QString& path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && sized;
}
