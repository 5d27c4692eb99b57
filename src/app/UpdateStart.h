#pragma once

#include "cabinet/model/CabinetActions.h"

#include <functional>
#include <memory>

class CabinetModel;
class Updater;
class Updates;

// The updater's part of start-up: a waiting update is announced in the cabinet's bubble, and a
// build that names its feed gets its updater, started at once and reachable from the menu.
namespace UpdateStart {

using MakeUpdater = std::function<std::unique_ptr<Updater>(Updates& delegate)>;

// The text of the bubble for a waiting version.
QString readySentence(const QString& version);

// With configured false nothing is made: no checks, no update rows.
void start(CabinetModel& model, Updates& updates, bool configured, const MakeUpdater& make);
// The application's: the build's settings and feed; no updater under the harness (scripted).
void start(CabinetModel& model, Updates& updates, bool scripted);

// What the menu shows of the updater right now.
CabinetActions::UpdateOffer menuState(Updates& updates);

} // namespace UpdateStart
