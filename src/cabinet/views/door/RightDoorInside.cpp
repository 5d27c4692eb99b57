/*
 * Paints the right door's inside: the shared panel, then the mirror.
 */
#include "cabinet/views/door/RightDoorInside.h"

#include "cabinet/views/View.h"
#include "cabinet/views/door/ArchedMirror.h"
#include "cabinet/views/door/DoorPanel.h"

QByteArray RightDoorInside::cacheKey() const
{
    // Names each field that paint() reads, so a change of lamp or light gets its own picture.
    return "RightDoorInside:" + rawValue(finish).toLatin1() + ':' + rawValue(lamp).toLatin1() + ':' + (lit ? '1' : '0');
}

void RightDoorInside::paint(Canvas& canvas) const
{
    // Shown mirrored: its leading edge ends up at the hinge.
    DoorPanel::inside(canvas, shape(), size, finish, lamp, lit, Qt::LeftEdge);
    // Centred across the door: 20 + 107 + 20 = 147.
    View::box(canvas, 107, 260, 20, 36, ArchedMirror{});
}
