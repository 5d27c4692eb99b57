#pragma once

#include "cabinet/model/DoorState.h"
#include "cabinet/model/DropTarget.h"
#include "cabinet/model/Hit.h"
#include "cabinet/model/HoverLabel.h"
#include "settings/Lamp.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class CabinetLayout;
class CabinetPointer;

// The cabinet's answers about design points, read off the current layout with the doors, the
// locker and the plant as they are now. Made for each question; holds a reference to the layout.
struct CabinetHitTest {
    const CabinetLayout& layout;
    DoorState doors = DoorState::closed;
    bool lockerOpen = false;
    bool plant = true;

    // The cabinet's rectangle for the doors: wider while they are open.
    QRectF cabinetRect() const;
    // What the point touches, first match in the order of the doors' state; none outside.
    std::optional<Hit> hit(const QPointF& point) const;
    // Where a drop at the point would land; never a locker that is not open.
    std::optional<DropTarget> dropTargetAt(const QPointF& point) const;
    // What the pointer is over inside the open cabinet, and where the label stands.
    std::optional<HoverLabel> hoverLabel(const CabinetPointer& pointer, Lamp lamp) const;
};
