#include "cabinet/views/shelf/PaperSlips.h"

#include "cabinet/views/shelf/KeptPicture.h"
#include "cabinet/views/shelf/Slip.h"

namespace {

// A slip is clipped to its box; a point of room keeps its antialiased edges whole.
constexpr QPointF reach{1, 1};

// Slips do not change while they show: each is painted once per look and copied.
void paintSlip(Canvas& canvas, const Slip& slip, QPointF at)
{
    const QRectF bounds(at - reach, Slip::size + QSizeF(2 * reach.x(), 2 * reach.y()));
    const auto paint = [&](Canvas& c) { c.moved(at, [&slip](Canvas& s) { slip.paint(s); }); };
    if (!KeptPicture::paint(canvas, bounds, slip.cacheKey(), paint))
        paint(canvas);
}

} // namespace

void PaperSlips::paint(Canvas& canvas) const
{
    // The older one first, so the newest lies over it.
    if (files.size() >= 2)
        paintSlip(canvas, Slip{files[1].kind, Slip::Side::leading}, secondAt);
    if (!files.isEmpty())
        paintSlip(canvas, Slip{files[0].kind, Slip::Side::trailing}, newestAt);
}
