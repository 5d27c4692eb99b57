#pragma once

#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/processes/AppImageLocation.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class DefaultsStore;

// The offer at launch to move a downloaded AppImage into ~/Applications, and the move itself.
namespace AppMover {

// Runs from a read-only volume: copied, and the volume unmounted once this process has ended.
struct DiskImage {
    QString volume;
    friend bool operator==(const DiskImage&, const DiskImage&) = default;
};
// Runs from the download folder: moved.
struct Movable {
    QString path;
    friend bool operator==(const Movable&, const Movable&) = default;
};
// Already installed, or anywhere the offer leaves alone.
struct Fine {
    friend bool operator==(const Fine&, const Fine&) = default;
};
// Claims to be an AppImage but its location does not hold up.
struct Unknown {
    friend bool operator==(const Unknown&, const Unknown&) = default;
};
using Place = std::variant<DiskImage, Movable, Fine, Unknown>;

// In the standard settings, never those of a development root.
inline const QString declinedKey = QStringLiteral("moveToApplicationsDeclined");

using VolumeQuery = std::function<std::optional<QString>(const QString& path)>;

// Where the application runs from. home: the home folder; downloads: the download folder, if any.
Place place(const AppImageLocation::Result& location, const std::optional<QString>& downloads, const QString& home,
    const VolumeQuery& readOnlyVolume);

// The user's download folder; none when the system names none.
std::optional<QString> downloadsFolder();

// How install treats an old copy (after the new one is in place) and what it hears while copying.
struct InstallOptions {
    std::function<std::optional<FileError>(const QString& path)> removeOld;
    FileOps::CopyHook copying;
};

// Installs into the folder (none: ~/Applications) and returns the new copy's path. A copy that
// is there already is set aside under a hidden name until the new one is complete, then handed to
// removeOld (the Trash by default); the new one is made under a hidden partial name and renamed
// into place. On failure the old copy is put back and a UserError carries the reason.
QString install(const Place& from, const QString& source, const std::optional<QString>& into,
    const InstallOptions& options = {});

// The menu entry that lets the desktop find the installed copy.
QString desktopEntryText(const QString& program);

// Starts the installed copy in a session of its own and, once it has started, the helper that
// unmounts the volume after this process ends. False, starting nothing else, when the new copy
// could not be started; the reason in failure.
bool relaunch(const QString& installed, const std::optional<QString>& ejecting, QString* failure = nullptr);

// The user's answer to the offer.
struct Answer {
    bool move = false;
    bool dontAskAgain = false;
};

// What the offer consults and does; the application's own by default, a test's in tests.
struct Offer {
    std::function<bool()> scripted;
    std::shared_ptr<DefaultsStore> defaults;
    std::function<Place()> classify;
    std::function<Answer()> ask;
    std::function<void()> tellUnknown;
    std::function<void(const QString& reason)> tellFailure;
    // Throws UserError.
    std::function<QString(const Place& place)> install;
    std::function<bool(const QString& installed, const std::optional<QString>& ejecting, QString* failure)> relaunch;

    // scripted: the end-to-end harness drives this run, and nothing is offered.
    static Offer application(bool scripted);
};

// True only when the new copy has started and this process is to quit at once.
bool offerIfNeeded(const Offer& offer);

} // namespace AppMover
