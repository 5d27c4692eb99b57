#include "platform/files/RegularFile.h"

#include "platform/files/OwnedFd.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

enum class Beyond { fail, cut };

// Opens path for reading only when it is a regular file. The first check keeps us from opening a
// device at all (opening some has effects); the second, on the descriptor, catches a swap made
// between the two. O_NONBLOCK makes the open of a FIFO that slipped in return at once.
std::variant<OwnedFd, FileError> openRegular(const QByteArray& name, struct stat& info)
{
    if (::stat(name.constData(), &info) != 0)
        return FileError::last();
    if (!S_ISREG(info.st_mode))
        return notRegular();
    OwnedFd file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return FileError::last();
    if (::fstat(file.get(), &info) != 0)
        return FileError::last();
    if (!S_ISREG(info.st_mode))
        return notRegular();
    // Plain blocking reads from here on, whatever the file system makes of the flag.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return FileError::last();
    return file;
}

// Reads at most count bytes; stops early at the end of the file.
std::variant<QByteArray, FileError> readAtMost(int file, qint64 count, qint64 expected)
{
    QByteArray bytes(qsizetype(std::clamp<qint64>(expected, 0, count)), Qt::Uninitialized);
    qint64 have = 0;
    while (have < count) {
        if (have == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(count, have * 2 + 4096)));
        const ssize_t n = ::read(file, bytes.data() + have, std::size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileError::last();
        }
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(qsizetype(have));
    return bytes;
}

Contents readFile(const QString& path, qint64 limit, Beyond beyond)
{
    limit = std::max<qint64>(limit, 0);
    struct stat info {};
    std::variant<OwnedFd, FileError> opened = openRegular(QFile::encodeName(path), info);
    if (auto* error = std::get_if<FileError>(&opened))
        return *error;
    if (beyond == Beyond::fail && info.st_size > limit)
        return FileError::fromErrno(EFBIG);
    // One byte past the limit tells a file that grew since fstat from one that fits.
    const qint64 count = beyond == Beyond::fail && limit < std::numeric_limits<qint64>::max() ? limit + 1 : limit;
    // The size fstat saw, plus one so that a file of exactly that size ends in one read.
    const qint64 expected = info.st_size < count ? info.st_size + 1 : count;
    Contents contents = readAtMost(std::get<OwnedFd>(opened).get(), count, expected);
    if (const auto* bytes = std::get_if<QByteArray>(&contents); bytes && bytes->size() > limit)
        return FileError::fromErrno(EFBIG);
    return contents;
}

} // namespace

Contents read(const QString& path, qint64 limit)
{
    return readFile(path, limit, Beyond::fail);
}

Contents readStart(const QString& path, qint64 count)
{
    return readFile(path, count, Beyond::cut);
}

FileError notRegular()
{
    return FileError::withText(QStringLiteral("it isn't an ordinary file"));
}

} // namespace RegularFile
