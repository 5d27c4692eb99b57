/*
 * Opens its own Xlib connection and keeps it only if the screensaver extension is there, so a
 * non-null display_ means that idleSeconds can ask. Each call queries the server afresh and gives
 * no value when the query fails.
 */
#include "platform/x11/X11IdleSource.h"

// Xlib last: its macros (None, Bool, Status) must not reach other headers.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

struct FreeInfo {
    void operator()(XScreenSaverInfo* info) const { XFree(info); }
};

} // namespace

void X11IdleSource::CloseDisplay::operator()(_XDisplay* display) const
{
    XCloseDisplay(display);
}

X11IdleSource::X11IdleSource(const QByteArray& displayName)
    : display_(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()))
{
    int eventBase = 0;
    int errorBase = 0;
    // Resetting closes the connection through CloseDisplay, and isOpen then answers false.
    if (display_ && !XScreenSaverQueryExtension(display_.get(), &eventBase, &errorBase))
        display_.reset();
}

X11IdleSource::~X11IdleSource() = default;

std::optional<double> X11IdleSource::idleSeconds()
{
    if (!display_)
        return std::nullopt;
    const std::unique_ptr<XScreenSaverInfo, FreeInfo> info(XScreenSaverAllocInfo());
    if (!info || !XScreenSaverQueryInfo(display_.get(), DefaultRootWindow(display_.get()), info.get()))
        return std::nullopt;
    // The server counts in milliseconds: 2500 becomes 2.5.
    return double(info->idle) / 1000.0;
}
