#include "SeamFixture.h"
#include "ScreenPicture.h"

#include "cabinet/model/Hit.h"
#include "platform/x11/DesktopWindowing.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <map>
#include <optional>

namespace {

using namespace seam;

constexpr QRgb rootColour = 0xff2e6f8e;
// Antialiased edges and scaled text may round a little differently on screen than in the file.
constexpr int tolerance = 10;
// Pixels of the cabinet whose edges round differently: at most one in this many.
constexpr int allowedMisfitsPer = 400;

bool near(QRgb a, QRgb b, int by)
{
    return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by && std::abs(qBlue(a) - qBlue(b)) <= by;
}

// The drawing's premultiplied pixel laid over the root colour.
QRgb blended(QRgb drawn)
{
    const int rest = 255 - qAlpha(drawn);
    const auto over = [rest](int top, int below) { return std::min(255, top + (below * rest + 127) / 255); };
    return qRgb(over(qRed(drawn), qRed(rootColour)), over(qGreen(drawn), qGreen(rootColour)),
                over(qBlue(drawn), qBlue(rootColour)));
}

// How the panel reaches the screen: blended with what lies beneath by a compositing manager, or
// cut to what is drawn, its partly transparent edges either dropped or shown solid.
enum class Way { blended, cut };

// Whether the screen shows one pixel of the drawing as it should.
bool fits(QRgb shown, QRgb drawn, Way way)
{
    const int alpha = qAlpha(drawn);
    if (alpha == 0)
        return (shown & RGB_MASK) == (rootColour & RGB_MASK);
    if (alpha == 255 || way == Way::blended)
        return near(shown, blended(drawn), tolerance);
    return (shown & RGB_MASK) == (rootColour & RGB_MASK) || near(shown, qUnpremultiply(drawn), tolerance);
}

struct Comparison {
    int misfits = 0;
    // Pixels the drawing leaves empty that do not show the desktop.
    int covered = 0;
    int compared = 0;
    QImage marked;
};

// The panel's area of the screen against the render tool's picture of the same state.
Comparison compare(const QImage& screen, const QRect& panel, const QImage& drawn, Way way)
{
    Comparison result{.marked = screen.copy(panel)};
    const QImage picture = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < std::min(panel.height(), picture.height()); ++y) {
        for (int x = 0; x < std::min(panel.width(), picture.width()); ++x) {
            const QPoint at = panel.topLeft() + QPoint(x, y);
            if (!screen.rect().contains(at))
                continue;
            ++result.compared;
            const QRgb drawnPixel = picture.pixel(x, y);
            if (fits(screen.pixel(at), drawnPixel, way))
                continue;
            ++result.misfits;
            if (qAlpha(drawnPixel) == 0)
                ++result.covered;
            result.marked.setPixel(x, y, 0xffff00ff);
        }
    }
    return result;
}

// The render tool's pictures at a number of pixels per point, made once per run.
QImage rendered(const QString& name, int pixelScale)
{
    static QTemporaryDir folder;
    static std::map<int, bool> made;
    const QString into = folder.filePath(QString::number(pixelScale));
    if (!made[pixelScale]) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVELIN_SHOT_SCALE"), QString::number(pixelScale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        environment.insert(QStringLiteral("TAVELIN_ROOT"), folder.filePath(QStringLiteral("root")));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(TAVELIN_EXECUTABLE), {QStringLiteral("--cabinet-shots"), into});
        made[pixelScale] = tool.waitForFinished(300'000) && tool.exitCode() == 0;
    }
    return QImage(into + u'/' + name + QStringLiteral(".png"));
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Paints the root window in one colour the way desktop setters do: a pixmap, named in the root's
// properties so that a compositing manager draws it too. The pixmap lives as long as the test.
bool paintRoot(QRgb colour)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const quint32 pixel = colour & RGB_MASK;
    xcb_create_gc(connection, gc, pixmap, XCB_GC_FOREGROUND, &pixel);
    const xcb_rectangle_t all{0, 0, 1, 1};
    xcb_poly_fill_rectangle(connection, pixmap, gc, 1, &all);
    xcb_free_gc(connection, gc);
    xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
    for (const char* name : {"_XROOTPMAP_ID", "_XSETROOT_ID"})
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, atom(connection, name), XCB_ATOM_PIXMAP, 32, 1,
                            &pixmap);
    xcb_flush(connection);
    return true;
}

