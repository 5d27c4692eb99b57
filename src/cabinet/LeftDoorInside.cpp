/*
 * Paints the open left door's inner panel, the lamp's glow on it and the tilted note, under a key
 * made of every field the painting reads.
 */
#include "cabinet/LeftDoorInside.h"

#include "cabinet/Colors.h"
#include "cabinet/Geometry.h"
#include "cabinet/HandwrittenNote.h"

QByteArray LeftDoorInside::cacheKey() const
{
    // The note goes last because it is free text that may itself contain colons.
    return "LeftDoorInside:" + rawValue(finish).toLatin1() + ':' + rawValue(lamp).toLatin1() + ':' + (lit ? '1' : '0')
        + ':' + note.toUtf8();
}

void LeftDoorInside::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    canvas.fill(shape(), rect, shaded(finish, 0.06));
    canvas.fill(shape(), rect, linear({{black(0.03), 0}, {black(0.11), 1}}, {0.5, 0}, {0.5, 1}));
    if (lit) {
        // The glow is strongest at the right edge.
        QColor light = glow(lamp);
        light.setAlphaF(0.28f);
        canvas.fill(shape(), rect, linear({{clear(), 0.3}, {light, 1}}, {0, 0.5}, {1, 0.5}));
    }
    canvas.strokeInside(shape(), rect, 1, black(0.16));
    canvas.moved({16, 48}, [this](Canvas& c) {
        c.rotated(-2, {58, 79}, [this](Canvas& sheet) { HandwrittenNote{note}.paint(sheet); });
    });
}
