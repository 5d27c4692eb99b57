/*
 * Paints the key from fixed coordinates in its 20 x 64 box, each part over the one before: ring,
 * bow, shank, knot, tassel. swing() only supplies the angles; paint() draws the key upright, and
 * the door front turns it about the pivot.
 */
#include "cabinet/views/door/HangingKey.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

namespace {

// The tassel's threads, painted in one pass: a light and a dark thread every 2.5 points.
void tassel(Canvas& canvas, QSizeF frame)
{
    const QPainterPath clip = Shape::rounded({1, 1, 3, 3}).path(QRectF(QPointF(0, 0), frame));
    canvas.clipped(clip, [frame](Canvas& c) {
        // The last thread may run past the frame: at a width of 8 it starts at 7.5 and ends at 9,
        // and the clip cuts it.
        for (double x = 0; x < frame.width(); x += 2.5) {
            c.fillRect(QRectF(x, 0, 1.5, frame.height()), hexColor(0xB4604A));
            c.fillRect(QRectF(x + 1.5, 0, 1, frame.height()), hexColor(0x94472F));
        }
    });
}

} // namespace

KeyframeTrack HangingKey::swing()
{
    // The swing changes sides with each key and gets smaller, 9, -6, 3, -1, 0; the lengths add up
    // to 1.6.
    return KeyframeTrack({KeyframeTrack::cubic(9, 0.29), KeyframeTrack::cubic(-6, 0.38), KeyframeTrack::cubic(3, 0.38),
                          KeyframeTrack::cubic(-1, 0.29), KeyframeTrack::cubic(0, 0.26)});
}

void HangingKey::paint(Canvas& canvas) const
{
    const QRectF ring(4, 0, 11, 14);
    QPainterPath band;
    // Odd-even filling keeps the inner ellipse open, so the shadow is that of a ring and not of a
    // disc. The inset of 2.5 has to match the stroke width below.
    band.setFillRule(Qt::OddEvenFill);
    band.addEllipse(ring);
    band.addEllipse(ring.adjusted(2.5, 2.5, -2.5, -2.5));
    canvas.dropShadow(band, {Colors::black(0.3), 1, {0, 1}});
    canvas.strokeInside(Shape::ellipse(), ring, 2.5, Palette::brass());

    canvas.strokeInside(Shape::ellipse(), QRectF(2, 11, 15, 15), 1.5, hexColor(0xB8924B));

    canvas.moved({3, 22}, [](Canvas& c) {
        c.rotated(14, {2, 0}, [](Canvas& shank) {
            shank.fill(Shape::continuous(2), QRectF(0, 0, 4, 18),
                       linear({{hexColor(0xE2C47E), 0}, {hexColor(0xA9853F), 1}}, {0, 0.5}, {1, 0.5}));
        });
    });

    canvas.fill(Shape::ellipse(), QRectF(9, 23, 6, 6), hexColor(0xA9553E));
    View::box(canvas, 8, 19, 8, 27, tassel);
}
