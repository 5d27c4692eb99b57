#include "cabinet/views/door/SwingDoor.h"

#include "draw/Rotation3D.h"

#include <algorithm>

QTransform SwingDoor::faceTransform() const
{
    const bool mirrored = showsInside(angle);
    const QSizeF face = mirrored ? inside.size : front.size;
    QTransform transform;
    if (mirrored)
        transform = QTransform(-1, 0, 0, 1, face.width(), 0);
    transform *= QTransform::fromTranslate((size.width() - face.width()) / 2, (size.height() - face.height()) / 2);
    // Left and right doors open as mirror images of each other.
    const double signedAngle = hinge == Hinge::trailing ? angle : -angle;
    const QPointF anchor(hinge == Hinge::leading ? 0 : size.width(), size.height() / 2);
    return transform * Rotation3D::rotationY(signedAngle, anchor, size, perspective);
}

QRectF SwingDoor::cover(double inset) const
{
    if (showsInside(angle) || front.size.width() <= 2 * inset || front.size.height() <= 2 * inset)
        return {};
    const QTransform turn = faceTransform();
    const QRectF inner = QRectF(QPointF(0, 0), front.size).adjusted(inset, inset, -inset, -inset);
    // Verticals stay vertical and straight edges straight: the turned inside is a trapezoid whose
    // top and bottom run straight between its two upright sides.
    const QPointF a = turn.map(inner.topLeft());
    const QPointF b = turn.map(inner.topRight());
    const QPointF c = turn.map(inner.bottomLeft());
    const QPointF d = turn.map(inner.bottomRight());
    const QRectF upright(QPointF(std::min(a.x(), b.x()), std::max(a.y(), b.y())), QPointF(std::max(a.x(), b.x()), std::min(c.y(), d.y())));
    return upright.isValid() ? upright : QRectF();
}

void SwingDoor::paint(Canvas& canvas) const
{
    const DoorFace& face = showsInside(angle) ? inside : front;
    if (!face.still)
        return;
    canvas.turned(faceTransform(), face.size, face.key, Rotation3D::maxMagnification(size, perspective), face.still,
                  face.live, atRest);
}
