/*
 * Draws two cards of the same size from shared geometry. Each painter works as if its card lay
 * straight at the origin, and paint() then tilts it and moves it into place.
 */
#include "cabinet/views/locker/IDCards.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

namespace {

// Both constants derive from the constexpr cardSize, so they don't depend on the order in which
// files are initialised.
const QRectF card(QPointF(0, 0), IDCards::cardSize);
const QPointF cardCentre(IDCards::cardSize.width() / 2, IDCards::cardSize.height() / 2);

void paintBack(Canvas& canvas)
{
    const Shape shape = Shape::continuous(3);
    canvas.dropShadow(shape, card, {Colors::black(0.45), 2, {1, 2}});
    canvas.fill(shape, card, linear({{hexColor(0xDCE9F4), 0}, {hexColor(0xC4D8EA), 1}}, {0.5, 0}, {0.5, 1}));
}

void paintFront(Canvas& canvas)
{
    const Shape shape = Shape::continuous(3);
    canvas.dropShadow(shape, card, {Colors::black(0.5), 2.5, {1, 3}});
    // The clip rounds the corners of the paper and the header strip. The shadow has to be drawn
    // before it, or it would be cut off at the card's edge.
    canvas.clipped(shape.path(card), [](Canvas& c) {
        c.fillRect(card, Palette::paper());
        c.fillRect(QRectF(0, 0, card.width(), 5),
                   linear({{hexColor(0xE8893C), 0}, {hexColor(0xF3C38E), 0.5}, {hexColor(0x6FA772), 1}}, {0, 0.5},
                          {1, 0.5}));
        c.fill(Shape::continuous(1), QRectF(5, 9, 10, 13), hexColor(0xCFC9BE));
        c.fillRect(QRectF(18, 10, 22, 2), hexColor(0xD9D3C9));
        c.fillRect(QRectF(18, 15, 18, 2), hexColor(0xD9D3C9));
    });
}

} // namespace

void IDCards::paint(Canvas& canvas) const
{
    // Turning about the card's own centre keeps that centre fixed, so backCard is the top-left
    // corner of the untilted card: its centre lies at (48 + 23, 28 + 14.5) = (71, 42.5). The front
    // card follows, to lie on top.
    canvas.moved(backCard, [](Canvas& c) { c.rotated(backTilt, cardCentre, paintBack); });
    canvas.moved(frontCard, [](Canvas& c) { c.rotated(frontTilt, cardCentre, paintFront); });
}
