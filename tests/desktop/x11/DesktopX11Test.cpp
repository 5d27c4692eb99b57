#include "DesktopFixture.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QProcess>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using Kind = Hit::Kind;

template <typename T>
struct Freed {
    T* reply;
    explicit Freed(T* r) : reply(r) {}
    ~Freed() { std::free(reply); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    T* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Asks the X server directly what the window manager made of the panel.
class X11 {
public:
    X11() : connection_(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection()) {}

    xcb_atom_t atom(const char* name) const
    {
        Freed reply(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, strlen(name), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<quint32> property(WId window, const char* name, xcb_atom_t type) const
    {
        Freed reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, xcb_window_t(window), atom(name), type, 0, 64), nullptr));
        QList<quint32> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.reply));
            values = QList<quint32>(data, data + xcb_get_property_value_length(reply.reply) / 4);
        }
        return values;
    }

    // The place of the window's frame among the root window's children, bottom first; -1 while
    // it is not managed.
    int stackIndex(WId window) const
    {
        xcb_window_t frame = xcb_window_t(window);
        xcb_window_t root = XCB_NONE;
        for (;;) {
            Freed tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr));
            if (!tree)
                return -1;
            root = tree->root;
            if (tree->parent == root)
                break;
            frame = tree->parent;
        }
        Freed tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr));
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
            if (children[i] == frame)
                return i;
        }
        return -1;
    }

    // The window manager has taken the window in: framed, in the normal state.
    bool managed(WId window) const
    {
        const QList<quint32> state = property(window, "WM_STATE", atom("WM_STATE"));
        Freed tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, xcb_window_t(window)), nullptr));
        const bool framed = tree && tree->parent != tree->root;
        return framed && !state.isEmpty() && state.first() == normalState && stackIndex(window) >= 0;
    }

    // Where the window's top-left corner really is on the screen.
    QPoint rootPosition(WId window) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        Freed reply(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, xcb_window_t(window), root, 0, 0), nullptr));
        return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    }

    // Tells the window that it stands at a place, as a window manager's notice does, from another
    // client of the X server, while the window stays where it is.
    static void claimPlace(WId window, QPoint at, QSize size)
    {
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = xcb_window_t(window);
        notice.window = xcb_window_t(window);
        notice.x = qint16(at.x());
        notice.y = qint16(at.y());
        notice.width = quint16(size.width());
        notice.height = quint16(size.height());
        // With no mask the notice goes to the window's creator alone, not to the window manager.
        xcb_send_event(other, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notice));
        // Sent once the server has answered a later request.
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        xcb_disconnect(other);
    }

    QList<QRect> inputShape(WId window) const { return shape(window, XCB_SHAPE_SK_INPUT); }

    QList<QRect> shape(WId window, xcb_shape_kind_t kind) const
    {
        Freed reply(xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, xcb_window_t(window), kind), nullptr));
        QList<QRect> rects;
        if (!reply)
            return rects;
        const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.reply); ++i)
            rects.append(QRect(r[i].x, r[i].y, r[i].width, r[i].height));
        return rects;
    }

private:
    static constexpr quint32 normalState = 1;
    xcb_connection_t* connection_;
};

// A compositing manager as the panel meets one: another client that owns _NET_WM_CM_S0 through a
// window of its own, until it disconnects.
class CompositorStandIn {
public:
    CompositorStandIn() : connection_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        Freed atom(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, strlen(name), name), nullptr));
        xcb_set_selection_owner(connection_, window, atom->atom, XCB_CURRENT_TIME);
        // Owned once this returns.
        Freed sync(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~CompositorStandIn() { xcb_disconnect(connection_); }
    CompositorStandIn(const CompositorStandIn&) = delete;
    CompositorStandIn& operator=(const CompositorStandIn&) = delete;

private:
    xcb_connection_t* connection_;
};

// Runs xdotool with these arguments to its end, the event loop turning meanwhile.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ended = DesktopFixture::eventually([&] { return process.state() == QProcess::NotRunning; }, 20000);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The places a window is told it moved to.
class Moves final : public QObject {
public:
    explicit Moves(QWindow& window) { window.installEventFilter(this); }
    QList<QPoint> places;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            places.append(static_cast<QMoveEvent*>(event)->pos());
        return false;
    }
};

