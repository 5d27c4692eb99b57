/*
 * Writes the bytes to a fresh temporary file and renames it over the target, telling an optional
 * trace about the steps. Errors up to the rename throw, and once the temporary file exists it is
 * removed first. Both paths must be on one file system, since rename cannot cross.
 */
#include "platform/files/DurableFile.h"

#include "platform/files/FullWrite.h"
#include "platform/files/OwnedFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {
namespace {

[[noreturn]] void fail(int error, const QString& path)
{
    throw std::system_error(error, std::generic_category(), "Couldn't write " + path.toStdString());
}

void note(const std::function<void(Step)>& trace, Step step)
{
    if (trace)
        trace(step);
}

} // namespace

void replace(const QString& path, const QString& temporaryPath, const QByteArray& bytes, unsigned mode,
             const std::function<void(Step)>& trace)
{
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    // A leftover file of that name fails here with EEXIST and is not unlinked, since this call did
    // not make it.
    OwnedFd file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!file)
        fail(errno, temporaryPath);
    // The error comes in by value, before closing and unlinking can change errno.
    const auto abandon = [&](int error) {
        file.reset();
        ::unlink(temporary.constData());
        fail(error, temporaryPath);
    };
    if (const int error = FullWrite::write(file.get(), bytes.constData(), std::size_t(bytes.size())))
        abandon(error);
    note(trace, Step::written);
    // open() applies the umask, so 0666 may become 0644; fchmod sets the exact mode, before the
    // flush.
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)
        abandon(errno);
    note(trace, Step::synced);
    if (::close(file.release()) != 0)
        abandon(errno);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        abandon(errno);
    note(trace, Step::renamed);
    // The new file is already in place, so a folder that cannot be opened is no reason to throw.
    OwnedFd folder(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.get());
    note(trace, Step::folderSynced);
}

} // namespace DurableFile
