/*
 * Carries out clicks and menu commands on the doors, selection, lamp, plant and locker, and moves
 * papers between folders. A click is sorted by what it hit, and one on the locker is sorted again
 * by the locker's state. Unlocking and moving run as coroutines that can outlast the model, so
 * both hold a weak pointer to it and test that after waiting. Closing the locker forgets its
 * papers first and then starts the lock, without waiting for it to finish.
 */
#include "cabinet/model/CabinetModel.h"

#include "files/FileName.h"
#include "files/Opener.h"
#include "files/PutAway.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerError.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/Unlock.h"
#include "platform/FileOps.h"
#include "platform/Workspace.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QUrl>

#include <cmath>

namespace {

// The lamp's colours in click order, round and round.
Lamp nextLamp(Lamp lamp)
{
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
    // setDoors overwrites the state, and the last-seen time and wobble below apply only to doors
    // that were fully open.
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
    // Closing the doors closes the locker, whether they were open or ajar.
    if (lockerNeedsLocking())
        lockLocker();
}

void CabinetModel::click(const Hit& hit, int count)
{
    switch (hit.kind) {
    case Hit::Kind::binder:
        if (actions_)
            actions_->showBrowser(hit.path);
        break;
    case Hit::Kind::file:
        setSelected(hit.path);
        if (count >= 2)
            Opener::open(hit.path, workspace());
        break;
    case Hit::Kind::more:
        if (hit.inLocker)
            workspace().open(QUrl::fromLocalFile(LockerPlaces::mountPoint()));
        else if (actions_)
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
        // A count rather than a flag, so a second click is a change again: 4 becomes 5.
        setWobbleCount(wobbleCount_ + 1);
        break;
    case Hit::Kind::locker:
        lockerClicked();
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

bool CabinetModel::lockerNeedsLocking() const
{
    const Locker::State state = locker_->state();
    // An opening locker counts, so it can be told to lock before it is open. A mounted volume
    // counts whatever the state says.
    return state == Locker::State::unlocked || state == Locker::State::unlocking || Locker::isMounted();
}

// The task object is dropped at the end of this method, which doesn't stop the work: a QCoro
// coroutine starts when called and runs on without being awaited. Callers learn nothing of the
// result.
void CabinetModel::lockLocker()
{
    // Runs on by itself and never throws; an unlocking locker remembers to lock once it has opened.
    QCoro::Task<> locking = locker_->lock();
}

void CabinetModel::openLocker()
{
    if (locker_->state() == Locker::State::notSetUp) {
        if (actions_)
            actions_->showLockerSetup();
        return;
    }
    openDoors();
    if (locker_->state() == Locker::State::locked)
        unlockLocker();
}

void CabinetModel::closeLocker()
{
    if (!lockerNeedsLocking())
        return;
    forgetLockerSelection();
    lockLocker();
}

void CabinetModel::lockerClicked()
{
    switch (locker_->state()) {
    case Locker::State::notSetUp:
        if (actions_)
            actions_->showLockerSetup();
        break;
    case Locker::State::locked:
        unlockLocker();
        break;
    case Locker::State::unlocked:
        closeLocker();
        break;
    case Locker::State::unlocking:
    case Locker::State::locking:
        break;
    }
}

void CabinetModel::unlockLocker()
{
    // The pointers are parameters, not captures: parameters are copied into the coroutine's frame,
    // while captures would live in the lambda object, which is gone once this statement ends and
    // the coroutine is still waiting.
    [](QPointer<CabinetModel> self, QPointer<Locker> locker) -> QCoro::Task<> {
        std::exception_ptr error;
        try {
            QCoro::Task<> unlocking = locker->unlock();
            co_await unlocking;
        } catch (...) {
            error = std::current_exception();
        }
        // The model may have been destroyed during the wait, so self is tested only now. A success
        // needs nothing further here.
        if (error && self)
            self->unlockFailed(error);
    }(this, locker_.get());
}

void CabinetModel::unlockFailed(std::exception_ptr error)
{
    // Tested first, so a cancelled check never reaches the message below.
    if (Unlock::isCancel(error))
        return;
    try {
        // An exception_ptr reveals its type only by being thrown again. A needed recovery key ends
        // the method in its handler, even without a shell; anything else falls through the empty
        // handler to the spoken message.
        std::rethrow_exception(error);
    } catch (const LockerKey::NeedsRecoveryKey& needs) {
        if (actions_)
            actions_->showRecoveryEntry(needs.message());
        return;
    } catch (...) {
    }
    const QString reason = LockerError::sentence(error);
    say(QStringLiteral("The locker didn't open. ") + reason, lockerFailureSeconds);
}

void CabinetModel::forgetLockerSelection()
{
    // Inside means below the mount point by whole path components: "Locker.seal" beside it is not.
    const QString mountPoint = QDir::cleanPath(LockerPlaces::mountPoint()) + u'/';
    // Cleaning resolves dots before the comparison. With the mount point /x/Locker,
    // /x/Locker/a.pdf is inside, while /x/Locker/../b.pdf becomes /x/b.pdf and is outside. The
    // mount point itself doesn't count, as it lacks the closing slash.
    const auto inLocker = [&](const std::optional<QString>& path) { return path && QDir::cleanPath(*path).startsWith(mountPoint); };
    const bool selectedInLocker = inLocker(selected_);
    if (inLocker(hovered_))
        setHovered(std::nullopt);
    if (selectedInLocker)
        setSelected(std::nullopt);
    // A preview of a locker paper goes too, also one that was only hovered.
    if (quickLook_->isShown() && (selectedInLocker || inLocker(quickLook_->url())))
        quickLook_->hide();
}

void CabinetModel::wakePlant(double seconds)
{
    // One clock for the start and the rest, so the sway always ends on a whole period.
    const double now = clock_->now();
    // A plant already swaying keeps its start, so its motion doesn't jump back to the beginning.
    const double start = plantSwayStart_.value_or(now);
    if (!plantSwayStart_)
        setPlantSwayStart(now);
    // Counted from the start, not from now. With a period of 4, a start at 10, now at 13 and 6
    // seconds asked for, (3 + 6) / 4 = 2.25 rounds up to 3 periods: the end is 22, and the timer
    // runs 9 seconds. At least one period is kept, even when zero seconds are asked for.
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

QCoro::Task<> CabinetModel::move(QStringList paths, std::optional<QString> binder)
{
    const QString destination = binder.value_or(shelf_->folder());
    // A paper already in that folder stays where it is, under its own name.
    paths.removeIf([&](const QString& path) { return FileOps::sameItem(FileName::parent(path), destination); });
    // When every paper is already in place, there is no move, reload or nod.
    if (paths.isEmpty())
        co_return;

    // Taken before the wait, since the model can be gone when the move finishes; no member may be
    // touched until it has been tested.
    QPointer<CabinetModel> self(this);
    QCoro::Task<PutAway::Outcome> moving = PutAway::run(paths, destination, false);
    const PutAway::Outcome outcome = co_await moving;
    if (!self)
        co_return;
    shelf_->reload(true);
    // The binder nods only if something arrived; a move to the shelf folder itself has no binder
    // to nod.
    if (binder && !outcome.placed.isEmpty())
        nod(*binder);
    // Only the first problem is said, as each further message would replace it.
    if (!outcome.problems.isEmpty())
        say(outcome.problems.first(), problemSeconds);
}
