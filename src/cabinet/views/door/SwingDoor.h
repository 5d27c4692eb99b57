#pragma once

#include "cabinet/views/door/DoorFace.h"

#include <QTransform>

// A door that turns in 3D about its hinge edge: the front while the angle is below 90 degrees,
// from 90 on the inside, mirrored so that it reads the right way round once the door is open.
// The faces are painted flat (and kept) and drawn as vertical strips, which a turn about a vertical
// axis allows; a door at rest keeps its finished picture as well.
struct SwingDoor {
    enum class Hinge { leading, trailing };

    double angle = 0;
    Hinge hinge = Hinge::leading;
    double perspective = 0.45;
    DoorFace front;
    DoorFace inside;
    QSizeF size;
    // Not turning: the projected picture is kept and copied back on later passes.
    bool atRest = false;

    static bool showsInside(double angle) { return angle >= 90; }

    // Where the face shown at `angle` lands in the door's frame.
    QTransform faceTransform() const;
    // An upright rectangle of the door's frame that the front face surely covers with opaque paint:
    // its inside, `inset` points in from its edges (clear of rounded corners and antialiased
    // edges), turned. Empty once the inside shows.
    QRectF cover(double inset) const;
    void paint(Canvas& canvas) const;
};
