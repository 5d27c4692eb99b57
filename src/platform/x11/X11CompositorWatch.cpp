/*
 * Turns XFixes selection events into a callback about the compositor. The constructor subscribes
 * to the selection, reads its present owner and installs the object as a native event filter; from
 * then on nativeEventFilter compares each report with running_ and passes on only a difference.
 * notifyEvent_ is set just before the filter is installed, so the destructor can tell from it
 * whether there is a filter to remove.
 */
#include "platform/x11/X11CompositorWatch.h"

#include "platform/x11/XcbReply.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// XFixes refuses every request until the client has said which version it speaks.
constexpr quint32 xfixesMajor = 5;

// The top bit of an event's type marks one sent by another client.
constexpr quint8 sentByClient = 0x80;

} // namespace

X11CompositorWatch::X11CompositorWatch(xcb_connection_t* connection, int screen, std::function<void(bool)> changed)
    : changed_(std::move(changed))
{
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    const XcbReply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, xfixesMajor, 0), nullptr));
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Creates the atom if it does not exist yet, so a compositor that has never run on this server
    // can still be watched.
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<quint16>(name.size()), name.constData()), nullptr));
    if (!version || !atom)
        return;
    selection_ = atom->atom;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    // Subscribes before asking for the owner: a change between the two still arrives as an event,
    // and one already seen in the answer is dropped as no change.
    xcb_xfixes_select_selection_input(connection, roots.data->root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection_), nullptr));
    running_ = owner && owner->owner != XCB_NONE;
    // The server assigns extension event codes at run time, so the code is the extension's base
    // plus the offset.
    notifyEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositorWatch::~X11CompositorWatch()
{
    if (notifyEvent_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~sentByClient) != notifyEvent_)
        return false;
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    // One compositor may hand over to another, and the same change may be told more than once.
    const bool running = notify->owner != XCB_NONE;
    // A handover from one owner straight to another keeps running true and calls nothing. running_
    // is updated first, so the callback runs with the new state already stored.
    if (notify->selection == selection_ && running != running_) {
        running_ = running;
        changed_(running);
    }
    // Others may watch selections too.
    return false;
}
