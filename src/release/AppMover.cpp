/*
 * Finds out where the running AppImage lies, offers to install it in ~/Applications, and starts
 * the installed copy. offerIfNeeded holds the order of steps and reaches the outside only through
 * the functions in Offer, which Offer::application fills with the real ones. The Place from
 * classify steers the rest: Movable is moved, DiskImage is copied and its volume passed on to
 * relaunch for unmounting. install reports trouble by throwing UserError, relaunch by returning
 * false with a reason, and offerIfNeeded shows either to the user.
 */
#include "release/AppMover.h"

#include "BuildConfig.h"
#include "paths/Paths.h"
#include "platform/files/DownloadMarks.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Trash.h"
#include "platform/model/UserError.h"
#include "platform/processes/SessionProcess.h"
#include "platform/settings/DefaultsStore.h"
#include "platform/settings/DesktopEntry.h"
#include "platform/volumes/ReadOnlyVolume.h"
#include "platform/volumes/VolumeEject.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <system_error>

#include <unistd.h>

namespace AppMover {
namespace {

bool startsWithFolder(const QString& path, const QString& folder)
{
    // The added slash keeps a sibling out: /home/a/Downloads2/x does not lie in /home/a/Downloads.
    return path.startsWith(QDir::cleanPath(folder) + u'/');
}

// A hidden name beside the destination that no one else uses.
QString hiddenName(const QString& folder, const QString& name, const QString& purpose)
{
    // The random part is eight hex digits, padded with zeros: 42 gives .name.partial-0000002a.
    // Staying in the destination's folder lets the final step be a rename within one file system.
    return QStringLiteral("%1/.%2.%3-%4").arg(folder, name, purpose).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

[[noreturn]] void fail(const FileError& error)
{
    throw UserError(error.reason());
}

// Writes the menu entry; an entry that cannot be written leaves the installed copy as it is.
void writeDesktopEntry(const QString& folder, const QString& program)
{
    // A result that holds an error means failure; the entry is then skipped without a word, as the
    // installed copy runs without it.
    if (FileOps::makePath(folder))
        return;
    const QString path = folder + u'/' + QString::fromLatin1(BuildConfig::appId) + QStringLiteral(".desktop");
    try {
        DurableFile::replace(path, hiddenName(folder, QFileInfo(path).fileName(), QStringLiteral("partial")),
            desktopEntryText(program).toUtf8(), 0644);
    } catch (const std::system_error&) {
    }
}

QString applicationsEntryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

Answer askToMove()
{
    QMessageBox alert;
    alert.setText(QStringLiteral("Move Tavelin to ~/Applications?"));
    alert.setInformativeText(QStringLiteral("It needs to live there to stay on your desktop and keep itself up to date. "
                                            "Tavelin will copy itself there and reopen."));
    QPushButton* move = alert.addButton(QStringLiteral("Move to ~/Applications"), QMessageBox::AcceptRole);
    alert.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    alert.setDefaultButton(move);
    auto* suppress = new QCheckBox(QStringLiteral("Don’t ask again"), &alert);
    alert.setCheckBox(suppress);
    QApplication::setActiveWindow(&alert);
    alert.exec();
    // Closing the dialog any other way than by the move button counts as no. The checkbox is read
    // whichever button was pressed.
    return Answer{.move = alert.clickedButton() == move, .dontAskAgain = suppress->isChecked()};
}

void inform(const QString& text, const QString& informative)
{
    QMessageBox alert;
    alert.setText(text);
    alert.setInformativeText(informative);
    alert.setStandardButtons(QMessageBox::Ok);
    alert.exec();
}

} // namespace

// Classifies by the first rule that fits, so the order matters. An Applications folder wins even
// on a read-only volume, and a read-only volume wins over the download folder, because a file on a
// volume mounted in there cannot be moved off it.
Place place(const AppImageLocation::Result& location, const std::optional<QString>& downloads, const QString& home,
    const VolumeQuery& readOnlyVolume)
{
    if (std::holds_alternative<AppImageLocation::None>(location))
        return Fine{};
    const auto* file = std::get_if<AppImageLocation::File>(&location);
    if (!file)
        return Unknown{};
    const QString path = QDir::cleanPath(file->path);
    if (path.startsWith(QStringLiteral("/Applications/")) || startsWithFolder(path, home + QStringLiteral("/Applications")))
        return Fine{};
    if (const std::optional<QString> volume = readOnlyVolume(path))
        return DiskImage{*volume};
    if (downloads && startsWithFolder(path, *downloads))
        return Movable{path};
    return Fine{};
}

std::optional<QString> downloadsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // A download folder that is the home folder itself would make nearly every AppImage under home
    // look freshly downloaded, so it counts as none.
    if (folder.isEmpty() || QDir::cleanPath(folder) == QDir::homePath())
        return std::nullopt;
    return folder;
}

// Works in steps that can be undone: set the old copy aside, bring the new one in under a partial
// name, rename it into place. For a Movable the file comes from its own path and source gives only
// the file name; otherwise source is what gets copied.
QString install(const Place& from, const QString& source, const std::optional<QString>& into, const InstallOptions& options)
{
    const QString folder = QDir::cleanPath(into.value_or(QDir::homePath() + QStringLiteral("/Applications")));
    if (const FileOps::Failure failure = FileOps::makePath(folder))
        fail(*failure);
    const QString name = QFileInfo(source).fileName();
    const QString destination = folder + u'/' + name;

    std::optional<QString> aside;
    if (FileOps::exists(destination)) {
        aside = hiddenName(folder, name, QStringLiteral("old"));
        if (const FileOps::Failure failure = FileOps::rename(destination, *aside))
            fail(*failure);
    }
    // Its own result is ignored, so the user hears of the failure that came first. Without an old
    // copy it does nothing.
    const auto putBack = [&] {
        if (aside)
            FileOps::rename(*aside, destination);
    };

    const QString partial = hiddenName(folder, name, QStringLiteral("partial"));
    const auto* movable = std::get_if<Movable>(&from);
    const FileOps::Failure brought
        = movable ? FileOps::move(movable->path, partial, options.copying).error : FileOps::copy(source, partial, options.copying);
    if (brought) {
        putBack();
        fail(*brought);
    }
    // If this last rename fails, a moved file goes back to where it came from, since it is the
    // only one; a copy is just deleted. Only then is the old copy put back, as the destination is
    // free again.
    if (const FileOps::Failure failure = FileOps::rename(partial, destination)) {
        if (movable)
            FileOps::move(partial, movable->path);
        else
            ::unlink(QFile::encodeName(partial).constData());
        putBack();
        fail(*failure);
    }
    // The new copy counts as installed from here on, and nothing after this is rolled back.
    DownloadMarks::clear(destination);
    // The new copy is in place: only now does the old one go. One that cannot go stays set aside.
    if (aside)
        (options.removeOld ? options.removeOld : Trash::move)(*aside);
    return destination;
}

QString desktopEntryText(const QString& program)
{
    // Both values are filled in by one call, so a %2 inside the program's path is not taken for a
    // placeholder. StartupWMClass lets the desktop match the running windows to this entry.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Tavelin\nComment=A cabinet for your papers on the desktop\n"
                          "Exec=%1\nTerminal=false\nCategories=Utility;\nStartupWMClass=%2\n")
        .arg(DesktopEntry::execValue({program}), DesktopEntry::windowClass);
}

