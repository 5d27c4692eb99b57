#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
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

} // namespace
