#include "cabinet/views/shelf/Slip.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/shelf/PaperColors.h"
#include "settings/RawEnum.h"

namespace {

const QSizeF paperSize(26, 36);

} // namespace

QByteArray Slip::cacheKey() const
{
    return "slip:" + rawValue(kind).toLatin1() + (side == Side::leading ? ":leading" : ":trailing");
}

void Slip::paint(Canvas& canvas) const
{
    const bool trailing = side == Side::trailing;
    const QRectF box(QPointF(0, 0), size);
    canvas.clipped(Shape::rectangle().path(box), [&](Canvas& c) {
        // The paper sits at the box's edge on the gap's side and turns about its corner there.
        const double paperX = trailing ? 0 : size.width() - paperSize.width();
        const QPointF corner = trailing ? QPointF(0, 0) : QPointF(size.width(), 0);
        c.moved(trailing ? QPointF(-6, 2) : QPointF(6, 2), [&](Canvas& shifted) {
            shifted.rotated(trailing ? -22 : 18, corner, [&](Canvas& turned) {
                turned.moved(QPointF(paperX, 0), [&](Canvas& paper) { paintPaper(paper); });
            });
        });
        c.fillRect(QRectF(trailing ? 0 : size.width() - 1, 0, 1, 42), Colors::black(0.25));
    });
}

void Slip::paintPaper(Canvas& canvas) const
{
    const bool trailing = side == Side::trailing;
    const QRectF sheet(QPointF(0, 0), paperSize);
    canvas.dropShadow(Shape::continuous(2), sheet, {Colors::black(0.32), 1.6, {trailing ? 1.5 : -1.5, 2}});
    canvas.fill(Shape::continuous(2), sheet, kind == FileKind::folder ? PaperColors::folderSlip() : Palette::paper());
    // Three lines and the kind's band, 15 wide: against the trailing side of the 16 between
    // the paper's 5-point margins on a trailing slip, against the leading side otherwise.
    const double x = trailing ? 6 : 5;
    double y = 6;
    for (const double width : {12.0, 15.0, 10.0}) {
        canvas.fillRect(QRectF(x, y, width, 2), PaperColors::line());
        y += 2 + 3;
    }
    canvas.fill(Shape::continuous(1), QRectF(x, y + 3, 14, 5), tint(kind));
}
