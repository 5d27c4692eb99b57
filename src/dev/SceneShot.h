#pragma once

#include "dev/Shot.h"

#include <QImage>
#include <QSizeF>

// Draws one Shot: fresh settings without a store, preview stores and a preview locker, a model
// made for this picture alone, and the desktop panel's own root view over the wallpaper, in the
// light appearance, at `scale` pixels per point.
namespace SceneShot {

// A null image when nothing could be drawn.
QImage render(const Shot& shot, const QList<Binder>& binders, double scale);

// A transparent image of `points` at `scale`, drawn on in points.
QImage canvasImage(QSizeF points, double scale);

} // namespace SceneShot
