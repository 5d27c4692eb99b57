#include "cabinet/model/CabinetModel.h"

#include "cabinet/model/LockerDrop.h"
#include "files/FileName.h"
#include "files/IncomingSave.h"
#include "files/PutAway.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "locker/LockerPlaces.h"
#include "settings/Prefs.h"

#include <variant>

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString savedMessage(const QStringList& placed)
{
    if (placed.size() == 1)
        return QStringLiteral("Saved as ") + quoted(FileName::last(placed.first())) + u'.';
    return QStringLiteral("Saved ") + QString::number(placed.size()) + QStringLiteral(" papers.");
}

QString copiedMessage(const QString& name)
{
    return QStringLiteral("Copied ") + quoted(name)
        + QStringLiteral(". It's on a disk or folder Tavelin can't change, so the original is still there.");
}

} // namespace

const QString CabinetModel::lockerNote = QStringLiteral("Locked away. Older copies can still be in your backups.");
const QString CabinetModel::lockerNotOpen = QStringLiteral("The locker isn't open, so nothing went in. Open it, then drop again.");

QCoro::Task<> CabinetModel::receive(Incoming::Item item, bool copy, DropTarget target)
{
    setDropTarget(std::nullopt);
    if (doors_ == DoorState::peek)
        setDoors(DoorState::closed);

    QString destination;
    switch (target.kind) {
    case DropTarget::Kind::binder:
        destination = target.folder;
        break;
    case DropTarget::Kind::cabinet:
        destination = shelf_->folder();
        break;
    case DropTarget::Kind::locker:
        // Said rather than dropped in silence: the locker may have locked while the drag went on.
        if (!lockerIsOpen()) {
            say(lockerNotOpen, problemSeconds);
            co_return;
        }
        // A preview locker (the welcome tour's, the render tools') has no volume of its own.
        if (locker_->isPreview())
            co_return;
        destination = LockerPlaces::mountPoint();
        break;
    }

    // Started here, while the drop is handled: promised files are asked for at once.
    const Incoming::Work work = target.kind == DropTarget::Kind::locker
        ? LockerDrop::begin(item, destination, copy, &Locker::isMounted)
        : Incoming::begin(item, destination, copy);
    QPointer<CabinetModel> self(this);
    QCoro::Task<PutAway::Outcome> filing = work();
    const PutAway::Outcome outcome = co_await filing;
    if (!self)
        co_return;

    // Each later message replaces the one before: a problem beats a copy notice, which beats the
    // locker note or the first-run hint, which beats "Saved".
    const bool plainFiles = std::holds_alternative<Incoming::Files>(item);
    if (!outcome.placed.isEmpty()) {
        (target.kind == DropTarget::Kind::locker ? locker_->store() : *shelf_).reload(true);
        if (target.kind == DropTarget::Kind::binder)
            nod(target.folder);
        else
            setSettleCount(settleCount_ + 1);
        setWobbleCount(wobbleCount_ + 1);
        if (!plainFiles)
            say(savedMessage(outcome.placed), savedSeconds);
        if (target.kind == DropTarget::Kind::cabinet) {
            Q_EMIT putAwayOnCabinet(outcome.placed);
            if (!self)
                co_return;
        } else if (target.kind == DropTarget::Kind::locker && !copy && plainFiles && !prefs_.timeMachineNoteShown()) {
            prefs_.setTimeMachineNoteShown(true);
            say(lockerNote, lockerNoteSeconds);
        }
    }
    if (!outcome.copiedInstead.isEmpty())
        say(copiedMessage(outcome.copiedInstead.first()), copiedSeconds);
    if (!outcome.problems.isEmpty())
        say(outcome.problems.first(), problemSeconds);
}
