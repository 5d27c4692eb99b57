#pragma once

#include <QList>
#include <QMarginsF>
#include <QPoint>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the browser window goes beside the cabinet, in screen coordinates with y pointing down.
// Pure: the controller gathers the anchor and the screens and moves the window.
namespace BrowserPlacement {

// One screen: its whole area and the part left by panels and docks.
struct Screen {
    QRectF geometry;
    QRectF available;
};

// The screen to place on: the first whose area meets the anchor, else the primary one (the
// first of the list); none without screens.
std::optional<Screen> screenFor(const QRectF& anchor, const QList<Screen>& screens);

// The window's top-left corner for the desktop panel's frame (anchor): 8 points right of the
// cabinet's body when the window fits there, else 8 points left of it; its top level with the
// cabinet's design height 104; then kept inside the available area (inside()). The window here
// is its whole frame, the window manager's decoration included.
QPoint origin(const QRectF& anchor, const QRectF& available, const QSizeF& window);

// The top-left corner that keeps the window 8 points inside the available area, moved the least;
// the far edge wins when the window is larger; each coordinate rounded half away from zero.
QPoint inside(const QRectF& window, const QRectF& available);

// The window's size (without its decoration) made small enough for the window with its
// decoration to fit 8 points inside the available area, never below the smallest size.
QSizeF fitted(const QSizeF& window, const QMarginsF& decoration, const QRectF& available, const QSizeF& smallest);

} // namespace BrowserPlacement
