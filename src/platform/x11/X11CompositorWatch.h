#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

struct xcb_connection_t;

// Tells when a compositing manager starts or stops on an X screen: XFixes reports each change of
// the owner of _NET_WM_CM_S<screen>, read from the application's own connection. Does nothing on
// a server without XFixes. Tells only changes.
class X11CompositorWatch final : public QAbstractNativeEventFilter {
public:
    X11CompositorWatch(xcb_connection_t* connection, int screen, std::function<void(bool running)> changed);
    ~X11CompositorWatch() override;
    X11CompositorWatch(const X11CompositorWatch&) = delete;
    X11CompositorWatch& operator=(const X11CompositorWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(bool)> changed_;
    unsigned selection_ = 0;
    bool running_ = false;
    // The event code of XFixes' selection notify; 0 while nothing is watched.
    int notifyEvent_ = 0;
};
