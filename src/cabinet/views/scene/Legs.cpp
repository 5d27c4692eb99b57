/*
 * Draws two back legs and then two front legs over them, each in an upright box that is turned
 * about its top middle. Left and right mirror each other about x 280, the middle of the design
 * space, in place, angle and shading.
 */
#include "cabinet/views/scene/Legs.h"

#include "cabinet/views/Palette.h"
#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"
#include "cabinet/views/scene/FrontLeg.h"
#include "draw/Color.h"

namespace {

// Start and end of a gradient across the leg, in fractions of its frame.
const QPointF leftToRight[2] = {{0, 0.5}, {1, 0.5}};

// A leg of w x h at (x, y), turned by `degrees` about the middle of its top edge.
void leg(Canvas& canvas, double w, double h, double x, double y, double degrees, const Canvas::Painting& paint)
{
    View::box(canvas, w, h, x, y, [&](Canvas& c, QSizeF) { c.rotated(degrees, QPointF(w / 2, 0), paint); });
}

void backLeg(Canvas& canvas, double x, double degrees, const GradientStops& stops)
{
    leg(canvas, 12, 58, x, 558, degrees, [&](Canvas& c) {
        // The corners are fractions of the frame: the 12-point top narrows to 0.6 * 12 = 7.2
        // points at the foot.
        const Polygon slab({{0, 0}, {1, 0}, {0.8, 1}, {0.2, 1}}, true);
        const QRectF frame(0, 0, 12, 58);
        c.fill(slab.path(frame), frame, linear(stops, leftToRight[0], leftToRight[1]));
    });
}

} // namespace

void Legs::paint(Canvas& canvas) const
{
    backLeg(canvas, 198, 4, {{hexColor(0x7E5F42), 0}, {hexColor(0x9E7B57), 0.5}, {hexColor(0x82634A), 1}});
    backLeg(canvas, 350, -4, {{hexColor(0x82634A), 0}, {hexColor(0x9E7B57), 0.5}, {hexColor(0x7E5F42), 1}});
    const FrontLeg left{linear({{hexColor(0xA27C56), 0}, {hexColor(0xD7B489), 0.42}, {hexColor(0xB48C63), 1}}, leftToRight[0], leftToRight[1]),
                        linear({{Palette::brassDark(), 0}, {Palette::brassLight(), 0.45}, {hexColor(0xB8924B), 1}}, leftToRight[0], leftToRight[1])};
    // The left leg's stops in reverse, each at one minus its place (0.42 becomes 0.58), so the
    // highlights mirror too; change both legs together.
    const FrontLeg right{linear({{hexColor(0xB48C63), 0}, {hexColor(0xD7B489), 0.58}, {hexColor(0xA27C56), 1}}, leftToRight[0], leftToRight[1]),
                         linear({{hexColor(0xB8924B), 0}, {Palette::brassLight(), 0.55}, {Palette::brassDark(), 1}}, leftToRight[0], leftToRight[1])};
    leg(canvas, 16, 66, 170, 556, 10, [&](Canvas& c) { left.paint(c); });
    // Mirrored boxes add up to the scene's width: 170 + 374 + 16 = 560.
    leg(canvas, 16, 66, 374, 556, -10, [&](Canvas& c) { right.paint(c); });
}
