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
    updates.onWaiting = [target = QPointer<CabinetModel>(&model)](const QString& version) {
        if (target)
            target->say(readySentence(version), 8);
    };
    if (updates.controller() || !configured)
        return;
    updates.setController(make(updates));
    updates.controller()->startUpdater();
    MenuHooks::shared().updates = [&updates] { return menuState(updates); };
}

void start(CabinetModel& model, bool scripted)
{
    start(model, Updates::shared(), Updates::isConfigured(scripted),
        [](Updates& delegate) { return std::make_unique<Updater>(Updater::Setup::application(), delegate); });
}

MenuHooks::Updates menuState(Updates& updates)
{
    return MenuHooks::Updates{
        .waitingVersion = updates.waiting(),
        .updaterRunning = updates.controller() != nullptr,
        .check = [&updates] {
            if (updates.controller())
                updates.controller()->checkForUpdates();
        },
    };
}

} // namespace UpdateStart
