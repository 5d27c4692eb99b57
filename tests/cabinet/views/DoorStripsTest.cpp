#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
#include "cabinet/views/door/RightDoorFront.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "cabinet/views/door/SwingDoor.h"
#include "draw/Rotation3D.h"

#include "CabinetPixels.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

// The left door drawn as the cabinet draws it (strips) and through the plain perspective, at 2x
// and at a fraction of a pixel, both from the same kept faces.
QImage door(double angle, bool strips, bool atRest)
{
    const SwingDoor swing{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{Finish::terracotta}),
                          DoorFace::of(LeftDoorInside{Finish::terracotta, Lamp::rose, sampleNote, true}), {147, 424}, atRest};
    return render({300, 560}, 2, [&](Canvas& c) {
        c.moved({70.3, 60.7}, [&](Canvas& d) {
            if (strips) {
                swing.paint(d);
                return;
            }
            const DoorFace& face = SwingDoor::showsInside(angle) ? swing.inside : swing.front;
            d.projected(swing.faceTransform(), face.size, face.key, Rotation3D::maxMagnification(swing.size, 0.45), face.still,
                        face.live);
        });
    });
}

TEST(DoorStrips, TurningDoorsLookAsThroughThePerspective)
{
    for (const double angle : {10.0, 20.0, 45.0, 75.0, 100.0, 128.0}) {
        const QImage perspective = door(angle, false, false);
        for (const bool atRest : {false, true}) {
            const QImage strips = door(angle, true, atRest);
            double sum = 0;
            int counted = 0;
            int far = 0;
            for (int y = 0; y < strips.height(); ++y)
                for (int x = 0; x < strips.width(); ++x) {
                    const QColor a = perspective.pixelColor(x, y);
                    const QColor b = strips.pixelColor(x, y);
                    if (a.alpha() == 0 && b.alpha() == 0)
                        continue;
                    const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                            std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
                    sum += d;
                    far += d > 16;
                    ++counted;
                }
            ASSERT_GT(counted, 1000) << angle;
            std::printf("%g %d %g %g\n", angle, atRest, sum / counted, double(far) / counted);
            EXPECT_LT(sum / counted, 1.0) << angle << (atRest ? " at rest" : " turning");
            // Only antialiased edges of a steeply turned face may land a little differently.
            EXPECT_LT(double(far) / counted, 0.015) << angle << (atRest ? " at rest" : " turning");
        }
    }
}

// What lies behind a door's cover is left undrawn, so every pixel of it must come out opaque from
// the door's front alone: both doors, every finish, turning and at rest, at a fraction of a pixel.
TEST(DoorStrips, TheCoverIsOpaqueFront)
{
    const QPointF at(70.3, 60.7);
    for (const Finish finish : {Finish::sage, Finish::terracotta, Finish::cream, Finish::slate}) {
        for (const double angle : {0.0, 8.0, 20.0, 45.0, 75.0, 88.0}) {
            const SwingDoor left{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{finish}),
                                 DoorFace::of(LeftDoorInside{finish, Lamp::amber, sampleNote, true}), {147, 424}};
            const SwingDoor right{angle, SwingDoor::Hinge::trailing, 0.45, DoorFace::of(RightDoorFront{finish, 0, true}),
                                  DoorFace::of(RightDoorInside{finish, Lamp::amber, true}), {147, 424}};
            for (SwingDoor swing : {left, right}) {
                const QRectF cover = swing.cover(10);
                ASSERT_FALSE(cover.isEmpty()) << angle;
                for (const bool atRest : {false, true}) {
                    swing.atRest = atRest;
                    const QImage image = render({300, 560}, 2, [&](Canvas& c) { c.moved(at, [&](Canvas& d) { swing.paint(d); }); });
                    // Every pixel that touches the cover.
                    const QRect pixels = QRectF(cover.translated(at).topLeft() * 2, cover.size() * 2).toAlignedRect();
                    int seeThrough = 0;
                    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                        for (int x = pixels.left(); x <= pixels.right(); ++x)
                            seeThrough += qAlpha(image.pixel(x, y)) < 255;
                    EXPECT_EQ(seeThrough, 0) << rawValue(finish).toStdString() << ' ' << angle
                                             << (swing.hinge == SwingDoor::Hinge::leading ? " left" : " right")
                                             << (atRest ? " at rest" : " turning");
                }
            }
        }
    }
}

// Once the inside shows the door stands beside the cabinet: it covers nothing.
TEST(DoorStrips, AnOpenDoorCoversNothing)
{
    for (const double angle : {90.0, 128.0}) {
        const SwingDoor door{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{}),
                             DoorFace::of(LeftDoorInside{}), {147, 424}};
        EXPECT_TRUE(door.cover(10).isEmpty()) << angle;
    }
}

} // namespace
