/*
 * Answers the panel's pointer, click and menu events by steering the parts, which keep the state
 * and signal their own changes. Pointer positions go through a hit test built from the current
 * doors, locker and plant, and the resulting hit comes back to click, which picks the action.
 * Locker failures and notices return as signals connected in the constructor and end as a bubble
 * or a request to the shell. Hover, selection and preview are cleared whenever the doors or the
 * locker close, so nothing keeps pointing at a paper that is out of reach.
 */
#include "cabinet/model/CabinetModel.h"

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/layout/HalfOpen.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetHitTest.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/LockerCompartment.h"
#include "cabinet/model/PlantMotion.h"
#include "files/Opener.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/desktop/DesktopWorkspace.h"
#include "settings/Prefs.h"

#include <QUrl>

namespace {

// Seconds after the doors shut that the plant wobbles.
constexpr double closingWobbleDelay = 0.45;

// The lamp's colours in click order, round and round.
Lamp nextLamp(Lamp lamp)
{
    // The lamp's value serves as its index, so allCases must list the lamps from zero in
    // declaration order. The modulo wraps the last one round: with three lamps, index 2 gives (2 +
    // 1) % 3 = 0.
    const auto cases = allCases<Lamp>();
    return cases[(static_cast<std::size_t>(lamp) + 1) % cases.size()];
}

} // namespace

