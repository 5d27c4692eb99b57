/*
 * Draws the door in two halves, so that the costly unchanging part can be kept apart from what is
 * drawn on each pass. paintStill() lays down the metal plate and the dial and reads no member that
 * varies; paintLive() adds the hinges and the status light, and is the half that uses state and
 * lightOpacity.
 */
#include "cabinet/views/locker/LockerDoorFront.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "cabinet/views/locker/Fingerprint.h"
#include "cabinet/views/locker/StatusLight.h"
#include "draw/Color.h"

namespace {

void dial(Canvas& canvas, QSizeF frame)
{
    const QRectF ring(QPointF(0, 0), frame);
    canvas.dropShadow(Shape::ellipse(), ring, {Colors::black(0.4), 2, {0, 2}});
    canvas.fill(Shape::ellipse(), ring,
                linear({{hexColor(0xF1DFAE), 0}, {Palette::brass(), 0.55}, {hexColor(0x94733A), 1}}, {0.1, -0.07},
                       {0.9, 1.07}));
    // A brass rim 4 points wide stays visible: the 38-point dial leaves a dark face 30 across.
    const QRectF face = ring.adjusted(4, 4, -4, -4);
    canvas.fill(Shape::ellipse(), face,
                RadialGradient{{{hexColor(0x34383C), 0}, {hexColor(0x1A1D20), 1}}, {0.4, 0.35}, 0, 18});
    canvas.innerShadow(Shape::ellipse(), face, {Colors::black(0.6), 2, {0, 2}});
    // Given the whole dial's frame, not the face; both share a centre, so the print sits in the
    // middle either way.
    Fingerprint{hexColor(0xF0E0BA, 0.85), 1}.paint(canvas, frame);
}

} // namespace

void LockerDoorFront::hinge(Canvas& canvas, QSizeF frame)
{
    canvas.fill(Shape::continuous(2), QRectF(QPointF(0, 0), frame),
                linear({{Palette::brassDark(), 0}, {Palette::brassLight(), 0.5}, {Palette::brassDark(), 1}}, {0, 0.5},
                       {1, 0.5}));
}

void LockerDoorFront::paintStill(Canvas& canvas) const
{
    const QRectF rect(QPointF(0, 0), size);
    const Shape shape = Shape::continuous(6);
    canvas.fill(shape, rect, hexColor(0x484D53));
    // A slanted sheen over the flat metal: white fades out by 0.45, then black builds up to 0.10
    // at the far corner.
    canvas.fill(shape, rect,
                linear({{Colors::white(0.12), 0}, {Colors::white(0), 0.45}, {Colors::black(0.10), 1}}, {0.22, -0.11},
                       {0.78, 1.11}));
    canvas.strokeInside(shape, rect, 1, Colors::black(0.25));
    // Centred across the door: 32 + 38 + 32 = 102. Nothing that depends on the state may be drawn
    // in this half, because cacheKey() is the same for every state.
    View::box(canvas, 38, 38, 32, 26, dial);
}

void LockerDoorFront::paintLive(Canvas& canvas) const
{
    View::box(canvas, 4, 14, -1, 18, hinge);
    View::box(canvas, 4, 14, -1, 69, hinge);
    View::box(canvas, 6, 6, 48, 74, StatusLight{state, lightOpacity});
}

void LockerDoorFront::paint(Canvas& canvas) const
{
    // The plate goes first, since the hinges and the light lie over it.
    paintStill(canvas);
    paintLive(canvas);
}
