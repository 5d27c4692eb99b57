#include "platform/files/OpenFolder.h"

#include "platform/files/AddedDate.h"
#include "platform/files/FilePath.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OpenFolder::OpenFolder(QString path)
    : path_(std::move(path))
    , fd_(::open(QFile::encodeName(path_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
        size_ = info.st_size;
    }
}

OpenFolder::~OpenFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool OpenFolder::isSame(const OpenFolder& other) const
{
    return isOpen() && other.isOpen() && device_ == other.device_ && inode_ == other.inode_;
}

namespace {

OpenFolder::Kind kindOfType(unsigned char type)
{
    if (type == DT_DIR)
        return OpenFolder::Kind::folder;
    return type == DT_LNK ? OpenFolder::Kind::link : OpenFolder::Kind::file;
}

} // namespace

OpenFolder::Kind OpenFolder::kindOf(const QByteArray& name) const
{
    if (listing_) {
        if (const std::optional<unsigned char> type = listing_->typeOf(name))
            return kindOfType(*type);
    }
    struct stat info {};
    if (::fstatat(fd_, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::missing;
    if (S_ISDIR(info.st_mode))
        return Kind::folder;
    return S_ISLNK(info.st_mode) ? Kind::link : Kind::file;
}

void OpenFolder::readKindsFor(qsizetype looks)
{
    // Each entry takes at least 12 bytes of a folder's size on ext4 and xfs (20 on tmpfs), so a
    // folder this size lists at most a tenth of what the looks would cost.
    constexpr qint64 bytesPerLook = 10 * 12;
    if (listing_ || !isOpen() || qint64(looks) * bytesPerLook < qint64(size_))
        return;
    listing_ = FolderListing::read(fd_, std::size_t(looks));
}

FileOps::Moved OpenFolder::moveTo(const QByteArray& name, const OpenFolder& into, const QByteArray& newName) const
{
    if (::renameat2(fd_, name.constData(), into.fd_, newName.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // Taken: the caller asks for another name. A change of case alone, another file system, one
    // without RENAME_NOREPLACE or any failure: the move by paths knows what to do, or says why not.
    if (errno == EEXIST && !isSame(into))
        return {FileError::fromErrno(EEXIST)};
    return FileOps::move(FilePath::join(path_, QFile::decodeName(name)), FilePath::join(into.path_, QFile::decodeName(newName)));
}

std::optional<FileError> OpenFolder::stamp(const QByteArray& name) const
{
    return AddedDate::stampIn(fd_, path_, name);
}
