#pragma once

#include "cabinet/views/door/DoorEdges.h"
#include "draw/Canvas.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"

// The painted panel all four door faces are made on.
namespace DoorPanel {

// Outside: the paint, a diagonal sheen from white `light` through nothing at 0.42 to black `dark`,
// and the edge lines inside the shape.
void front(Canvas& canvas, const Shape& shape, QSizeF size, Finish finish, double light, double dark,
           const DoorEdges& edges);

// Inside: the paint darkened a little, shading toward the bottom, the lamp's glow strongest at the
// hinge (the trailing edge of a left door's inside, the leading edge of a right one's) when lit, and a
// dark line inside the edge.
void inside(Canvas& canvas, const Shape& shape, QSizeF size, Finish finish, Lamp lamp, bool lit, Qt::Edge hinge);

} // namespace DoorPanel
