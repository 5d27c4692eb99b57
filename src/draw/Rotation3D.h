#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// Rotation in 3D about a vertical axis, projected back onto the screen. Qt's own
// QTransform::rotate(..., Qt::YAxis) puts the eye at a fixed distance; here the eye stands at
// max(width, height) / perspective in front of the anchor, so the perspective factor behaves the
// same for every size: 0 is a flat (orthographic) turn, larger values a stronger one.
namespace Rotation3D {

// Turns by `degrees` (positive: the part left of the anchor comes toward the viewer) about the
// vertical line through `anchor`, for a face of `size`.
QTransform rotationY(double degrees, QPointF anchor, QSizeF size, double perspective);

// How much the rotation can enlarge a face of `size` at most: rendering a face at this many times
// its scale keeps it sharp at every angle.
double maxMagnification(QSizeF size, double perspective);

} // namespace Rotation3D
