#pragma once

#include "cabinet/model/DropTarget.h"
#include "files/IncomingOffer.h"

#include <Qt>

#include <optional>

// What a drag does to the cabinet, decided alike while it hovers and when it lands, so the cursor
// shows what the drop will do. Pure: from what is offered, never from the dragged data itself.
namespace DropRule {

struct Drag {
    // What the drag offers; none when nothing usable.
    std::optional<Incoming::Kind> offer;
    // Where it would land; none outside every target.
    std::optional<DropTarget> target;
    // The paper being dragged was taken out of the locker.
    bool fromLocker = false;
    // What the source allows, and the keys held.
    Qt::DropActions allowed;
    Qt::KeyboardModifiers modifiers;
};

// None when there is nothing usable or no target, and for a paper of the locker over the locker
// (it would go back in as a second copy). Files move when the source allows it, unless Ctrl is
// held; everything else is copied.
Qt::DropAction action(const Drag& drag);

} // namespace DropRule
