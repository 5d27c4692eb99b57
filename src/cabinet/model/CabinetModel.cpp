#include "cabinet/model/CabinetModel.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/layout/HalfOpen.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/DesktopWorkspace.h"
#include "platform/ReduceMotion.h"
#include "settings/Prefs.h"

namespace {

// Assigns and notifies only on a real change.
template <typename T, typename Signal>
void assign(CabinetModel* model, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

QString lampName(Lamp lamp)
{
    switch (lamp) {
    case Lamp::amber:
        return QStringLiteral("Amber");
    case Lamp::daylight:
        return QStringLiteral("Daylight");
    case Lamp::rose:
        return QStringLiteral("Rose");
    case Lamp::moonlight:
        return QStringLiteral("Moonlight");
    }
    return {};
}

QString paperCount(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("empty");
    if (count == 1)
        return QStringLiteral("1 paper");
    return QString::number(count) + QStringLiteral(" papers");
}

} // namespace

CabinetModel::CabinetModel(Prefs& prefs, std::unique_ptr<ShelfStore> shelf, std::unique_ptr<Locker> locker,
                           std::shared_ptr<ModelClock> clock, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , shelf_(std::move(shelf))
    , locker_(std::move(locker))
    , layout_(std::make_unique<CabinetLayout>(*shelf_, locker_->store()))
    , clock_(clock ? std::move(clock) : ModelClock::system())
    , quickLook_(std::make_unique<QuickLookController>())
{
    connect(this, &CabinetModel::messageChanged, this, &CabinetModel::bubbleChanged);
    // The prompt shows only while no message covers it.
    connect(this, &CabinetModel::promptChanged, this, [this] {
        if (!message_)
            Q_EMIT bubbleChanged();
    });
}

CabinetModel::~CabinetModel() = default;

Workspace& CabinetModel::workspace() const
{
    return workspace_ ? *workspace_ : DesktopWorkspace::shared();
}

bool CabinetModel::lockerIsOpen() const
{
    return locker_->state() == Locker::State::unlocked;
}

bool CabinetModel::reducesMotion() const
{
    return reduceMotion_ ? reduceMotion_() : ReduceMotion::shared().isOn();
}

void CabinetModel::setDoors(DoorState doors)
{
    assign(this, doors_, doors, &CabinetModel::doorsChanged);
}

void CabinetModel::setDropTarget(const std::optional<DropTarget>& target)
{
    assign(this, dropTarget_, target, &CabinetModel::dropTargetChanged);
}

void CabinetModel::setHovered(const std::optional<QString>& path)
{
    assign(this, hovered_, path, &CabinetModel::hoveredChanged);
}

void CabinetModel::setHoveredBinder(const std::optional<QString>& folder)
{
    assign(this, hoveredBinder_, folder, &CabinetModel::hoveredBinderChanged);
}

void CabinetModel::setHoveringLamp(bool on)
{
    assign(this, hoveringLamp_, on, &CabinetModel::hoveringLampChanged);
}

void CabinetModel::setHoveringNote(bool on)
{
    assign(this, hoveringNote_, on, &CabinetModel::hoveringNoteChanged);
}

void CabinetModel::setSelected(const std::optional<QString>& path)
{
    assign(this, selected_, path, &CabinetModel::selectedChanged);
}

void CabinetModel::setPointerOver(bool over)
{
    assign(this, pointerOver_, over, &CabinetModel::pointerOverChanged);
}

void CabinetModel::setVisible(bool visible)
{
    assign(this, visible_, visible, &CabinetModel::visibleChanged);
}

void CabinetModel::setSettleCount(int count)
{
    assign(this, settleCount_, count, &CabinetModel::settleCountChanged);
}

void CabinetModel::setWobbleCount(int count)
{
    assign(this, wobbleCount_, count, &CabinetModel::wobbleCountChanged);
    wakePlant(wakeTime);
}

void CabinetModel::setPlantSwayStart(const std::optional<double>& start)
{
    assign(this, plantSwayStart_, start, &CabinetModel::plantSwayStartChanged);
}

void CabinetModel::setKeySwingCount(int count)
{
    assign(this, keySwingCount_, count, &CabinetModel::keySwingCountChanged);
}

void CabinetModel::setBinderNods(const QHash<QString, int>& nods)
{
    assign(this, binderNods_, nods, &CabinetModel::binderNodsChanged);
}

void CabinetModel::setPrompt(const std::optional<Bubble>& prompt)
{
    assign(this, prompt_, prompt, &CabinetModel::promptChanged);
}

void CabinetModel::setMessage(const std::optional<Bubble>& message)
{
    assign(this, message_, message, &CabinetModel::messageChanged);
}

void CabinetModel::nod(const QString& binder)
{
    QHash<QString, int> nods = binderNods_;
    nods[binder] += 1;
    setBinderNods(nods);
}

QRectF CabinetModel::cabinetRect() const
{
    return doors_ == DoorState::open ? CabinetFrames::withOpenDoors : CabinetFrames::body;
}

std::optional<Hit> CabinetModel::hit(const QPointF& point) const
{
    const bool plant = prefs_.plant() != PlantKind::none && containsHalfOpen(CabinetFrames::plant, point);
    if (doors_ != DoorState::open) {
        if (plant)
            return Hit::of(Hit::Kind::plant);
        if (containsHalfOpen(CabinetFrames::closedDoors, point))
            return Hit::of(Hit::Kind::door);
        if (containsHalfOpen(CabinetFrames::body, point))
            return Hit::of(Hit::Kind::body);
        return std::nullopt;
    }

    if (lockerIsOpen()) {
        const QPointF onLining = point - ShelfLayout::lockerOrigin;
        const ShelfLayout& papers = layout_->locker();
        if (const auto card = papers.card(onLining))
            return Hit::file(card->file.url, true);
        if (papers.moreTag && containsHalfOpen(*papers.moreTag, onLining))
            return Hit::more(true);
    }
    if (containsHalfOpen(CabinetFrames::lockerCompartment, point))
        return Hit::of(Hit::Kind::locker);
    const QPointF inside = point - ShelfLayout::interiorOrigin;
    const ShelfLayout& shelves = layout_->shelves();
    if (const auto card = shelves.card(inside))
        return Hit::file(card->file.url, false);
    if (shelves.moreTag && containsHalfOpen(*shelves.moreTag, inside))
        return Hit::more(false);
    if (containsHalfOpen(CabinetFrames::lamp, point))
        return Hit::of(Hit::Kind::lamp);
    if (const auto slot = layout_->binders().slot(inside))
        return Hit::binder(slot->binder.url);
    if (lockerIsOpen() && containsHalfOpen(CabinetFrames::openLockerDoor, point))
        return Hit::of(Hit::Kind::locker);
    if (containsHalfOpen(CabinetFrames::note, point))
        return Hit::of(Hit::Kind::note);
    if (containsHalfOpen(CabinetFrames::openLeftDoor, point) || containsHalfOpen(CabinetFrames::openRightDoor, point))
        return Hit::of(Hit::Kind::openDoor);
    if (plant)
        return Hit::of(Hit::Kind::plant);
    if (containsHalfOpen(CabinetFrames::body, point))
        return Hit::of(Hit::Kind::body);
    return std::nullopt;
}

std::optional<DropTarget> CabinetModel::dropTargetAt(const QPointF& point) const
{
    if (doors_ == DoorState::open) {
        if (lockerIsOpen() && containsHalfOpen(CabinetFrames::lockerCompartment, point))
            return DropTarget::locker();
        if (const auto slot = layout_->binders().slot(point - ShelfLayout::interiorOrigin))
            return DropTarget::binder(slot->binder.url);
    }
    if (containsHalfOpen(cabinetRect(), point))
        return DropTarget::cabinet();
    return std::nullopt;
}

void CabinetModel::setDropHover(const std::optional<DropTarget>& target)
{
    if (target == dropTarget_)
        return;
    setDropTarget(target);
    if (target && doors_ == DoorState::closed)
        setDoors(DoorState::peek);
    else if (!target && doors_ == DoorState::peek)
        setDoors(DoorState::closed);
}

void CabinetModel::pointerMoved(const std::optional<QPointF>& point)
{
    const bool inside = point && containsHalfOpen(cabinetRect(), *point);
    if (inside != pointerOver_) {
        setPointerOver(inside);
        if (inside) {
            wakePlant(wakeTime);
            if (doors_ == DoorState::closed && !reducesMotion())
                setKeySwingCount(keySwingCount_ + 1);
        }
    }

    std::optional<QString> paper;
    std::optional<QString> binder;
    bool lamp = false;
    bool note = false;
    if (point && doors_ == DoorState::open) {
        if (const auto touched = hit(*point)) {
            switch (touched->kind) {
            case Hit::Kind::file:
                paper = touched->path;
                break;
            case Hit::Kind::binder:
                binder = touched->path;
                break;
            case Hit::Kind::lamp:
                lamp = true;
                break;
            case Hit::Kind::note:
                note = true;
                break;
            default:
                break;
            }
        }
    }
    setHoveringNote(note);
    setHovered(paper);
    setHoveredBinder(binder);
    setHoveringLamp(lamp);
}

std::optional<HoverLabel> CabinetModel::hoverLabel() const
{
    if (doors_ != DoorState::open)
        return std::nullopt;
    if (hoveringLamp_) {
        return HoverLabel{lampName(prefs_.lamp()) + QStringLiteral(" light · click to change"),
                          QPointF(CabinetFrames::lamp.center().x(), CabinetFrames::lamp.top() + 2)};
    }
    if (hoveredBinder_) {
        if (const auto slot = layout_->binders().slot(*hoveredBinder_)) {
            return HoverLabel{slot->binder.name + QStringLiteral(" · ") + paperCount(slot->binder.files.size()),
                              ShelfLayout::interiorOrigin + QPointF(slot->frame.center().x(), slot->frame.top() - 6)};
        }
    }
    if (hovered_) {
        if (lockerIsOpen()) {
            if (const auto card = layout_->locker().card(*hovered_)) {
                return HoverLabel{card->file.name,
                                  ShelfLayout::lockerOrigin + QPointF(card->frame.center().x(), card->frame.top() - 8)};
            }
        }
        if (const auto card = layout_->shelves().card(*hovered_)) {
            return HoverLabel{card->file.name,
                              ShelfLayout::interiorOrigin + QPointF(card->frame.center().x(), card->frame.top() - 8)};
        }
    }
    return std::nullopt;
}
