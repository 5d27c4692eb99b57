/*
 * Paints the open right door's inner panel, glow and mirror; its key holds every field that
 * changes the picture, so a new field read in paint() belongs there too.
 */
#include "cabinet/RightDoorInside.h"

#include "cabinet/ArchedMirror.h"
#include "cabinet/Colors.h"
#include "cabinet/Geometry.h"

QByteArray RightDoorInside::cacheKey() const
{
    return "RightDoorInside:" + rawValue(finish).toLatin1() + ':' + rawValue(lamp).toLatin1() + ':' + (lit ? '1' : '0');
}

void RightDoorInside::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    canvas.fill(shape(), rect, shaded(finish, 0.06));
    canvas.fill(shape(), rect, linear({{black(0.03), 0}, {black(0.11), 1}}, {0.5, 0}, {0.5, 1}));
    if (lit) {
        QColor light = glow(lamp);
        light.setAlphaF(0.28f);
        // Strongest at the left edge and gone at 0.7 of the width, about 103 of 147.
        canvas.fill(shape(), rect, linear({{light, 0}, {clear(), 0.7}}, {0, 0.5}, {1, 0.5}));
    }
    canvas.strokeInside(shape(), rect, 1, black(0.16));
    View::box(canvas, 107, 260, 20, 36, ArchedMirror{});
}
