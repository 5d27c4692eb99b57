/*
 * Paints the mirror in three passes over one arched outline: its shadow, then glass(), then the
 * brass frame inside the edge.
 */
#include "cabinet/views/door/ArchedMirror.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

GradientStops ArchedMirror::glass()
{
    // Stops set 0.01 apart, at 0.20 and 0.21 and at 0.52 and 0.53, make the hard edges of the
    // reflections.
    return {{hexColor(0xDCE4E8), 0.00}, {hexColor(0xF7FAFB), 0.20}, {hexColor(0xCBD5DB), 0.21},
            {hexColor(0xE8EEF1), 0.38}, {hexColor(0xF4F7F8), 0.52}, {hexColor(0xC3CDD3), 0.53},
            {hexColor(0xDEE5E9), 0.76}, {hexColor(0xEEF2F4), 1.00}};
}

void ArchedMirror::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.dropShadow(shape(), rect, {Colors::black(0.22), 1.5, {0, 1}});
    canvas.fill(shape(), rect, linear(glass(), {-0.39, 0.30}, {1.39, 0.70}));
    canvas.strokeInside(shape(), rect, 3, Palette::brass());
}
