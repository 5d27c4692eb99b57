#pragma once

#include <QList>
#include <QRect>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

// What the window system does for a window that stands on the desktop under every other window:
// its stacking, its place on every workspace and where it takes the pointer. The X11 adapter is
// the real one; elsewhere (offscreen rendering) nothing happens.
class DesktopWindowing {
public:
    virtual ~DesktopWindowing() = default;

    // Before the window is first shown: below other windows, on every workspace, out of task bars
    // and pagers.
    virtual void prepare(WId window) = 0;
    // Above every ordinary window, or back below them.
    virtual void setRaised(WId window, bool raised) = 0;
    // Only these rectangles (device pixels from the window's top-left corner) take the pointer;
    // elsewhere presses and moves reach what lies beneath.
    virtual void setInputRegion(WId window, const QList<QRect>& region) = 0;
    // The window shows only these rectangles (device pixels from its top-left corner), what lies
    // beneath showing everywhere else; none shows all of it again. Where nothing blends translucent
    // windows this is how the desktop shows around what the window draws.
    virtual void setShownRegion(WId window, const std::optional<QList<QRect>>& region) = 0;
    // A compositing manager runs, so translucent windows blend with what lies beneath.
    virtual bool hasCompositor() const = 0;
    // Calls `changed` with whether one runs each time a compositing manager starts or stops.
    virtual void watchCompositor(std::function<void(bool running)> changed) = 0;
    // Whether the window system holds the window in the layer below ordinary windows (and not
    // above them), as it stands now; none where the window system cannot tell.
    virtual std::optional<bool> staysBelow(WId window) const = 0;
    // The window's frame on the screen (device pixels) as the window system holds it now; none
    // where the window system cannot tell.
    virtual std::optional<QRect> frame(WId) const { return std::nullopt; }

    // The X11 adapter when the application runs on xcb, else one that does nothing.
    static std::unique_ptr<DesktopWindowing> forPlatform();
};
