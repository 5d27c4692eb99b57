/*
 * Leads a new user from the first start to the first put-away paper and then to the locker offer.
 * Two stored flags mark how far the user has come: begin() reads them to choose between the door
 * show, the prompt alone and nothing, and didPutAway() acts only on the first successful drop.
 * Delayed steps check the state again when they fire, because the user may have acted in between.
 */
#include "onboarding/Onboarding.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "paths/Paths.h"
#include "platform/desktop/Workspace.h"
#include "settings/Prefs.h"

namespace Onboarding {

const Bubble& dropPrompt()
{
    static const Bubble prompt = Bubble::make(QStringLiteral("Drop anything on it"));
    return prompt;
}

Bubble lockerOffer()
{
    return Bubble::make(QStringLiteral("Keep your passport and IDs in the locker? It opens with your password."),
                        {{QStringLiteral("setUpLocker"), QStringLiteral("Set up your locker"), true},
                         {QStringLiteral("later"), QStringLiteral("Later"), false}});
}

void begin(CabinetModel& model)
{
    Prefs& prefs = model.prefs();
    // Later starts skip the doors, but the prompt returns at each start until something has been
    // put away.
    if (prefs.firstRunDone()) {
        if (!prefs.firstDropDone())
            model.bubbles().setPrompt(dropPrompt());
        return;
    }
    // Stored before the show has run, so quitting halfway through doesn't replay it at the next
    // start.
    prefs.setFirstRunDone(true);
    // The jobs go with the model: the application keeps it for the whole run.
    model.clock().after(doorsOpenAfter, &model, [&model] { model.openDoors(); });
    model.clock().after(doorsCloseAfter, &model, [&model] {
        model.closeDoors();
        // A paper may have been dropped while the doors stood open, and then the prompt would ask
        // for something already done.
        if (!model.prefs().firstDropDone())
            model.bubbles().setPrompt(dropPrompt());
    });
}

void didPutAway(const QStringList& placed, CabinetModel& model)
{
    Prefs& prefs = model.prefs();
    // A drop that placed nothing doesn't use up the first-drop message.
    if (prefs.firstDropDone() || placed.isEmpty())
        return;
    prefs.setFirstDropDone(true);
    // Takes down the drop prompt, which has served its purpose and would otherwise stay up.
    model.bubbles().setPrompt(std::nullopt);
    model.workspace().reveal(placed.first());
    model.say(QStringLiteral("Put away in ") + Paths::friendly(model.shelf().folder())
                  + QStringLiteral(". Drag it back out whenever a form asks for it."),
              putAwayMessageSeconds);

    // Offered once, a little later, if still nobody set the locker up or answered before.
    const auto offerIsDue = [&model] {
        // Reads the live state at each call, so one condition serves both now and when the delay
        // is over.
        return model.locker().state() == Locker::State::notSetUp && !model.prefs().lockerOfferDone();
    };
    if (!offerIsDue())
        return;
    model.clock().after(lockerOfferAfter, &model, [&model, offerIsDue] {
        if (offerIsDue())
            model.bubbles().setPrompt(lockerOffer());
    });
}

void watch(CabinetModel& model)
{
    // With the model as context, the connection ends with it and the captured reference is not
    // used afterwards.
    QObject::connect(&model.drops(), &CabinetDrops::putAwayOnCabinet, &model,
                     [&model](const QStringList& placed) { didPutAway(placed, model); });
}

} // namespace Onboarding
