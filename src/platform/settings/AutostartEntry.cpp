/*
 * Writes, checks and removes the desktop entry that starts a program at login. The file itself is
 * the only state: runs() reads it afresh on each call, so edits made by other programs count.
 * Writing and checking both pass the program through nameOf() and rely on DesktopEntry for the
 * escaping, so that runs() recognises what write() has put there.
 */
#include "platform/settings/AutostartEntry.h"

#include "platform/files/DurableFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/RegularFile.h"
#include "platform/settings/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <system_error>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr qint64 sizeLimit = 64 * 1024;
const QString group = QStringLiteral("Desktop Entry");

// The program's name as text, when the bytes are UTF-8 and so can stand in an entry.
std::optional<QString> nameOf(const QByteArray& program)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder.decode(program);
    // The error flag means something only after decode() has run. A zero byte is valid UTF-8, so
    // it needs its own check.
    if (decoder.hasError() || program.contains('\0'))
        return std::nullopt;
    return name;
}

} // namespace

AutostartEntry::AutostartEntry(QString folder, const QString& name)
    : folder_(std::move(folder))
    , path_(folder_ + u'/' + name + QStringLiteral(".desktop"))
{
}

QString AutostartEntry::userFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored, since it would depend on the directory the program was started
    // from.
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        return QDir::cleanPath(config) + QStringLiteral("/autostart");
    return QDir::homePath() + QStringLiteral("/.config/autostart");
}

bool AutostartEntry::runs(const QByteArray& program) const
{
    const std::optional<QString> name = nameOf(program);
    if (!name)
        return false;
    const RegularFile::Contents contents = RegularFile::read(path_, sizeLimit);
    const QByteArray* bytes = std::get_if<QByteArray>(&contents);
    if (!bytes)
        return false;
    const auto keys = DesktopEntry::readGroup(*bytes, group);
    // A missing key reads as an empty string, so an entry without Hidden passes.
    if (!keys || keys->value(QStringLiteral("Hidden")) == QStringLiteral("true"))
        return false;
    const auto arguments = DesktopEntry::parseExec(keys->value(QStringLiteral("Exec")));
    // A missing Exec parses to an empty list and fails the size check. An entry that runs the same
    // program with an extra argument does not count either.
    return arguments && arguments->size() == 1 && arguments->front() == *name;
}

std::optional<FileError> AutostartEntry::write(const QByteArray& program, const QString& title) const
{
    const std::optional<QString> name = nameOf(program);
    if (!name)
        return FileError::withText(QStringLiteral("Tavelin’s file has a name your system’s startup settings can’t hold. "
                                                  "Move it to a folder with a plainer name."));
    if (const FileOps::Failure failure = FileOps::makePath(folder_))
        return failure;
    // The three values go into a single arg() call, which fills all places in one pass. With
    // chained calls, a title containing "%2" would itself be replaced.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                                        "StartupWMClass=%3\nX-GNOME-Autostart-enabled=true\n")
                             .arg(DesktopEntry::escapeValue(title), DesktopEntry::execValue({*name}), DesktopEntry::windowClass);
    // The process id keeps two running copies from writing to the same temporary file: app.desktop
    // and process 4242 give .app.desktop.4242.partial.
    const QString temporary = folder_ + QStringLiteral("/.%1.%2.partial").arg(QFileInfo(path_).fileName()).arg(::getpid());
    try {
        DurableFile::replace(path_, temporary, text.toUtf8(), 0644);
    } catch (const std::system_error& error) {
        return FileError::fromErrno(error.code().value());
    }
    return std::nullopt;
}

std::optional<FileError> AutostartEntry::remove() const
{
    // ENOENT also covers a missing folder, so removing an entry that was never written succeeds.
    if (::unlink(QFile::encodeName(path_).constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return FileError::last();
}
