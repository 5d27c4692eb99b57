#pragma once

#include <QImage>
#include <QSize>

#include <memory>

class QWidget;

// A picture of one of the application's windows: the view hosted in a borderless window far off
// screen, in the light appearance, the event loop run for a fixed time so that the view settles,
// then the window drawn at a pinned two pixels a point, whatever the screen's own ratio.
namespace WindowShot {

inline constexpr double pixelRatio = 2;
inline constexpr int settleMilliseconds = 600;

// The window is the size given in points; a view of a fixed size sits in its middle, any other
// fills it. The view goes with the window once the picture is taken.
QImage capture(std::unique_ptr<QWidget> view, QSize points);

} // namespace WindowShot