// The copy is started before the helper, so a failed start leaves the volume mounted and this
// process able to carry on. A helper that fails to start does not change the result, since the new
// copy is already running.
bool relaunch(const QString& installed, const std::optional<QString>& ejecting, QString* failure)
{
    try {
        SessionProcess copy(installed, {});
    } catch (const std::system_error& error) {
        if (failure)
            *failure = QStringLiteral("The moved copy couldn’t be opened: %1.").arg(QString::fromStdString(error.code().message()));
        return false;
    }
    // The installed copy's own executable waits for this process to end; it does not live on the volume.
    if (ejecting) {
        try {
            VolumeEject::startHelper(installed, ::getpid(), *ejecting);
        } catch (const std::system_error&) {
            // The volume simply stays mounted.
        }
    }
    return true;
}

Offer Offer::application(bool scripted)
{
    // Looks the location up when called, not when the Offer is built. The empty string does not
    // arise in the usual course, as install follows only a Place that was made from a File.
    const auto source = [] {
        const auto location = AppImageLocation::check(AppImageLocation::current());
        const auto* file = std::get_if<AppImageLocation::File>(&location);
        return file ? file->path : QString();
    };
    return Offer{
        .scripted = [scripted] { return scripted; },
        .defaults = Paths::defaults(std::nullopt),
        .classify = [] {
            return place(AppImageLocation::check(AppImageLocation::current()), downloadsFolder(), QDir::homePath(),
                ReadOnlyVolume::holding);
        },
        .ask = askToMove,
        .tellUnknown = [] {
            inform(QStringLiteral("Move Tavelin to ~/Applications?"),
                QStringLiteral("Tavelin keeps itself up to date from ~/Applications. Drag it there in your file manager, "
                               "then open it again."));
        },
        .tellFailure = [](const QString& reason) {
            inform(QStringLiteral("Tavelin couldn’t be moved"),
                reason + QStringLiteral(" Drag it into ~/Applications in your file manager instead."));
        },
        .install = [source](const Place& from) {
            const QString installed = AppMover::install(from, source(), std::nullopt);
            writeDesktopEntry(applicationsEntryFolder(), installed);
            return installed;
        },
        .relaunch = AppMover::relaunch,
    };
}

// Goes from the cheapest check to the question, and returns false at each point where this process
// should simply go on running. Only UserError is caught from install.
bool offerIfNeeded(const Offer& offer)
{
    if (offer.scripted())
        return false;
    if (offer.defaults && offer.defaults->value(declinedKey).toBool())
        return false;
    const Place where = offer.classify();
    if (std::holds_alternative<Fine>(where))
        return false;
    if (std::holds_alternative<Unknown>(where)) {
        offer.tellUnknown();
        return false;
    }
    const Answer answer = offer.ask();
    // Saved before the answer is looked at, so a ticked box also counts together with a yes, and
    // even if the move then fails.
    if (answer.dontAskAgain && offer.defaults)
        offer.defaults->setValue(declinedKey, true);
    if (!answer.move)
        return false;
    QString installed;
    try {
        installed = offer.install(where);
    } catch (const UserError& error) {
        offer.tellFailure(error.message);
        return false;
    }
    // Only a disk image has a volume to unmount; for a moved file relaunch gets none and starts no
    // helper.
    const auto* image = std::get_if<DiskImage>(&where);
    QString failure;
    if (!offer.relaunch(installed, image ? std::optional<QString>(image->volume) : std::nullopt, &failure)) {
        offer.tellFailure(failure);
        return false;
    }
    return true;
}

} // namespace AppMover