class LookSeamTest : public SeamFixture {
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        ASSERT_TRUE(paintRoot(rootColour));
    }

    // A compositing manager blends the windows: the one the test session started, or the test's own.
    static Way wayNow() { return DesktopWindowing::forPlatform()->hasCompositor() ? Way::blended : Way::cut; }

    // Waits until the panel shows the render tool's picture and the desktop around it, and keeps
    // what the screen shows then; the last comparison when it never does.
    Comparison looksLike(const QString& plate, int pixelScale, Way way, const QString& kept)
    {
        const QImage drawn = rendered(plate, pixelScale);
        EXPECT_FALSE(drawn.isNull()) << "the render tool draws " << plate.toStdString();
        Comparison last;
        if (drawn.isNull())
            return last;
        QImage screen;
        const auto good = [&] {
            return last.compared > 0 && last.covered == 0 && last.misfits * allowedMisfitsPer <= last.compared;
        };
        eventually([&] {
            screen = screen::picture().value_or(QImage());
            if (screen.isNull())
                return false;
            last = compare(screen, panel, drawn, way);
            return good();
        });
        screen::keep(screen.copy(panel), kept);
        if (!good())
            screen::keep(last.marked, kept + QStringLiteral("-misfits"));
        return last;
    }

    void expectLooksLike(const QString& plate, int pixelScale, Way way, const QString& kept)
    {
        const Comparison seen = looksLike(plate, pixelScale, way, kept);
        EXPECT_GT(seen.compared, 0) << "the panel is on the screen";
        EXPECT_EQ(seen.covered, 0) << "pixels around the cabinet do not show the desktop (" << kept.toStdString() << ")";
        EXPECT_LE(seen.misfits * allowedMisfitsPer, seen.compared)
            << seen.misfits << " of " << seen.compared << " pixels differ from " << plate.toStdString();
    }

    QString named(const QString& what) const
    {
        // Each compositing manager's run keeps pictures of its own.
        QString compositor = qEnvironmentVariable("TAVELIN_TEST_COMPOSITOR");
        if (compositor.isEmpty())
            compositor = QStringLiteral("compositor");
        return QStringLiteral("look-%1-%2").arg(wayNow() == Way::cut ? QStringLiteral("no-compositor") : compositor, what);
    }

    void openDoors()
    {
        ASSERT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false)));
        ASSERT_TRUE(pointTo(away()));
    }
};

TEST_F(LookSeamTest, TheClosedAndTheOpenCabinetShowAsDrawnWithTheDesktopAroundThem)
{
    launch();
    ASSERT_TRUE(pointTo(away()));
    expectLooksLike(QStringLiteral("plate-empty-closed"), 1, wayNow(), named(QStringLiteral("closed")));
    openDoors();
    expectLooksLike(QStringLiteral("plate-empty-open"), 1, wayNow(), named(QStringLiteral("open")));
}

TEST_F(LookSeamTest, ABubbleShowsAsDrawnWithTheDesktopAroundIt)
{
    Prefs(Paths::defaults(root())).setFirstDropDone(false);
    launch();
    ASSERT_TRUE(pointTo(away()));
    expectLooksLike(QStringLiteral("plate-empty-prompt"), 1, wayNow(), named(QStringLiteral("bubble")));
}

TEST_F(LookSeamTest, AtTwiceTheScaleTheCabinetIsTwiceAsLargeAndLooksTheSame)
{
    QProcessEnvironment doubled = environment();
    doubled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    launch(doubled);
    const QImage once = rendered(QStringLiteral("plate-empty-closed"), 1);
    ASSERT_FALSE(once.isNull());
    EXPECT_EQ(panel.size(), once.size() * 2) << "the panel is twice the size";
    ASSERT_TRUE(pointTo(away()));
    expectLooksLike(QStringLiteral("plate-empty-closed"), 2, wayNow(), named(QStringLiteral("closed-scale-2")));
}

TEST_F(LookSeamTest, TheLookFollowsACompositingManagerThatStartsAndStops)
{
    if (wayNow() == Way::blended)
        GTEST_SKIP() << "the test session's compositing manager runs for the whole session";
    launch();
    ASSERT_TRUE(pointTo(away()));
    expectLooksLike(QStringLiteral("plate-empty-closed"), 1, Way::cut, QStringLiteral("look-before-compositor"));

    Child compositor;
    compositor.process().start(QStringLiteral("xcompmgr"), QStringList{});
    ASSERT_TRUE(compositor.process().waitForStarted());
    ASSERT_TRUE(eventually([] { return wayNow() == Way::blended; })) << "the compositing manager takes its selection";
    expectLooksLike(QStringLiteral("plate-empty-closed"), 1, Way::blended, QStringLiteral("look-compositor-started"));

    compositor.stop();
    ASSERT_TRUE(eventually([] { return wayNow() == Way::cut; })) << "the compositing manager lets its selection go";
    expectLooksLike(QStringLiteral("plate-empty-closed"), 1, Way::cut, QStringLiteral("look-compositor-stopped"));
}

} // namespace
