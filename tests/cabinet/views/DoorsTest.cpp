#include "cabinet/views/door/ArchedMirror.h"
#include "cabinet/views/door/HangingKey.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "draw/KeyframePlayer.h"

#include "CabinetPixels.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

constexpr double doorScale = 2;
const QSizeF doorSize(147, 424);
const QPointF leftDoor(133, 125);
const QPointF rightDoor(280, 125);

// The front's paint and its diagonal sheen at a point of the door: white fading out by 0.42,
// then black growing to `dark` at the far corner (the stops interpolated premultiplied).
Rgba front(Finish finish, QPointF local, double light, double dark, double r = 1, double g = 1, double b = 1)
{
    const double t = along(local, doorSize, {0, 0}, {1, 1});
    const Rgba paint = times(rgb(color(finish).rgb() & 0xFFFFFF), r, g, b);
    if (t < 0.42)
        return over(times({255, 255, 255, light * (1 - t / 0.42)}, r, g, b), paint);
    return over({0, 0, 0, dark * (t - 0.42) / 0.58}, paint);
}

TEST(Doors, ClosedSageFaceByDayAndNight)
{
    const QPointF local(30.25, 60.25);
    const QPointF lower(80.25, 380.25);
    const QImage day = render({560, 650}, doorScale, [](Canvas& c) { Doors{0}.paint(c); });
    EXPECT_LE(distance(probe(day, leftDoor + local, doorScale), front(Finish::sage, local, 0.16, 0.06)), 2);
    EXPECT_LE(distance(probe(day, rightDoor + lower, doorScale), front(Finish::sage, lower, 0.10, 0.08)), 2);

    Doors nightDoors{0};
    nightDoors.night = true;
    const QImage night = render({560, 650}, doorScale, [&](Canvas& c) { nightDoors.paint(c); });
    EXPECT_LE(distance(probe(night, leftDoor + local, doorScale), front(Finish::sage, local, 0.16, 0.06, 0.75, 0.76, 0.80)), 2);
    EXPECT_LE(distance(probe(night, rightDoor + lower, doorScale), front(Finish::sage, lower, 0.10, 0.08, 0.75, 0.76, 0.80)), 2);

    // Each finish paints the fronts.
    for (Finish finish : allCases<Finish>()) {
        Doors doors{0};
        doors.finish = finish;
        const QImage image = render({560, 650}, doorScale, [&](Canvas& c) { doors.paint(c); });
        EXPECT_LE(distance(probe(image, leftDoor + local, doorScale), front(finish, local, 0.16, 0.06)), 2) << rawValue(finish).toStdString();
    }
}

TEST(Doors, EdgeLinesAndPullsOfTheFront)
{
    const QImage image = render({560, 650}, doorScale, [](Canvas& c) { Doors{0}.paint(c); });
    // The left door's leading edge: white 0.35 over the panel.
    const QPointF edge(0.25, 200.25);
    EXPECT_LE(distance(probe(image, leftDoor + edge, doorScale), over({255, 255, 255, 0.35}, front(Finish::sage, edge, 0.16, 0.06))), 3);
    // The pulls: brass gradient across 9 points, brass light at 0.45.
    const QPointF pull(124 + 0.45 * 9, 210);
    const Rgba brassLight = rgb(0xEAD39C);
    EXPECT_LE(distance(probe(image, leftDoor + pull, doorScale), brassLight), 8);
    EXPECT_LE(distance(probe(image, rightDoor + QPointF(14 + 0.45 * 9, 210), doorScale), brassLight), 8);
}

TEST(Doors, TheKeysBrassAndItsSwing)
{
    // The ring of the key: stroked 2.5 inside an 11 x 14 ellipse at (4, 0) of the key, which
    // hangs at (9, 276) of the right door.
    const QPointF ring = rightDoor + QPointF(9, 276) + QPointF(4 + 1.25, 7.25);
    const QImage still = render({560, 650}, doorScale, [](Canvas& c) { Doors{0}.paint(c); });
    EXPECT_LE(distance(probe(still, ring, doorScale), rgb(0xC9A45C)), 2);
    // The tassel's first light thread.
    EXPECT_LE(distance(probe(still, rightDoor + QPointF(9, 276) + QPointF(8.75, 36), doorScale), rgb(0xB4604A)), 3);

    // Swung 9 degrees about (10, 3) of the key, the ring's left side moves away.
    Doors swung{0};
    swung.keyAngle = 9;
    const QImage turned = render({560, 650}, doorScale, [&](Canvas& c) { swung.paint(c); });
    EXPECT_GT(distance(probe(turned, ring + QPointF(0, 8), doorScale), rgb(0xC9A45C)), 20);

    // Without the key the keyhole stays, and the door shows where the tassel hung.
    const QPointF tassel = QPointF(9, 276) + QPointF(8.75, 36);
    const QImage keyed = render({147, 424}, doorScale, [](Canvas& c) { RightDoorFront{Finish::sage, 0, true}.paint(c); });
    const QImage keyless = render({147, 424}, doorScale, [](Canvas& c) { RightDoorFront{Finish::sage, 0, false}.paint(c); });
    EXPECT_LE(distance(probe(keyed, tassel, doorScale), rgb(0xB4604A)), 3);
    EXPECT_LE(distance(probe(keyless, tassel, doorScale), front(Finish::sage, tassel, 0.10, 0.08)), 2);
    EXPECT_LE(distance(probe(keyless, QPointF(11 + 7.5, 270 + 9), doorScale), rgb(0x2A2622)), 2);
}

