/*
 * Carries out what the user does to the cabinet: opening and shutting the doors, clicks, previews
 * and moving papers. A click arrives already resolved to a hit and either changes the model's own
 * state, such as the doors, the selection and the plant, or is passed on to the browser, the note
 * editor or the opener. Timed effects run on the injected clock, and a move is a coroutine that
 * may outlive the model.
 */
#include "cabinet/CabinetModel.h"

#include "files/FileName.h"
#include "files/Opener.h"
#include "files/PutAway.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "platform/FileOps.h"
#include "platform/Workspace.h"
#include "settings/Prefs.h"

#include <QUrl>

#include <cmath>

namespace {

// The lamp's colours in click order, round and round.
Lamp nextLamp(Lamp lamp)
{
    // The lamp's value serves as its index here, so the enumerators must count up from zero in the
    // order allCases() lists them.
    const auto cases = allCases<Lamp>();
    return cases[(static_cast<std::size_t>(lamp) + 1) % cases.size()];
}

} // namespace

void CabinetModel::openDoors()
{
    if (doors_ == DoorState::open)
        return;
    wakePlant(wakeTime);
    setDoors(DoorState::open);
    prefs_.setLastSeen(QDateTime::currentDateTimeUtc());
}

void CabinetModel::closeDoors()
{
    if (doors_ == DoorState::closed)
        return;
    // Read before setDoors() replaces it: the time last seen and the wobble below follow only if
    // the doors were open.
    const DoorState was = doors_;
    setDoors(DoorState::closed);
    setHovered(std::nullopt);
    setSelected(std::nullopt);
    if (quickLook_->isShown())
        quickLook_->hide();
    if (was == DoorState::open) {
        prefs_.setLastSeen(QDateTime::currentDateTimeUtc());
        // The plant wobbles as the doors shut.
        clock_->after(closingWobbleDelay, this, [this] { setWobbleCount(wobbleCount_ + 1); });
    }
}

void CabinetModel::click(const Hit& hit, int count)
{
    switch (hit.kind) {
    case Hit::Kind::binder:
        if (actions_)
            actions_->showBrowser(hit.url);
        break;
    case Hit::Kind::file:
        setSelected(hit.url);
        // The paper is selected on every click, so by the second one it is already selected when
        // it opens.
        if (count >= 2)
            Opener::open(hit.url, workspace());
        break;
    case Hit::Kind::more:
        if (actions_)
            actions_->showBrowser(std::nullopt);
        break;
    case Hit::Kind::door:
        openDoors();
        break;
    case Hit::Kind::openDoor:
        closeDoors();
        break;
    case Hit::Kind::body:
        setSelected(std::nullopt);
        break;
    case Hit::Kind::plant:
        setWobbleCount(wobbleCount_ + 1);
        break;
    case Hit::Kind::locker:
        break;
    case Hit::Kind::lamp:
        prefs_.setLamp(nextLamp(prefs_.lamp()));
        break;
    case Hit::Kind::note:
        if (actions_)
            actions_->showNoteEditor();
        break;
    }
}

void CabinetModel::wakePlant(double seconds)
{
    // One clock for the start and the rest, so the sway always ends on a whole period.
    const double now = clock_->now();
    const double start = plantSwayStart_.value_or(now);
    if (!plantSwayStart_)
        setPlantSwayStart(now);
    // Waking an already swaying plant keeps its start and moves only its rest. With a period of 4,
    // a start at 0, now at 5 and 6 more seconds asked for, ceil(11 / 4) = 3 cycles end at 12, so
    // the timer runs for 7. Assigning the new timer drops the old one, which cancels the earlier
    // rest.
    const double cycles = std::max(1.0, std::ceil((now - start + seconds) / plantPeriod));
    const double end = start + plantPeriod * cycles;
    plantRestTimer_ = clock_->start(end - now, [this] { setPlantSwayStart(std::nullopt); });
}

void CabinetModel::toggleQuickLook()
{
    const std::optional<QString> paper = selected_ ? selected_ : hovered_;
    if (paper)
        quickLook_->toggle(*paper);
}

QCoro::Task<> CabinetModel::move(QStringList urls, std::optional<QString> binder)
{
    const QString destination = binder.value_or(shelf_->folder());
    // A paper already in that folder stays where it is, under its own name.
    urls.removeIf([&](const QString& url) { return FileOps::sameItem(FileName::parent(url), destination); });
    if (urls.isEmpty())
        co_return;

    // The model may be destroyed while the papers move, so no member is touched after the await
    // until this pointer has been checked. The arguments were taken by value and live on in the
    // coroutine.
    QPointer<CabinetModel> self(this);
    QCoro::Task<PutAway::Outcome> moving = PutAway::run(urls, destination, false);
    const PutAway::Outcome outcome = co_await moving;
    if (!self)
        co_return;
    // Done even when nothing was placed; of several problems only the first is told.
    shelf_->reload(true);
    if (binder && !outcome.placed.isEmpty())
        nod(*binder);
    if (!outcome.problems.isEmpty())
        say(outcome.problems.first(), problemSeconds);
}
