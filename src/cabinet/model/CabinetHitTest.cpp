/*
 * Answers what a design point touches, where a drop there would land and which label the pointer
 * earns, without changing anything. Each answer is a chain of tests in which the first match wins,
 * so the order of the tests decides between overlapping areas. Design points are shifted into the
 * interior's or the locker lining's space before they are compared with papers or binders, and
 * labels are shifted back.
 */
#include "cabinet/model/CabinetHitTest.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/layout/HalfOpen.h"
#include "cabinet/model/CabinetPointer.h"

namespace {

QString paperCount(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("empty");
    if (count == 1)
        return QStringLiteral("1 paper");
    return QString::number(count) + QStringLiteral(" papers");
}

} // namespace

QRectF CabinetHitTest::cabinetRect() const
{
    // Peeking doors count as shut here, as they do in the other answers.
    return doors == DoorState::open ? CabinetFrames::withOpenDoors : CabinetFrames::body;
}

std::optional<Hit> CabinetHitTest::hit(const QPointF& point) const
{
    const bool onPlant = plant && containsHalfOpen(CabinetFrames::plant, point);
    if (doors != DoorState::open) {
        // With the doors not open the plant wins over the doors and the body; with them open it is
        // tested near the end, after papers, binders and doors.
        if (onPlant)
            return Hit::of(Hit::Kind::plant);
        if (containsHalfOpen(CabinetFrames::closedDoors, point))
            return Hit::of(Hit::Kind::door);
        if (containsHalfOpen(CabinetFrames::body, point))
            return Hit::of(Hit::Kind::body);
        return std::nullopt;
    }

    if (lockerOpen) {
        // Papers in the locker are laid out from the lining's own origin: design point (308, 296)
        // becomes (10, 10).
        const QPointF onLining = point - ShelfLayout::lockerOrigin;
        const ShelfLayout& papers = layout.locker();
        if (const auto card = papers.card(onLining))
            return Hit::file(card->file.path, true);
        if (papers.moreTag && containsHalfOpen(*papers.moreTag, onLining))
            return Hit::more(true);
    }
    // Stands before the shelf tests, so a point in the compartment that met no locker paper ends
    // here, whether the locker is open or not.
    if (containsHalfOpen(CabinetFrames::lockerCompartment, point))
        return Hit::of(Hit::Kind::locker);
    const QPointF inside = point - ShelfLayout::interiorOrigin;
    const ShelfLayout& shelves = layout.shelves();
    if (const auto card = shelves.card(inside))
        return Hit::file(card->file.path, false);
    if (shelves.moreTag && containsHalfOpen(*shelves.moreTag, inside))
        return Hit::more(false);
    if (containsHalfOpen(CabinetFrames::lamp, point))
        return Hit::of(Hit::Kind::lamp);
    if (const auto slot = layout.binders().slot(inside))
        return Hit::binder(slot->binder.path);
    // The opened locker door lies behind papers, lamp and binders in this order, and counts as the
    // locker itself.
    if (lockerOpen && containsHalfOpen(CabinetFrames::openLockerDoor, point))
        return Hit::of(Hit::Kind::locker);
    if (containsHalfOpen(CabinetFrames::note, point))
        return Hit::of(Hit::Kind::note);
    if (containsHalfOpen(CabinetFrames::openLeftDoor, point) || containsHalfOpen(CabinetFrames::openRightDoor, point))
        return Hit::of(Hit::Kind::openDoor);
    if (onPlant)
        return Hit::of(Hit::Kind::plant);
    if (containsHalfOpen(CabinetFrames::body, point))
        return Hit::of(Hit::Kind::body);
    return std::nullopt;
}

std::optional<DropTarget> CabinetHitTest::dropTargetAt(const QPointF& point) const
{
    if (doors == DoorState::open) {
        // Papers are no targets of their own: a drop on one goes to the locker, binder or cabinet
        // around it. A compartment that is not open falls through to the later tests.
        if (lockerOpen && containsHalfOpen(CabinetFrames::lockerCompartment, point))
            return DropTarget::locker();
        if (const auto slot = layout.binders().slot(point - ShelfLayout::interiorOrigin))
            return DropTarget::binder(slot->binder.path);
    }
    if (containsHalfOpen(cabinetRect(), point))
        return DropTarget::cabinet();
    return std::nullopt;
}

std::optional<HoverLabel> CabinetHitTest::hoverLabel(const CabinetPointer& pointer, Lamp lamp) const
{
    if (doors != DoorState::open)
        return std::nullopt;
    // The lamp's label beats a binder's, which beats a paper's.
    if (pointer.hoveringLamp()) {
        return HoverLabel{title(lamp) + QStringLiteral(" light · click to change"),
                          QPointF(CabinetFrames::lamp.center().x(), CabinetFrames::lamp.top() + 2)};
    }
    if (const auto& folder = pointer.hoveredBinder()) {
        // The pointer remembers a folder, not a slot, so a binder that has left the layout finds
        // none and the paper is tried instead.
        if (const auto slot = layout.binders().slot(*folder)) {
            // The label stands 6 above the binder: a frame top of 200 in the interior gives 130 +
            // 200 - 6 = 324 in design space.
            return HoverLabel{slot->binder.name + QStringLiteral(" · ") + paperCount(slot->binder.files.size()),
                              ShelfLayout::interiorOrigin + QPointF(slot->frame.center().x(), slot->frame.top() - 6)};
        }
    }
    if (const auto& path = pointer.hovered()) {
        // Locker papers are looked up only while it is open; a path not found there is then sought
        // on the shelves.
        if (lockerOpen) {
            if (const auto card = layout.locker().card(*path)) {
                return HoverLabel{card->file.name,
                                  ShelfLayout::lockerOrigin + QPointF(card->frame.center().x(), card->frame.top() - 8)};
            }
        }
        if (const auto card = layout.shelves().card(*path)) {
            return HoverLabel{card->file.name,
                              ShelfLayout::interiorOrigin + QPointF(card->frame.center().x(), card->frame.top() - 8)};
        }
    }
    return std::nullopt;
}
