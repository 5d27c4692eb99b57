#pragma once

#include "platform/x11/DesktopWindowing.h"

#include <memory>

class X11CompositorWatch;
struct xcb_connection_t;

// The desktop window on an X server with an EWMH window manager: _NET_WM_STATE and
// _NET_WM_DESKTOP set before the window is mapped, raising and lowering by _NET_WM_STATE client
// messages, the pointer region as an X Shape input region and the shown region as its bounding
// region, the compositor by the owner of _NET_WM_CM_S<screen>, the layer as the window manager's
// _NET_WM_STATE says, the frame as the X server holds it. Uses the application's own connection.
class X11DesktopWindowing final : public DesktopWindowing {
public:
    X11DesktopWindowing(xcb_connection_t* connection, int screen);
    ~X11DesktopWindowing() override;

    void prepare(WId window) override;
    void setRaised(WId window, bool raised) override;
    void setInputRegion(WId window, const QList<QRect>& region) override;
    void setShownRegion(WId window, const std::optional<QList<QRect>>& region) override;
    bool hasCompositor() const override;
    void watchCompositor(std::function<void(bool running)> changed) override;
    std::optional<bool> staysBelow(WId window) const override;
    std::optional<QRect> frame(WId window) const override;

private:
    unsigned atom(const char* name) const;
    void sendState(WId window, bool add, unsigned first, unsigned second);
    void setShape(WId window, quint8 kind, const QList<QRect>& region);

    xcb_connection_t* connection_;
    int screen_;
    std::unique_ptr<X11CompositorWatch> compositorWatch_;
};