// A window that counts the presses it gets.
class Beneath final : public QWidget {
public:
    explicit Beneath(Qt::WindowFlags flags = {}) : QWidget(nullptr, flags) {}
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class DesktopX11Test : public DesktopFixture {
protected:
    DesktopX11Test()
        : DesktopFixture(true)
    {
    }
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under scripts/test-session --x11";
        ASSERT_TRUE(eventually([&] { return x11.managed(panel().winId()); }, 15000)) << "the panel is managed";
    }

    // A design point as a screen point.
    QPoint onScreen(QPointF design) const { return panel().geometry().topLeft() + panelPoint(design).toPoint(); }
    bool clickAt(QPoint at)
    {
        return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    QList<QRect> cabinetPixels(double x, double w) const
    {
        return {QRectF(x * s(), 84 + 14 * s(), w * s(), 614 * s()).toAlignedRect()};
    }

    X11 x11;
};

TEST_F(DesktopX11Test, ThePanelAsksToStayOnTheDesktopBeforeItIsMapped)
{
    QWindow unmapped;
    unmapped.create();
    DesktopWindowing::forPlatform()->prepare(unmapped.winId());

    const QList<quint32> state = x11.property(unmapped.winId(), "_NET_WM_STATE", XCB_ATOM_ATOM);
    for (const char* name : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(x11.atom(name))) << name;
    EXPECT_EQ(x11.property(unmapped.winId(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<quint32>{0xFFFFFFFF});
}

TEST_F(DesktopX11Test, TheWindowManagerKeepsThePanelOnTheDesktop)
{
    // This window manager keeps stickiness as the desktop "all" and leaves it out of the state.
    const auto state = [&] { return x11.property(panel().winId(), "_NET_WM_STATE", XCB_ATOM_ATOM); };
    EXPECT_TRUE(eventually([&] {
        const QList<quint32> now = state();
        return now.contains(x11.atom("_NET_WM_STATE_BELOW")) && now.contains(x11.atom("_NET_WM_STATE_SKIP_TASKBAR")) &&
               now.contains(x11.atom("_NET_WM_STATE_SKIP_PAGER"));
    }));
    EXPECT_FALSE(state().contains(x11.atom("_NET_WM_STATE_ABOVE")));
    EXPECT_EQ(x11.property(panel().winId(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<quint32>{0xFFFFFFFF});
}

TEST_F(DesktopX11Test, ThePanelIsAtTheDesktopLevelAsTheWindowManagerHoldsItExceptWhileRaised)
{
    EXPECT_TRUE(eventually([&] { return controller->atDesktopLevel() == true; }));
    controller->raise();
    EXPECT_TRUE(eventually([&] { return controller->atDesktopLevel() == false; })) << "raised above ordinary windows";
    clock->advance(12);
    EXPECT_TRUE(eventually([&] { return controller->atDesktopLevel() == true; })) << "lowered after 12 s";
}

TEST_F(DesktopX11Test, ANormalWindowStaysAboveItUntilARaiseForTwelveSeconds)
{
    QWidget normal;
    normal.setGeometry(panel().geometry().adjusted(40, 40, 40, 40));
    normal.show();
    ASSERT_TRUE(eventually([&] { return x11.managed(normal.winId()); }));
    const auto normalAbove = [&] {
        const int n = x11.stackIndex(normal.winId());
        return n >= 0 && n > x11.stackIndex(panel().winId());
    };
    ASSERT_TRUE(eventually(normalAbove)) << "a window opened over the panel stays above it";
    panel().raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventually(normalAbove)) << "an ordinary raise does not lift it out of its layer";

    controller->raise();
    EXPECT_TRUE(eventually([&] { return !normalAbove(); })) << "the raise puts it above";
    clock->advance(11.9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(normalAbove());
    clock->advance(0.1);
    EXPECT_TRUE(eventually(normalAbove)) << "lowered after 12 s";
    EXPECT_TRUE(eventually([&] {
        const QList<quint32> state = x11.property(panel().winId(), "_NET_WM_STATE", XCB_ATOM_ATOM);
        return state.contains(x11.atom("_NET_WM_STATE_BELOW")) && !state.contains(x11.atom("_NET_WM_STATE_ABOVE"));
    }));
}

TEST_F(DesktopX11Test, ThePointerRegionIsTheCabinetForTheDoorsAndTheBubbleBand)
{
    const WId window = panel().winId();
    EXPECT_EQ(x11.inputShape(window), cabinetPixels(118, 324)) << "closed";

    model->doors().setState(DoorState::open);
    EXPECT_TRUE(eventually([&] { return x11.inputShape(window) == cabinetPixels(14, 532); })) << "open";

    model->bubbles().setPrompt(Bubble::make("Set up the locker?", {{"yes", "Yes", true}}));
    const QRect band = QRectF(0, 0, 560 * s(), 84 + 12 * s()).toAlignedRect();
    EXPECT_TRUE(eventually([&] {
        const QList<QRect> shape = x11.inputShape(window);
        return shape.size() == 2 && shape.contains(band) && shape.contains(cabinetPixels(14, 532).first());
    })) << "with a bubble that has buttons";

    model->bubbles().setPrompt(std::nullopt);
    prefs.setSize(CabinetSize::large);
    EXPECT_TRUE(eventually([&] { return x11.inputShape(window) == cabinetPixels(14, 532); })) << "large";
}

TEST_F(DesktopX11Test, AClickOutsideTheCabinetReachesTheWindowBeneath)
{
    // A window below the panel: shown first, in the same layer.
    controller.reset();
    Beneath beneath(Qt::WindowStaysOnBottomHint);
    beneath.setGeometry(0, 0, 1920, 1080);
    beneath.show();
    ASSERT_TRUE(eventually([&] { return x11.managed(beneath.winId()); }));
    makeController();
    ASSERT_TRUE(eventually([&] { return x11.managed(panel().winId()); }));
    ASSERT_GT(x11.stackIndex(panel().winId()), x11.stackIndex(beneath.winId()));

    ASSERT_TRUE(clickAt(onScreen(pointOf(Hit::of(Kind::door)))));
    EXPECT_TRUE(eventually([&] { return model->doors().isOpen(); })) << "the cabinet takes its own clicks";
    EXPECT_EQ(beneath.presses, 0);

    // The bubble band without a bubble, inside the panel.
    ASSERT_TRUE(clickAt(onScreen({280, -40})));
    EXPECT_TRUE(eventually([&] { return beneath.presses == 1; })) << "the click passes through";
    EXPECT_TRUE(model->doors().isOpen());
}

TEST_F(DesktopX11Test, TheCompositorIsWhoeverOwnsItsSelection)
{
    const auto windowing = DesktopWindowing::forPlatform();
    QList<bool> told;
    windowing->watchCompositor([&told](bool running) { told.append(running); });
    EXPECT_FALSE(windowing->hasCompositor()) << "a bare window manager blends nothing";
    {
        const CompositorStandIn compositor;
        EXPECT_TRUE(windowing->hasCompositor());
        EXPECT_TRUE(eventually([&] { return told == QList<bool>{true}; }, 20000)) << "a compositor starts";
    }
    EXPECT_TRUE(eventually([&] { return told == QList<bool>{true, false}; }, 20000)) << "it disconnected: it stopped";
    EXPECT_FALSE(windowing->hasCompositor());
}

TEST_F(DesktopX11Test, WithoutACompositorThePanelIsCutToWhatItDraws)
{
    ASSERT_TRUE(eventually([&] { return x11.managed(panel().winId()); }));
    const auto rects = [&] { return x11.shape(panel().winId(), XCB_SHAPE_SK_BOUNDING); };
    const QRect whole(QPoint(0, 0), panel().size() * panel().devicePixelRatio());
    ASSERT_TRUE(eventually([&] { return rects() != QList<QRect>{whole}; })) << "the empty band is cut away";
    const QPoint onTheCabinet = panelPoint({280, 300}).toPoint();
    const QPoint aboveIt = panelPoint({280, -60}).toPoint();
    const auto covers = [&](QPoint at) {
        const QList<QRect> shown = rects();
        return std::any_of(shown.begin(), shown.end(), [&](const QRect& rect) { return rect.contains(at); });
    };
    EXPECT_TRUE(covers(onTheCabinet));
    EXPECT_FALSE(covers(aboveIt));

    const CompositorStandIn compositor;
    EXPECT_TRUE(eventually([&] { return rects() == QList<QRect>{whole}; })) << "a compositor blends the whole window";
}

TEST_F(DesktopX11Test, ThePointerOverAWindowCoveringTheCabinetIsNotOverIt)
{
    // A window over the left half of the closed cabinet.
    const QPoint left = onScreen({130, 300});
    const QPoint right = onScreen({420, 300});
    QWidget cover;
    cover.setGeometry(QRect(left - QPoint(20, 20), QSize(right.x() - left.x() - 40, 40)));
    cover.show();
    ASSERT_TRUE(eventually([&] { return x11.managed(cover.winId()); }));
    ASSERT_TRUE(eventually([&] { return cover.windowHandle()->geometry().contains(left); }));

    ASSERT_TRUE(xdotool({"mousemove", QString::number(right.x()), QString::number(right.y())}));
    EXPECT_TRUE(eventually([&] { return model->pointer().isOver(); })) << "on the uncovered cabinet";
    ASSERT_TRUE(xdotool({"mousemove", QString::number(left.x()), QString::number(left.y())}));
    EXPECT_TRUE(eventually([&] { return !model->pointer().isOver(); })) << "on the window over it";
}

// Drops are placed by Qt's record of where the panel stands, and a window manager framing the
// panel can leave that record elsewhere than the X server holds the window (here a notice sent to
// the panel while it stays put): the record goes back to the X server's place, and nothing moves.
TEST_F(DesktopX11Test, QtsRecordOfThePanelsPlaceGoesBackToWhereTheXServerHoldsIt)
{
    QWindow& window = *panel().windowHandle();
    ASSERT_TRUE(eventually([&] { return window.position() == x11.rootPosition(panel().winId()); }));
    const QPoint place = window.position();
    // Again and again, each notice of another place: the window manager's own last notices may
    // still come as the panel is taken in.
    for (int claim = 0; claim < 3; ++claim) {
        SCOPED_TRACE(claim);
        const QPoint claimed = place + QPoint(-20 - 10 * claim, 30 + 10 * claim);
        const Moves moves(window);
        X11::claimPlace(panel().winId(), claimed, window.size() * window.devicePixelRatio());
        ASSERT_TRUE(eventually([&] { return moves.places.contains(claimed); })) << "the notice never reached the window";
        ASSERT_TRUE(eventually([&] { return window.position() == place; }))
            << "Qt holds the panel at " << window.position().x() << "," << window.position().y();
        // The window manager answers the place handed back with a notice of its own; Qt would take
        // it and a next notice, arriving together, as one.
        ASSERT_TRUE(eventually([&] { return moves.places.size() >= 2 && moves.places.constLast() == place; }))
            << "the window manager never answered";
    }
    EXPECT_EQ(x11.rootPosition(panel().winId()), place) << "the panel moved";
}

TEST_F(DesktopX11Test, AFileDraggedFromAnotherProcessLandsAsAPaper)
{
    const QString file = scratch.path(QStringLiteral("report.pdf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("dropped from afar");
    }
    QProcess source;
    source.start(QStringLiteral(TAVELIN_DRAG_SOURCE), {file, "1300", "100", "300", "300"});
    ASSERT_TRUE(eventually([&] { return source.canReadLine() || source.state() == QProcess::NotRunning; }));
    ASSERT_EQ(source.readLine().trimmed(), "ready");

    const QPoint target = onScreen(pointOf(Hit::of(Kind::door)));
    // Drops are placed by where Qt thinks the window is: where the X server has it.
    ASSERT_TRUE(eventually([&] { return panel().windowHandle()->position() == x11.rootPosition(panel().winId()); }));
    // Once the source is on screen: a press on it and moves about 0.15 s apart until its drag
    // begins, then more moves and the release over the cabinet.
    ASSERT_TRUE(xdotool({"search", "--sync", "--onlyvisible", "--name", "tavelin-drag-source", "mousemove", "1450",
                         "250", "sleep", "0.3", "mousedown", "1", "sleep", "0.15", "mousemove", "1420", "255", "sleep",
                         "0.15", "mousemove", "1400", "260"}));
    ASSERT_TRUE(eventually([&] { return source.canReadLine(); }));
    ASSERT_EQ(source.readLine().trimmed(), "dragging");
    QStringList moves;
    for (const QPoint step : {QPoint(1200, 300), QPoint(900, 400), QPoint(600, 500), target, target + QPoint(3, 0),
                              target + QPoint(6, 2), target + QPoint(8, 4)})
        moves << "mousemove" << QString::number(step.x()) << QString::number(step.y()) << "sleep" << "0.2";
    ASSERT_TRUE(xdotool(moves << "mouseup" << "1"));

    EXPECT_TRUE(eventually([&] { return QFile::exists(papers() + "/report.pdf"); }, 10000))
        << (model->bubbles().message() ? model->bubbles().message()->text.toStdString() : "no message");
    EXPECT_TRUE(eventually([&] { return source.canReadLine(); }));
    EXPECT_EQ(source.readLine().trimmed(), "move");
    source.terminate();
    source.waitForFinished();
    EXPECT_FALSE(QFile::exists(file)) << "moved, as the source allowed";
}

} // namespace
