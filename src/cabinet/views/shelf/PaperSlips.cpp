#include "cabinet/views/shelf/PaperSlips.h"

#include "cabinet/views/shelf/Slip.h"

#include <QTransform>

namespace {

// Slips do not change while they show: each is painted once per look and copied.
void paintSlip(Canvas& canvas, const Slip& slip, QPointF at)
{
    canvas.projected(QTransform::fromTranslate(at.x(), at.y()), Slip::size, slip.cacheKey(), 1,
                     [&slip](Canvas& c) { slip.paint(c); });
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
