/*
 * Fills a made-up drag's data once, on construction, and turns a copy-only flag into drop actions.
 */
#include "dev/ScriptedDrag.h"

Qt::DropActions ScriptedDrag::mask(bool copyOnly)
{
    if (copyOnly)
        return Qt::CopyAction;
    return Qt::CopyAction | Qt::MoveAction;
}

ScriptedDrag::ScriptedDrag(Qt::DropActions mask, const Fill& fill)
    : mask_(mask)
{
    if (fill)
        fill(*data_);
}
