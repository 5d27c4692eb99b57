#include "cabinet/views/door/SwingDoor.h"

#include "draw/Rotation3D.h"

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

void SwingDoor::paint(Canvas& canvas) const
{
    const DoorFace& face = showsInside(angle) ? inside : front;
    if (!face.still)
        return;
    canvas.turned(faceTransform(), face.size, face.key, Rotation3D::maxMagnification(size, perspective), face.still,
                  face.live, atRest);
}
