/*
 * Connects the updater to the cabinet: start() has a waiting version announced through the model
 * and sets the updater going, while menuState() describes the same Updates object for the menu.
 */
#include "app/UpdateStart.h"

#include "cabinet/model/CabinetModel.h"
#include "release/Updater.h"
#include "release/Updates.h"

#include <QPointer>

namespace UpdateStart {

QString readySentence(const QString& version)
{
    return QStringLiteral("Tavelin %1 is ready. Choose Update Available in Tavelin's menu (its tray icon, or a right click "
                          "on the cabinet) to install it.")
        .arg(version);
}

void start(CabinetModel& model, Updates& updates, bool configured, const MakeUpdater& make)
{
    // The guarded pointer turns the announcement into a no-op once the model is deleted.
    updates.onWaiting = [target = QPointer<CabinetModel>(&model)](const QString& version) {
        if (target)
            target->say(readySentence(version), 8);
    };
    // The callback above is already replaced by now, so a second call redirects announcements to
    // its model but keeps the existing updater.
    if (updates.controller() || !configured)
        return;
    updates.setController(make(updates));
    updates.controller()->startUpdater();
}

void start(CabinetModel& model, Updates& updates, bool scripted)
{
    start(model, updates, Updates::isConfigured(scripted),
        [](Updates& delegate) { return std::make_unique<Updater>(Updater::Setup::application(), delegate); });
}

CabinetActions::UpdateOffer menuState(Updates& updates)
{
    return CabinetActions::UpdateOffer{
        .waitingVersion = updates.waiting(),
        .updaterRunning = updates.controller() != nullptr,
        .check = [&updates] {
            // Looked up at each click, not when the offer was made; updates is captured by
            // reference and must outlive the offer.
            if (updates.controller())
                updates.controller()->checkForUpdates();
        },
    };
}

} // namespace UpdateStart
