#include "cabinet/views/interior/Letters.h"

#include "cabinet/views/interior/Envelope.h"
#include "draw/Color.h"

namespace {

// An envelope of w x h tilted about its bottom-left corner, then moved.
void leaning(Canvas& canvas, const Envelope& envelope, QSizeF frame, double degrees, QPointF offset)
{
    canvas.moved(offset, [&](Canvas& c) {
        c.rotated(degrees, QPointF(0, frame.height()), [&](Canvas& tilted) { envelope.paint(tilted, frame); });
    });
}

} // namespace

void Letters::paint(Canvas& canvas) const
{
    leaning(canvas, Envelope{{hexColor(0xD9BC8C), hexColor(0xC6A473)}, 0.09, 22, false}, {40, 56}, -8, {106, 204});
    leaning(canvas, Envelope{{hexColor(0xFAF7F0), hexColor(0xECE6DA)}, 0.06, 20, true}, {38, 50}, -3, {112, 210});
}