TEST(Doors, KeySwingKeyframes)
{
    KeyframePlayer key(HangingKey::swing());
    EXPECT_EQ(key.value(0), 0);
    key.trigger(2);
    const struct {
        double at;
        double degrees;
    } keys[] = {{2, 0}, {2.29, 9}, {2.67, -6}, {3.05, 3}, {3.34, -1}, {3.60, 0}};
    for (const auto& k : keys)
        EXPECT_NEAR(key.value(k.at), k.degrees, 1e-9) << k.at;
    EXPECT_NEAR(key.restTime(), 3.60, 1e-9);
}

TEST(Doors, MirrorGlassStops)
{
    // The right door's inside, flat: the mirror's glass at points of known gradient location.
    const QImage image = render({147, 424}, doorScale, [](Canvas& c) { RightDoorInside{Finish::sage, Lamp::amber, true}.paint(c); });
    const QPointF mirror(20, 36);
    const QSizeF size(107, 260);
    const QPointF s(-0.39 * 107, 0.30 * 260);
    const QPointF d = QPointF(1.39 * 107, 0.70 * 260) - s;
    const struct {
        double location;
        quint32 below, above;
        double from, to;
    } probes[] = {
        {0.19, 0xDCE4E8, 0xF7FAFB, 0.00, 0.20}, {0.22, 0xCBD5DB, 0xE8EEF1, 0.21, 0.38},
        {0.38, 0xCBD5DB, 0xE8EEF1, 0.21, 0.38}, {0.45, 0xE8EEF1, 0xF4F7F8, 0.38, 0.52},
        {0.60, 0xC3CDD3, 0xDEE5E9, 0.53, 0.76}, {0.76, 0xC3CDD3, 0xDEE5E9, 0.53, 0.76},
        {0.90, 0xDEE5E9, 0xEEF2F4, 0.76, 1.00},
    };
    const QPainterPath inner = ArchedMirror::shape().path(QRectF(QPointF(0, 0), size).adjusted(5, 5, -5, -5));
    for (const auto& p : probes) {
        // A point of that location, low enough to be inside the glass away from the frame.
        QPointF at;
        for (double y = 250; y > 10; y -= 1) {
            const double x = s.x() + (p.location * QPointF::dotProduct(d, d) - (y - s.y()) * d.y()) / d.x();
            if (inner.contains(QPointF(x, y))) {
                at = QPointF(x, y);
                break;
            }
        }
        ASSERT_FALSE(at.isNull()) << p.location;
        const Rgba expected = mix(rgb(p.below), rgb(p.above), (p.location - p.from) / (p.to - p.from));
        EXPECT_LE(distance(probe(image, mirror + at, doorScale), expected), 2) << p.location;
    }
    // The frame is brass, 3 points wide.
    EXPECT_LE(distance(probe(image, mirror + QPointF(1.5, 150), doorScale), rgb(0xC9A45C)), 2);
}

QRect opaqueBounds(const QImage& image, QRect within)
{
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixelColor(x, y).alpha() >= 255)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(Doors, OpenDoorsLieWhereTheModelHitsThem)
{
    // At 128 degrees the doors stand inside the open-door rectangles (22, 96, 112, 482) and
    // (426, 96, 112, 482) and cover most of their width. Rendered at 1x: a pixel is a point.
    const QImage image = render({560, 650}, 1, [](Canvas& c) { Doors{128}.paint(c); });
    const QRect left = opaqueBounds(image, QRect(0, 0, 280, 650));
    const QRect right = opaqueBounds(image, QRect(280, 0, 280, 650));
    const QRect leftHit(22, 96, 112, 482);
    const QRect rightHit(426, 96, 112, 482);
    EXPECT_TRUE(leftHit.contains(left)) << left.x() << "," << left.y() << " " << left.width() << "x" << left.height();
    EXPECT_TRUE(rightHit.contains(right)) << right.x() << "," << right.y() << " " << right.width() << "x" << right.height();
    EXPECT_GE(left.width(), 0.85 * 112);
    EXPECT_GE(right.width(), 0.85 * 112);
    // The doors grow toward the viewer: taller than closed.
    EXPECT_GT(left.height(), 424 + 40);
    EXPECT_GT(right.height(), 424 + 40);
    // Nothing of them is left over the carcass.
    EXPECT_TRUE(opaqueBounds(image, QRect(140, 0, 280, 650)).isEmpty());
}

