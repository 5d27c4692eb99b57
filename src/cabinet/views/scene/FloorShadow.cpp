/*
 * Draws the floor shadow from overlapping soft ellipses, scaled and faded by one squash value. A
 * caller gets that value from squashAt() for the current time and hands it to the struct before
 * painting.
 */
#include "cabinet/views/scene/FloorShadow.h"

#include "cabinet/views/KeptLayer.h"
#include "draw/Color.h"
#include "draw/MotionStore.h"

#include <algorithm>

KeyframeTrack FloorShadow::track()
{
    return KeyframeTrack({KeyframeTrack::cubic(0.94, 0.16), KeyframeTrack::cubic(1.01, 0.15), KeyframeTrack::cubic(1, 0.21)});
}

double FloorShadow::squashAt(MotionStore& motion, int settle, double now)
{
    return motion.keyframes(QStringLiteral("settle:shadow"), settle, track(), 1, now);
}

double FloorShadow::opacity(double squash)
{
    // Maps 0.94 to 0.7 and 1 to 1 in a straight line; 0.97 gives 0.85.
    return std::clamp(0.7 + 0.3 * (squash - 0.94) / 0.06, 0.0, 1.0);
}

EllipticalGradient FloorShadow::blur(double o, std::optional<double> m)
{
    const auto shade = [](double opacity) { return hexColor(0x1C1814, opacity); };
    return EllipticalGradient{{{shade(o), 0}, {shade(m.value_or(0.4 * o)), 0.55}, {shade(0), 1}}, {0.5, 0.5}, 0, 0.5};
}

// These match the feet drawn by Legs: the front left leg hangs from (178, 556), 66 long at 10
// degrees, so its foot is at 178 - 66 sin 10 = 166.5 and 556 + 66 cos 10 = 621. Move them
// together.
std::array<FloorShadow::Spot, 4> FloorShadow::spots()
{
    return {{{166.5, 621, 24, 0.7}, {393.5, 621, 24, 0.7}, {200, 616, 18, 0.5}, {360, 616, 18, 0.5}}};
}

void FloorShadow::paintBlobs(Canvas& canvas)
{
    const Shape ellipse = Shape::ellipse();
    canvas.fill(ellipse, QRectF(60, 592, 440, 56), blur(0.12));
    canvas.fill(ellipse, QRectF(118, 606, 324, 30), blur(0.36, 0.15));
    for (const Spot& spot : spots())
        canvas.fill(ellipse, QRectF(spot.x - spot.width / 2, spot.y - 3, spot.width, 7), blur(spot.strength, 0.35 * spot.strength));
}

void FloorShadow::paint(Canvas& canvas) const
{
    const double alpha = opacity(squash);
    if (alpha <= 0)
        return;
    canvas.saved([&](Canvas& c) {
        c.painter().setOpacity(c.painter().opacity() * alpha);
        // An exact test: any other value, however near 1, takes the scaled path below.
        if (squash == 1) {
            // At rest it is always the same picture.
            View::kept(c, "FloorShadow", bounds(), [](Canvas& blobs) { paintBlobs(blobs); });
            return;
        }
        c.scaled(squash, squash, floor, [](Canvas& blobs) { paintBlobs(blobs); });
    });
}
