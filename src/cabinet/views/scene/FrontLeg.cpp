#include "cabinet/views/scene/FrontLeg.h"

void FrontLeg::paint(Canvas& canvas) const
{
    const QRectF frame(QPointF(0, 0), size);
    const QRectF cap(0, 56, 16, 10);
    const QPainterPath outline = shape().path(frame);
    // Clipped to the polygon by intersecting outlines: exact edges without an offscreen layer.
    canvas.fill(outline, frame, wood);
    QPainterPath capArea;
    capArea.addRect(cap);
    canvas.fill(outline.intersected(capArea), cap, tip);
}
