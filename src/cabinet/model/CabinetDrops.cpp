/*
 * Files dropped papers and moves papers between binders, then shows the result through the
 * cabinet's other parts. receive ends the drag's state, picks a destination, starts the filing,
 * waits for it and for the store's reload, and only then raises a counter, wobbles the plant and
 * speaks. move follows a shorter version of the same sequence, for a binder or the papers folder.
 * Both are coroutines that can suspend, so after each wait they check that this object still
 * exists before touching a member.
 */
#include "cabinet/model/CabinetDrops.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/LockerCompartment.h"
#include "cabinet/model/LockerDrop.h"
#include "cabinet/model/PlantMotion.h"
#include "files/FileName.h"
#include "files/IncomingSave.h"
#include "files/PutAway.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "locker/LockerPlaces.h"
#include "platform/files/FileOps.h"
#include "platform/model/AssignChanged.h"
#include "settings/Prefs.h"

#include <QPointer>

#include <variant>

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

// Expects at least one placed path: one gives its final file name in quotes, three give "Saved 3
// papers."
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

const QString CabinetDrops::lockerNote = QStringLiteral("Locked away. Older copies can still be in your backups.");
const QString CabinetDrops::lockerNotOpen = QStringLiteral("The locker isn't open, so nothing went in. Open it, then drop again.");

CabinetDrops::CabinetDrops(Prefs& prefs, ShelfStore& shelf, LockerCompartment& compartment, CabinetDoors& doors,
                           PlantMotion& plant, CabinetBubbles& bubbles, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , shelf_(shelf)
    , compartment_(compartment)
    , doors_(doors)
    , plant_(plant)
    , bubbles_(bubbles)
{
}

void CabinetDrops::setTarget(const std::optional<DropTarget>& target)
{
    assignChanged(this, target_, target, &CabinetDrops::targetChanged);
}

void CabinetDrops::setSettleCount(int count)
{
    assignChanged(this, settleCount_, count, &CabinetDrops::settleCountChanged);
}

void CabinetDrops::setBinderNods(const QHash<QString, int>& nods)
{
    assignChanged(this, binderNods_, nods, &CabinetDrops::binderNodsChanged);
}

void CabinetDrops::nod(const QString& binder)
{
    QHash<QString, int> nods = binderNods_;
    // A binder without a count yet is inserted at 0, so its first nod makes it 1. The change is
    // made on a copy because the setter signals only when the new hash differs from the stored
    // one.
    nods[binder] += 1;
    setBinderNods(nods);
}

QCoro::Task<> CabinetDrops::receive(Incoming::Item item, bool copy, DropTarget target)
{
    // The drag's traces go before anything can return early, so a refused drop also leaves no
    // target behind and peeking doors shut.
    setTarget(std::nullopt);
    doors_.followDrag(false);

    Locker& locker = compartment_.locker();
    QString destination;
    switch (target.kind) {
    case DropTarget::Kind::binder:
        destination = target.folder;
        break;
    case DropTarget::Kind::cabinet:
        destination = shelf_.folder();
        break;
    case DropTarget::Kind::locker:
        // Said rather than dropped in silence: the locker may have locked while the drag went on.
        if (!compartment_.isOpen()) {
            bubbles_.say(lockerNotOpen, problemSeconds);
            co_return;
        }
        // A preview locker (the welcome tour's, the render tools') has no volume of its own.
        if (locker.isPreview())
            co_return;
        destination = locker.mountPoint();
        break;
    }

    // Started here, while the drop is handled: promised files are asked for at once.
    const Incoming::Work work = target.kind == DropTarget::Kind::locker
        ? LockerDrop::begin(item, destination, copy, [root = locker.context().root] { return LockerPlaces::isMounted(root); })
        : Incoming::begin(item, destination, copy);
    // The arguments are held by value and live as long as the coroutine, but this object may be
    // destroyed while it waits. The QPointer turns null then, and every later use of a member
    // depends on that check.
    QPointer<CabinetDrops> self(this);
    QCoro::Task<PutAway::Outcome> filing = work();
    const PutAway::Outcome outcome = co_await filing;
    if (!self)
        co_return;

    // Each later message replaces the one before: a problem beats a copy notice, which beats the
    // locker note or the first-run hint, which beats "Saved".
    const bool plainFiles = std::holds_alternative<Incoming::Files>(item);
    if (!outcome.placed.isEmpty()) {
        // The store that received the papers is reloaded before any counter rises, so the nod or
        // settle starts when the reload has finished.
        ShelfStore& store = target.kind == DropTarget::Kind::locker ? locker.store() : shelf_;
        QCoro::Task<> reloading = store.reload(true);
        co_await reloading;
        if (!self)
            co_return;
        // A binder answers with its own count; the cabinet and the locker share the settle count.
        if (target.kind == DropTarget::Kind::binder)
            nod(target.folder);
        else
            setSettleCount(settleCount_ + 1);
        plant_.wobble();
        // Plain files get no "Saved" bubble; other kinds of item do.
        if (!plainFiles)
            bubbles_.say(savedMessage(outcome.placed), savedSeconds);
        if (target.kind == DropTarget::Kind::cabinet) {
            Q_EMIT putAwayOnCabinet(outcome.placed);
            // Slots connected directly run inside the emit and could destroy this object, so it is
            // checked again before the bubbles below.
            if (!self)
                co_return;
        } else if (target.kind == DropTarget::Kind::locker && !copy && plainFiles && !prefs_.timeMachineNoteShown()) {
            // The flag is set as the note is shown, so the note comes once, after the first
            // plain-file move into the locker; copies neither show it nor use it up.
            prefs_.setTimeMachineNoteShown(true);
            bubbles_.say(lockerNote, lockerNoteSeconds);
        }
    }
    // Checked even when nothing was placed. Only the first copied name and the first problem are
    // spoken, since a later message would replace them anyway.
    if (!outcome.copiedInstead.isEmpty())
        bubbles_.say(copiedMessage(outcome.copiedInstead.first()), copiedSeconds);
    if (!outcome.problems.isEmpty())
        bubbles_.say(outcome.problems.first(), problemSeconds);
}

QCoro::Task<> CabinetDrops::move(QStringList paths, std::optional<QString> binder)
{
    const QString destination = binder.value_or(shelf_.folder());
    // A paper already in that folder stays where it is, under its own name.
    paths.removeIf([&](const QString& path) { return FileOps::sameItem(FileName::parent(path), destination); });
    // When every paper was already in place, nothing is moved, reloaded or said.
    if (paths.isEmpty())
        co_return;

    QPointer<CabinetDrops> self(this);
    QCoro::Task<PutAway::Outcome> moving = PutAway::run(paths, destination, false);
    const PutAway::Outcome outcome = co_await moving;
    if (!self)
        co_return;
    // Unlike in receive, the reload does not depend on papers having been placed.
    QCoro::Task<> reloading = shelf_.reload(true);
    co_await reloading;
    if (!self)
        co_return;
    // Papers going back to the papers folder raise no counter, as there is no binder to nod.
    if (binder && !outcome.placed.isEmpty())
        nod(*binder);
    if (!outcome.problems.isEmpty())
        bubbles_.say(outcome.problems.first(), problemSeconds);
}
