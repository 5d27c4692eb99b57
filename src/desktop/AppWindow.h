#pragma once

#include <QWidget>

// What counts as one of the application's own windows: a top-level window, not a menu, a tip or
// a splash, which come and go all the time and draw little.
namespace AppWindow {

inline bool isOwn(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

} // namespace AppWindow
