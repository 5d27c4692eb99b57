/*
 * Holds the version waiting for the user and the updater that finds it. The updater reports
 * through willPresentUpdate(), which stores the version and runs onWaiting; attending to the
 * update or ending its session clears it again.
 */
#include "release/Updates.h"

#include "BuildConfig.h"
#include "platform/model/AssignChanged.h"
#include "release/Updater.h"

Updates::Updates() = default;
// Defined here because the header only declares Updater, and deleting the controller needs the
// whole type.
Updates::~Updates() = default;

Updates& Updates::shared()
{
    static Updates* instance = new Updates; // lives as long as the process, like the menu that reads it
    return *instance;
}

bool Updates::isConfigured(bool scripted)
{
    return isConfigured(QString::fromUtf8(BuildConfig::updateFeedUrl), QString::fromUtf8(BuildConfig::updatePublicKey),
        scripted);
}

bool Updates::isConfigured(const QString& feedUrl, const QString& publicKey, bool scripted)
{
    return !feedUrl.isEmpty() && !publicKey.isEmpty() && !scripted;
}

void Updates::setController(std::unique_ptr<Updater> controller)
{
    // A second controller is not taken over: it is destroyed with the parameter.
    if (!controller_)
        controller_ = std::move(controller);
}

void Updates::setWaiting(const std::optional<QString>& version)
{
    assignChanged(this, waiting_, version, &Updates::waitingChanged);
}

void Updates::willPresentUpdate(bool shownByUpdater, const QString& displayVersion)
{
    if (!shownByUpdater)
        found(displayVersion);
}

void Updates::didAttendToUpdate()
{
    setWaiting(std::nullopt);
}

void Updates::willFinishUpdateSession()
{
    setWaiting(std::nullopt);
}

void Updates::found(const QString& version)
{
    // Stored before the callback runs, so that a callback reading waiting() finds this version.
    setWaiting(version);
    if (onWaiting)
        onWaiting(version);
}
