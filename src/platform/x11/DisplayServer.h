#pragma once

// Which display the application runs on. Tavelin draws its panel with X11 window properties and
// input shapes, so it runs on X11, and through XWayland in a Wayland session.
namespace DisplayServer {

// Whether a display is there to show windows on ($DISPLAY or $WAYLAND_DISPLAY).
bool available();
// Chooses Qt's xcb platform unless one was chosen already. Called before the application object.
void preferX11();

} // namespace DisplayServer