TEST(Doors, FrontUpToNinetyInsideFromNinety)
{
    EXPECT_FALSE(SwingDoor::showsInside(0));
    EXPECT_FALSE(SwingDoor::showsInside(89.9));
    EXPECT_TRUE(SwingDoor::showsInside(90));
    EXPECT_TRUE(SwingDoor::showsInside(128));

    // Faces of plain colours: red front, blue inside, turned about the left edge.
    const auto plain = [](QColor c) {
        DoorFace face;
        face.size = doorSize;
        face.still = [c](Canvas& canvas) { canvas.fillRect(QRectF(QPointF(0, 0), doorSize), c); };
        return face;
    };
    const auto shown = [&](double angle) {
        const SwingDoor swing{angle, SwingDoor::Hinge::leading, 0.45, plain(Qt::red), plain(Qt::blue), doorSize};
        const QImage image = render({300, 650}, 4, [&](Canvas& c) { c.moved({150, 100}, [&](Canvas& d) { swing.paint(d); }); });
        int red = 0;
        int blue = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                red += p.red() * p.alpha() / 255;
                blue += p.blue() * p.alpha() / 255;
            }
        return std::pair{red, blue};
    };
    const auto [redBefore, blueBefore] = shown(89.9);
    EXPECT_GT(redBefore, 0);
    EXPECT_EQ(blueBefore, 0);
    const auto [redEdgeOn, blueEdgeOn] = shown(90);
    EXPECT_EQ(redEdgeOn, 0); // the inside's turn, edge-on
    const auto [redAfter, blueAfter] = shown(90.5);
    EXPECT_EQ(redAfter, 0);
    EXPECT_GT(blueAfter, 0);
}

TEST(Doors, OpenInsidesReadTheRightWayRound)
{
    // The lamp glows strongest at the hinge: on the open left door the glow lies by the carcass
    // (x 133), not at the far edge.
    const QImage image = render({560, 650}, 1, [](Canvas& c) { Doors{128}.paint(c); });
    const auto warmth = [&](QPointF p) {
        const QColor c = probe(image, p, 1);
        return c.red() - c.blue();
    };
    EXPECT_GT(warmth({128, 500}), warmth({40, 520}) + 6);
    EXPECT_GT(warmth({432, 500}), warmth({520, 520}) + 6);
    // The note hangs on the left door, the mirror on the right.
    const auto paperish = [&](QPointF p) { return probe(image, p, 1).lightness() > 200; };
    int leftPaper = 0;
    int rightPaper = 0;
    for (int y = 150; y < 400; y += 5) {
        for (int x = 30; x < 130; x += 5)
            leftPaper += paperish({double(x), double(y)});
        for (int x = 430; x < 530; x += 5)
            rightPaper += paperish({double(x), double(y)});
    }
    EXPECT_GT(leftPaper, 100);
    EXPECT_GT(rightPaper, 100);
}

TEST(Doors, FacesAreKeptAcrossFrames)
{
    ImageCache& cache = CabinetPixels::probeCache();
    cache.clear();
    const auto frame = [](double angle, bool night) {
        Doors doors{angle};
        doors.night = night;
        render({560, 650}, 2, [&](Canvas& c) { doors.paint(c); });
    };
    frame(20, false);
    const qsizetype first = cache.misses();
    frame(21, false);
    frame(22, false);
    EXPECT_EQ(cache.misses(), first);
    // Night, another finish or another note are other faces.
    frame(22, true);
    EXPECT_GT(cache.misses(), first);
    const qsizetype night = cache.misses();
    Doors noted{128};
    noted.note = QStringLiteral("<i>keys</i> in the tin");
    render({560, 650}, 2, [&](Canvas& c) { noted.paint(c); });
    const qsizetype opened = cache.misses();
    EXPECT_GT(opened, night);
    render({560, 650}, 2, [&](Canvas& c) { noted.paint(c); });
    EXPECT_EQ(cache.misses(), opened);
}

} // namespace
