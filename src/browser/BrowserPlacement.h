#pragma once

#include <QList>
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
// cabinet's design height 104; then kept 8 points inside the available area, the far edge winning
// when the window is larger; each coordinate rounded half away from zero.
QPoint origin(const QRectF& anchor, const QRectF& available, const QSizeF& window);

} // namespace BrowserPlacement
