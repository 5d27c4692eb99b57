/*
 * Draws a card's face in its own coordinates: one shadow for the whole silhouette, then the folder
 * or sheet, then the ring if selected. Both fields go into cacheKey(), so cards of the same kind
 * and ring state share one picture; a new field that changes the look must go in too.
 */
#include "cabinet/views/shelf/DocCard.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "cabinet/views/shelf/FolderPaper.h"
#include "cabinet/views/shelf/MiniLandscape.h"
#include "cabinet/views/shelf/PaperColors.h"
#include "settings/RawEnum.h"

namespace {

// One point beyond the 30 x 44 card on every side.
const QRectF ring(-1, -1, 32, 46);
const QRectF labelBand(5, 33, 20, 6);

// What casts the card's shadow: the sheet or the folder's parts, and the ring around them.
QPainterPath silhouette(FileKind kind, bool selected)
{
    QPainterPath path;
    if (kind == FileKind::folder) {
        // These three outlines repeat the ones FolderPaper fills and must change with them, or the
        // shadow no longer fits the folder.
        path.addPath(Shape::rounded(2).path(QRectF(0, 4, 30, 40)));
        path.addPath(Shape::rounded(CornerRadii{2, 2, 0, 0}).path(QRectF(2, 0, 13, 6)));
        path.addPath(Shape::rounded(CornerRadii{1, 1, 2, 2}).path(QRectF(0, 12, 30, 32)));
    } else {
        path.addPath(Shape::continuous(2).path(QRectF(QPointF(0, 0), DocCard::size)));
    }
    if (selected)
        path.addPath(Shape::continuous(3).path(ring));
    // The outlines overlap, and under the path's default odd-even rule the overlaps would become
    // holes in the shadow.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

} // namespace

QByteArray DocCard::cacheKey() const
{
    return "doccard:" + rawValue(kind).toLatin1() + (selected ? ":ringed" : ":plain");
}

void DocCard::paint(Canvas& canvas) const
{
    canvas.dropShadow(silhouette(kind, selected), {Colors::black(0.35), 1.5, {1, 2}});
    if (kind == FileKind::folder)
        FolderPaper{}.paint(canvas);
    else
        paintSheet(canvas);
    if (selected)
        canvas.strokeInside(Shape::continuous(3), ring, 1.6, Palette::brass());
}

void DocCard::paintSheet(Canvas& canvas) const
{
    canvas.fill(Shape::continuous(2), QRectF(QPointF(0, 0), size), Palette::paper());
    if (kind == FileKind::image) {
        // Stands at (5, 6), 20 wide and 16 high, so it ends at y 22, clear of the band at 33.
        View::box(canvas, 20, 16, 5, 6, MiniLandscape{});
    } else {
        for (const QRectF& line : {QRectF(5, 7, 16, 2), QRectF(5, 12, 20, 2), QRectF(5, 17, 13, 2), QRectF(5, 22, 18, 2)})
            canvas.fillRect(line, PaperColors::line());
    }
    canvas.fill(Shape::continuous(1), labelBand, tint(kind));
    const QString text = badge(kind);
    // A kind without a badge keeps its bare coloured band.
    if (!text.isEmpty()) {
        TextStyle style = TextStyle::system(4.2, QFont::Bold, Qt::white);
        style.alignment = Qt::AlignCenter;
        style.lineLimit = 1;
        canvas.text(text, style, labelBand);
    }
}
