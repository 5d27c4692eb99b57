/*
 * Paints the left door's inside: the shared panel, then the tilted note.
 */
#include "cabinet/views/door/LeftDoorInside.h"

#include "cabinet/views/door/DoorPanel.h"
#include "cabinet/views/door/HandwrittenNote.h"

QByteArray LeftDoorInside::cacheKey() const
{
    // Holds every field paint() reads; one left out would let an outdated picture be shown. The
    // free text goes last.
    return "LeftDoorInside:" + rawValue(finish).toLatin1() + ':' + rawValue(lamp).toLatin1() + ':' + (lit ? '1' : '0')
        + ':' + note.toUtf8();
}

void LeftDoorInside::paint(Canvas& canvas) const
{
    // Shown mirrored: its trailing edge ends up at the hinge.
    DoorPanel::inside(canvas, shape(), size, finish, lamp, lit, Qt::RightEdge);
    canvas.moved({16, 48}, [this](Canvas& c) {
        // Tilts the sheet about its middle, half of 116 x 158.
        c.rotated(-2, {58, 79}, [this](Canvas& sheet) { HandwrittenNote{note}.paint(sheet); });
    });
}