// Members are made in the order the header declares them, whatever this list says. The layout
// reads the shelf and the compartment's locker, and the drops refer to five parts besides the
// settings, so moving a declaration can hand out a part that isn't made yet. A null clock falls
// back to the system's.
CabinetModel::CabinetModel(Prefs& prefs, std::unique_ptr<ShelfStore> shelf, std::unique_ptr<Locker> locker,
                           std::shared_ptr<ModelClock> clock, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , shelf_(std::move(shelf))
    , clock_(clock ? std::move(clock) : ModelClock::system())
    , quickLook_(std::make_unique<QuickLookController>())
    , compartment_(std::make_unique<LockerCompartment>(std::move(locker)))
    , layout_(std::make_unique<CabinetLayout>(*shelf_, compartment_->locker().store()))
    , doors_(std::make_unique<CabinetDoors>())
    , pointer_(std::make_unique<CabinetPointer>())
    , bubbles_(std::make_unique<CabinetBubbles>(clock_))
    , plant_(std::make_unique<PlantMotion>(clock_))
    , drops_(std::make_unique<CabinetDrops>(prefs_, *shelf_, *compartment_, *doors_, *plant_, *bubbles_))
{
    connect(compartment_.get(), &LockerCompartment::recoveryKeyNeeded, this, [this](const QString& reason) {
        if (actions_)
            actions_->showRecoveryEntry(reason);
    });
    connect(compartment_.get(), &LockerCompartment::unlockFailed, this, [this](const QString& reason) {
        say(QStringLiteral("The locker didn't open. ") + reason, LockerCompartment::failureSeconds);
    });
    // An open preview follows the paper selected on the shelves.
    connect(pointer_.get(), &CabinetPointer::selectedChanged, this, [this] {
        // Clearing the selection passes nothing on to the preview, so closing the doors or the
        // locker has to hide it separately.
        if (const std::optional<QString>& paper = pointer_->selected())
            quickLook_->follow(*paper);
    });
    // The locker closed on its own: its papers are gone from hover, selection and preview.
    connect(&compartment_->locker(), &Locker::notice, this, [this](const QString& sentence) {
        forgetLockerSelection();
        say(sentence, LockerCompartment::noticeSeconds);
    });
}

// Defined here, where the parts are complete types; the header only declares them, and a
// unique_ptr can't delete an incomplete type.
CabinetModel::~CabinetModel() = default;

Locker& CabinetModel::locker() const
{
    return compartment_->locker();
}

Workspace& CabinetModel::workspace() const
{
    // The workspace handed over is a plain pointer, neither owned nor watched: it must outlive its
    // use here or be set back to null, which brings in the model's own.
    if (workspace_)
        return *workspace_;
    if (!ownWorkspace_)
        ownWorkspace_ = std::make_unique<DesktopWorkspace>();
    return *ownWorkspace_;
}

bool CabinetModel::reducesMotion() const
{
    // Calling an empty std::function throws, so it is tested first.
    return reduceMotion_ && reduceMotion_();
}

CabinetHitTest CabinetModel::hitTest() const
{
    // Built anew for each question, so an answer reflects the doors, locker and plant as they are
    // now.
    return {*layout_, doors_->state(), compartment_->isOpen(), prefs_.plant() != PlantKind::none};
}

QRectF CabinetModel::cabinetRect() const
{
    return hitTest().cabinetRect();
}

std::optional<Hit> CabinetModel::hit(const QPointF& point) const
{
    return hitTest().hit(point);
}

std::optional<DropTarget> CabinetModel::dropTargetAt(const QPointF& point) const
{
    return hitTest().dropTargetAt(point);
}

std::optional<HoverLabel> CabinetModel::hoverLabel() const
{
    return hitTest().hoverLabel(*pointer_, prefs_.lamp());
}

void CabinetModel::setDropHover(const std::optional<DropTarget>& target)
{
    // Drag moves over an unchanged target stop here. Going from one binder to another calls
    // followDrag(true) again; leaving the last target calls it with false.
    if (target == drops_->target())
        return;
    drops_->setTarget(target);
    doors_->followDrag(target.has_value());
}

void CabinetModel::pointerMoved(const std::optional<QPointF>& point)
{
    const bool inside = point && containsHalfOpen(cabinetRect(), *point);
    // Only a change gets through, so the plant wakes and the key swings once per entry, not with
    // each move inside.
    if (inside != pointer_->isOver()) {
        pointer_->setOver(inside);
        if (inside) {
            wakePlant(PlantMotion::wakeTime);
            if (doors_->state() == DoorState::closed && !reducesMotion())
                doors_->setKeySwingCount(doors_->keySwingCount() + 1);
        }
    }
    // Closed or ajar doors hand on no hit, which also clears whatever was hovered before.
    pointer_->hover(point && doors_->isOpen() ? hit(*point) : std::nullopt);
}

// This isn't a coroutine itself: the caller gets the drops' own task, and the arguments are moved
// on into it.
QCoro::Task<> CabinetModel::receive(Incoming::Item item, bool copy, DropTarget target)
{
    return drops_->receive(std::move(item), copy, std::move(target));
}

QCoro::Task<> CabinetModel::move(QStringList paths, std::optional<QString> binder)
{
    return drops_->move(std::move(paths), std::move(binder));
}

void CabinetModel::say(const QString& text, double seconds)
{
    bubbles_->say(text, seconds);
}

void CabinetModel::bubbleAction(const QString& id)
{
    if (id == u"setUpLocker") {
        bubbles_->setPrompt(std::nullopt);
        // Recorded whether or not a shell is there to show the set-up, so the offer counts as
        // answered either way.
        prefs_.setLockerOfferDone(true);
        if (actions_)
            actions_->showLockerSetup();
    } else if (id == u"later") {
        bubbles_->setPrompt(std::nullopt);
        prefs_.setLockerOfferDone(true);
    } else if (id == u"feedback") {
        bubbles_->setPrompt(std::nullopt);
        prefs_.setFeedbackAskDone(true);
        if (actions_)
            actions_->showFeedback(QStringLiteral("ask"));
    } else if (id == u"feedbackLater") {
        bubbles_->setPrompt(std::nullopt);
        prefs_.setFeedbackAskDone(true);
    } else {
        // Any other id dismisses the message and leaves a prompt standing.
        bubbles_->setMessage(std::nullopt);
    }
}

void CabinetModel::openDoors()
{
    // Ajar doors pass this test and open fully. Doors already open keep their last-seen time, so
    // openLocker can call this without checking.
    if (doors_->isOpen())
        return;
    wakePlant(PlantMotion::wakeTime);
    doors_->setState(DoorState::open);
    prefs_.setLastSeen(QDateTime::currentDateTimeUtc());
}

void CabinetModel::closeDoors()
{
    if (doors_->state() == DoorState::closed)
        return;
    // Read before the state is overwritten: doors that were only ajar record no last-seen time and
    // set off no wobble.
    const bool wasOpen = doors_->isOpen();
    doors_->setState(DoorState::closed);
    pointer_->setHovered(std::nullopt);
    pointer_->setSelected(std::nullopt);
    if (quickLook_->isShown())
        quickLook_->hide();
    if (wasOpen) {
        prefs_.setLastSeen(QDateTime::currentDateTimeUtc());
        // The plant wobbles as the doors shut.
        clock_->after(closingWobbleDelay, plant_.get(), [plant = plant_.get()] { plant->wobble(); });
    }
    // Closing the doors closes the locker, whether they were open or ajar.
    if (compartment_->needsLocking())
        compartment_->lock();
}

void CabinetModel::click(const Hit& hit, int count)
{
    switch (hit.kind) {
    case Hit::Kind::binder:
        if (actions_)
            actions_->showBrowser(hit.path);
        break;
    case Hit::Kind::file:
        // Selected on a single click too, which moves an open preview to this paper; a count of
        // two or more also opens it.
        pointer_->setSelected(hit.path);
        if (count >= 2)
            Opener::open(hit.path, workspace());
        break;
    case Hit::Kind::more:
        // The locker's remaining papers open as a folder at the mount point and need no shell;
        // those on the shelves need the shell's browser, asked for without a binder.
        if (hit.inLocker)
            workspace().open(QUrl::fromLocalFile(locker().mountPoint()));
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
        pointer_->setSelected(std::nullopt);
        break;
    case Hit::Kind::plant:
        plant_->wobble();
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

void CabinetModel::openLocker()
{
    if (locker().state() == Locker::State::notSetUp) {
        if (actions_)
            actions_->showLockerSetup();
        return;
    }
    // The doors open whatever state the locker is in, but only a locked one is unlocked. One that
    // is still locking isn't remembered for later.
    openDoors();
    if (locker().state() == Locker::State::locked)
        unlockLocker();
}

void CabinetModel::closeLocker()
{
    if (!compartment_->needsLocking())
        return;
    // Done before the lock starts, so no preview is left showing a paper from a locker that is
    // closing.
    forgetLockerSelection();
    compartment_->lock();
}

void CabinetModel::lockerClicked()
{
    switch (locker().state()) {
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
    // A click while the locker is changing is ignored; closeLocker goes by needsLocking instead.
    case Locker::State::unlocking:
    case Locker::State::locking:
        break;
    }
}

void CabinetModel::unlockLocker()
{
    // Nothing is returned here: a failure arrives through the compartment's signals connected in
    // the constructor.
    compartment_->unlock();
}

void CabinetModel::forgetLockerSelection()
{
    const auto inLocker = [&](const std::optional<QString>& path) { return path && locker().contains(*path); };
    // Kept in a local because clearing the selection below would lose the answer, which the
    // preview test still needs.
    const bool selectedInLocker = inLocker(pointer_->selected());
    if (inLocker(pointer_->hovered()))
        pointer_->setHovered(std::nullopt);
    if (selectedInLocker)
        pointer_->setSelected(std::nullopt);
    // A preview of a locker paper goes too, also one that was only hovered.
    if (quickLook_->isShown() && (selectedInLocker || inLocker(quickLook_->path())))
        quickLook_->hide();
}

void CabinetModel::wakePlant(double seconds)
{
    plant_->wake(seconds);
}

void CabinetModel::toggleQuickLook()
{
    // The selection wins over the hover. With neither, nothing happens, even if a preview is
    // showing.
    const std::optional<QString> paper = pointer_->selected() ? pointer_->selected() : pointer_->hovered();
    if (paper)
        quickLook_->toggle(*paper);
}
