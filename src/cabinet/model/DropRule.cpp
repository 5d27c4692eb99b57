/*
 * Tests refusals first, then copies, then moves, so holding Ctrl can't turn a refused locker drop
 * into a copy.
 */
#include "cabinet/model/DropRule.h"

namespace DropRule {

Qt::DropAction action(const Drag& drag)
{
    if (!drag.offer || !drag.target)
        return Qt::IgnoreAction;
    if (drag.fromLocker && drag.target->kind == DropTarget::Kind::locker)
        return Qt::IgnoreAction;
    if (*drag.offer != Incoming::Kind::files || drag.modifiers.testFlag(Qt::ControlModifier))
        return Qt::CopyAction;
    return drag.allowed.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace DropRule
