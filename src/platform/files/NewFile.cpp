#include "platform/files/NewFile.h"

#include "platform/files/FullWrite.h"
#include "platform/files/OwnedFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace NewFile {
namespace {

// Closes the file; the errno of a failure that may have lost bytes, or 0.
int closeFile(OwnedFd& file)
{
    return ::close(file.release()) != 0 && errno != EINTR ? errno : 0;
}

std::optional<FileError> writeInPlace(const QByteArray& name, const QByteArray& bytes)
{
    OwnedFd file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file)
        return FileError::fromErrno(errno);
    const int writing = FullWrite::write(file.get(), bytes.constData(), std::size_t(bytes.size()));
    const int closing = closeFile(file);
    if (const int failure = writing ? writing : closing) {
        ::unlink(name.constData());
        return FileError::fromErrno(failure);
    }
    return std::nullopt;
}

// File systems without unnamed files say so in one of these ways.
bool unnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

std::optional<FileError> write(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    OwnedFd unnamed(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!unnamed) {
        if (unnamedFilesUnsupported(errno))
            return writeInPlace(name, bytes);
        return FileError::fromErrno(errno);
    }
    if (const int failure = FullWrite::write(unnamed.get(), bytes.constData(), std::size_t(bytes.size())))
        return FileError::fromErrno(failure);
    // Named only now, whole; linkat never replaces what has the name meanwhile (EEXIST).
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed.get());
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return FileError::fromErrno(errno);
    if (const int failure = closeFile(unnamed)) {
        ::unlink(name.constData());
        return FileError::fromErrno(failure);
    }
    return std::nullopt;
}

} // namespace NewFile
