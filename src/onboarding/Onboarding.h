#pragma once

#include "cabinet/model/Bubble.h"

#include <QStringList>

class CabinetModel;

// The first-run hints: on the very first run the doors open by themselves for a moment, then the
// cabinet asks for a drop, launch after launch, until the first drop on the cabinet has been put
// away; that first put-away is answered once, with the paper shown in the file manager, a word on
// where papers go and, a little later, the offer of the locker. Keeps nothing of its own: what it
// remembers is in three settings (firstRunDone, firstDropDone, lockerOfferDone), and everything it
// shows goes through the model's doors, prompt and message. Main thread only.
namespace Onboarding {

// Seconds.
inline constexpr double doorsOpenAfter = 0.9;
inline constexpr double doorsCloseAfter = 3.2; // after begin(), not after the opening
inline constexpr double lockerOfferAfter = 6.4;
inline constexpr double putAwayMessageSeconds = 6;

// "Drop anything on it", without buttons; one bubble for the whole process.
const Bubble& dropPrompt();

// The offer of the locker with its buttons "setUpLocker" and "later"; a new bubble at each call.
Bubble lockerOffer();

// Once per launch, when the welcome tour was done before (or the harness drives the application),
// else when a first tour ends.
void begin(CabinetModel& model);

// Every put-away of a drop on the cabinet itself that placed papers; only the first one counts.
void didPutAway(const QStringList& placed, CabinetModel& model);

// From now on tells didPutAway() of the model's put-aways on the cabinet. Called once, right after
// the model is made, so a drop during the welcome tour counts too.
void watch(CabinetModel& model);

} // namespace Onboarding
