#pragma once

#include "platform/session/IdleSource.h"

#include <QByteArray>

#include <memory>

struct _XDisplay;

// The idle time from the X server's screensaver extension (XScreenSaverQueryInfo) over a
// connection of its own. On a Wayland session it sees only input to X clients, so it comes
// last among the sources.
class X11IdleSource final : public IdleSource {
public:
    // An empty name means $DISPLAY. A display that cannot be opened, or has no screensaver
    // extension, leaves the source closed: it then always answers none.
    explicit X11IdleSource(const QByteArray& displayName = {});
    ~X11IdleSource() override;

    bool isOpen() const { return display_ != nullptr; }
    std::optional<double> idleSeconds() override;

private:
    struct CloseDisplay {
        void operator()(_XDisplay* display) const;
    };
    std::unique_ptr<_XDisplay, CloseDisplay> display_;
};
