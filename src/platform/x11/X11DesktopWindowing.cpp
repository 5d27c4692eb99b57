/*
 * Carries out the desktop window's placement, shape and compositor queries as raw xcb requests on
 * a borrowed connection, or does nothing where Qt offers no X11 connection. forPlatform makes that
 * choice. prepare writes the window's properties directly and is meant for the time before
 * mapping; later changes of layer go through setRaised as messages to the root window. Requests
 * are queued by xcb, so the methods that only send end with a flush, while those that read a reply
 * wait for the server.
 */
#include "platform/x11/X11DesktopWindowing.h"

#include "platform/x11/X11CompositorWatch.h"
#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;
// _NET_WM_STATE client message actions.
constexpr quint32 stateRemove = 0;
constexpr quint32 stateAdd = 1;
// The message comes from an application (not a pager).
constexpr quint32 sourceApplication = 1;

// Stands in where there is no X11 connection. It reports a compositor as present and never calls
// the watcher, so callers see a steady state.
class InertWindowing final : public DesktopWindowing {
public:
    void prepare(WId) override {}
    void setRaised(WId, bool) override {}
    void setInputRegion(WId, const QList<QRect>&) override {}
    void setShownRegion(WId, const std::optional<QList<QRect>>&) override {}
    bool hasCompositor() const override { return true; }
    void watchCompositor(std::function<void(bool)>) override {}
    // Without a window system nobody can say where it stands.
    std::optional<bool> staysBelow(WId) const override { return std::nullopt; }
};

} // namespace

std::unique_ptr<DesktopWindowing> DesktopWindowing::forPlatform()
{
    // qGuiApp is null before the application object exists, and the interface is null on other Qt
    // platforms; both lead to the inert version.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (x11->connection())
            return std::make_unique<X11DesktopWindowing>(x11->connection(), 0);
    }
    return std::make_unique<InertWindowing>();
}

X11DesktopWindowing::X11DesktopWindowing(xcb_connection_t* connection, int screen)
    : connection_(connection), screen_(screen)
{
}

// Defined here because the header only forward-declares X11CompositorWatch, and the unique_ptr
// needs the whole type to delete it.
X11DesktopWindowing::~X11DesktopWindowing() = default;

// Looks the name up on the server, creating the atom if needed. Each call waits for a round trip;
// a failed one gives XCB_ATOM_NONE.
unsigned X11DesktopWindowing::atom(const char* name) const
{
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<quint16>(qstrlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : unsigned(XCB_ATOM_NONE);
}

void X11DesktopWindowing::prepare(WId window)
{
    const auto id = static_cast<xcb_window_t>(window);
    const std::vector<xcb_atom_t> states{atom("_NET_WM_STATE_BELOW"), atom("_NET_WM_STATE_STICKY"),
                                         atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    // Replaces the whole list of states, so any set earlier are lost. A window manager reads this
    // property when the window is mapped; after that it expects client messages instead, as
    // sendState sends them.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<quint32>(states.size()), states.data());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(connection_);
}

// Asks the window manager to add or remove up to two states; second is 0 when there is only one.
// It does not flush, so a caller can queue several messages and send them together.
void X11DesktopWindowing::sendState(WId window, bool add, unsigned first, unsigned second)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom("_NET_WM_STATE");
    event.data.data32[0] = add ? stateAdd : stateRemove;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = sourceApplication;
    // EWMH wants the message sent to the root window with both substructure masks, which is how it
    // reaches the window manager although it names another window.
    xcb_send_event(connection_, 0, root->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void X11DesktopWindowing::setRaised(WId window, bool raised)
{
    const unsigned below = atom("_NET_WM_STATE_BELOW");
    const unsigned above = atom("_NET_WM_STATE_ABOVE");
    // Off first, then on, so the window is never both.
    sendState(window, false, raised ? below : above, 0);
    // With raised true the pair is remove BELOW, add ABOVE; with false it is remove ABOVE, add
    // BELOW.
    sendState(window, true, raised ? above : below, 0);
    xcb_flush(connection_);
}

// Replaces the window's region of the given kind with the union of the rectangles. An empty list
// is a real, empty region: as input region the window gets no pointer events, as bounding region
// nothing of it shows. Positions are relative to the window and travel in 16-bit fields.
void X11DesktopWindowing::setShape(WId window, quint8 kind, const QList<QRect>& region)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(region.size());
    for (const QRect& r : region)
        rects.push_back({static_cast<qint16>(r.x()), static_cast<qint16>(r.y()), static_cast<quint16>(r.width()),
                         static_cast<quint16>(r.height())});
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window), 0, 0, static_cast<quint32>(rects.size()), rects.data());
    xcb_flush(connection_);
}

void X11DesktopWindowing::setInputRegion(WId window, const QList<QRect>& region)
{
    setShape(window, XCB_SHAPE_SK_INPUT, region);
}

void X11DesktopWindowing::setShownRegion(WId window, const std::optional<QList<QRect>>& region)
{
    // No value and an empty list differ: the first restores the full window below, the second
    // hides all of it.
    if (region) {
        setShape(window, XCB_SHAPE_SK_BOUNDING, *region);
        return;
    }
    // No mask: the window's own rectangle again.
    xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, static_cast<xcb_window_t>(window), 0, 0,
                   XCB_NONE);
    xcb_flush(connection_);
}

void X11DesktopWindowing::watchCompositor(std::function<void(bool)> changed)
{
    // Replaces an earlier watch, whose destructor takes its filter out. The callback hears only
    // later changes, so the state at the start has to come from hasCompositor.
    compositorWatch_ = std::make_unique<X11CompositorWatch>(connection_, screen_, std::move(changed));
}

bool X11DesktopWindowing::hasCompositor() const
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen_);
    const auto cookie = xcb_get_selection_owner(connection_, atom(name.constData()));
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(connection_, cookie, nullptr));
    return reply && reply->owner != XCB_NONE;
}

std::optional<bool> X11DesktopWindowing::staysBelow(WId window) const
{
    // Enough for every state a window manager sets.
    constexpr quint32 maxAtoms = 64;
    // The length counts 32-bit units, so up to 64 atoms, or 256 bytes, are read.
    const auto cookie = xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window), atom("_NET_WM_STATE"),
                                         XCB_ATOM_ATOM, 0, maxAtoms);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
    // A window without the property answers with type none and format 0, and so counts as not
    // below, like a failed request.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes: 8 bytes make 2 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    const std::vector<xcb_atom_t> state(atoms, atoms + count);
    const auto has = [&state](unsigned wanted) { return std::find(state.begin(), state.end(), wanted) != state.end(); };
    // Both states at once count as not below.
    return has(atom("_NET_WM_STATE_BELOW")) && !has(atom("_NET_WM_STATE_ABOVE"));
}

std::optional<QRect> X11DesktopWindowing::frame(WId window) const
{
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const auto geometryCookie = xcb_get_geometry(connection_, id);
    // Translates the window's own origin to root coordinates, since the geometry reply gives a
    // position relative to the parent, which may be a window manager's frame. Both requests go out
    // before either reply is awaited, which saves a round trip.
    const auto placeCookie = xcb_translate_coordinates(connection_, id, root, 0, 0);
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection_, placeCookie, nullptr));
    if (!geometry || !place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}
