#pragma once

#include "draw/Canvas.h"
#include "draw/LinearGradient.h"

#include <QSizeF>

#include <functional>

// The helpers every cabinet view is drawn with: box placement, night dimming and linear
// gradients given as (colour, location) pairs.
namespace View {

// A child in a w x h frame whose top-left corner lies at (x, y) of the parent, y down. The child
// paints in the frame's own coordinates and is told the frame's size. Boxes overlap freely; later
// ones draw over earlier ones.
void box(Canvas& canvas, double w, double h, double x, double y, const std::function<void(Canvas&, QSizeF)>& paint);

// A view with a size of its own is centred in the frame; one without fills it.
template <typename V>
    requires requires(const V& view, Canvas& canvas) { view.paint(canvas); }
    || requires(const V& view, Canvas& canvas) { view.paint(canvas, QSizeF()); }
void box(Canvas& canvas, double w, double h, double x, double y, const V& view)
{
    box(canvas, w, h, x, y, [&view](Canvas& c, QSizeF frame) {
        if constexpr (requires { V::size; }) {
            const QPointF centred((frame.width() - V::size.width()) / 2, (frame.height() - V::size.height()) / 2);
            c.moved(centred, [&view](Canvas& inner) { view.paint(inner); });
        } else {
            view.paint(c, frame);
        }
    });
}

// Moves a child by (x, y) without giving it a frame: it paints in its own coordinates, shifted.
void at(Canvas& canvas, double x, double y, const Canvas::Painting& paint);

// Multiplies every colour of what `paint` draws by the night tint when `night`, and by white
// (which changes nothing) otherwise.
void nightDim(Canvas& canvas, bool night, const Canvas::Painting& paint);

} // namespace View

// A linear gradient with one stop per pair, in the order given (neither sorted nor clamped),
// running from the start to the end unit point of whatever it fills.
LinearGradient linear(const GradientStops& stops, QPointF start, QPointF end);
