/*
 * Draws a binder's spine with its top-left corner at (0, 0), split by how often it changes.
 * paintStill() draws what follows from the slot alone, and BinderRow keeps that as an image under
 * cacheKey(); paintEdge() adds the brass ring, whose opacity moves. Whatever new input the still
 * part comes to depend on must also enter the key, or an outdated image would be shown.
 */
#include "cabinet/views/binder/BinderSpine.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "cabinet/views/ViewLayers.h"
#include "draw/Color.h"

#include <QTransform>

namespace {

// The fill, the outline path and the ring all use this one shape, so their edges coincide.
const Shape spineShape = Shape::rounded(CornerRadii{3, 3, 2, 2});

} // namespace

// Two papers give 1 sheet, five give 2, six or more give 3. The result bounds the indices passed
// to sheet(), so sheetTilts needs an entry for each.
int BinderSpine::sheetCount(qsizetype papers)
{
    if (papers <= 0)
        return 0;
    if (papers <= 2)
        return 1;
    if (papers <= 5)
        return 2;
    return 3;
}

QPainterPath BinderSpine::shape() const
{
    return spineShape.path(QRectF(QPointF(0, 0), size()));
}

// On a spine 30 wide a sheet is 23 wide; before tilting, sheet 0 starts at (3, -6) and sheet 2 at
// (5, -11). Being 12 high, they reach below the spine's top edge, which hides their feet.
QPainterPath BinderSpine::sheet(int index) const
{
    const double w = size().width() - 7;
    const QPainterPath outline = Shape::continuous(1).path(QRectF(0, 0, w, 12));
    QTransform place;
    place.translate(3 + index, -6 - 2.5 * index);
    // Tilted about its bottom centre.
    place.translate(w / 2, 12);
    place.rotate(sheetTilts[std::size_t(index)]);
    // QTransform applies the last call to the points first: the bottom centre moves to the origin,
    // the sheet turns, then it moves into place.
    place.translate(-w / 2, -12);
    return place.map(outline);
}

void BinderSpine::paint(Canvas& canvas) const
{
    paintStill(canvas);
    paintEdge(canvas);
}

void BinderSpine::paintStill(Canvas& canvas) const
{
    const double w = size().width();
    const double h = size().height();
    const QRectF box(QPointF(0, 0), size());
    const int sheets = sheetCount(slot.binder.files.size());

    // A hard one-point shadow along the right side of everything the spine draws.
    QPainterPath silhouette = shape();
    // The outlines are merged before filling, so the translucent shadow does not darken twice
    // where sheets and spine overlap.
    for (int i = 0; i < sheets; ++i)
        silhouette = silhouette.united(sheet(i));
    canvas.fill(silhouette.translated(1, 0), box, Colors::black(0.22));

    // Sheets go down before the spine so that it covers their lower ends; a higher index lies over
    // a lower one.
    for (int i = 0; i < sheets; ++i)
        canvas.fill(sheet(i), box, i == 0 ? Palette::paper() : hexColor(0xF0EBE1));
    canvas.fill(spineShape, box, slot.binder.tint());
    canvas.fill(spineShape, box, linear({{Colors::white(0.14), 0}, {Colors::white(0), 0.3}, {Colors::black(0.16), 1}},
                                        {0, 0.5}, {1, 0.5}));

    const QStringList letters = slot.letters();
    // Three letters give a card 32 high and a column of 23.5, which starts 4.25 below the card's
    // top. Without letters an empty card 8 high remains.
    const double cardHeight = 8.0 * double(letters.size()) + 8;
    const QRectF card((w - 14) / 2, 12, 14, cardHeight);
    canvas.fill(Shape::continuous(1), card, hexColor(0xF2ECDF));
    // Letters 7.5 high, 0.5 apart, the column centred in the card.
    const double column = 8.0 * double(letters.size()) - 0.5;
    double top = card.top() + (cardHeight - column) / 2;
    TextStyle style = TextStyle::system(7, QFont::DemiBold, hexColor(0x3A3733));
    style.alignment = Qt::AlignHCenter | Qt::AlignTop;
    for (const QString& letter : letters) {
        const FittedText text(letter, style, QSizeF(card.width(), 0));
        // Each letter is centred by its measured height within its 7.5, so the font's own line
        // height does not shift the column.
        canvas.text(text, QPointF(card.left(), top + (7.5 - text.usedSize().height()) / 2));
        top += 8;
    }

    // The circle's centre stays 18 above the foot whatever the spine's height.
    canvas.fill(Shape::ellipse(), QRectF(w / 2 - 5, h - 23, 10, 10), Colors::black(0.35));
}

void BinderSpine::paintEdge(Canvas& canvas) const
{
    if (!highlighted || edge <= 0)
        return;
    const QRectF box(QPointF(0, 0), size());
    QPainterPath ring = shape();
    // Cutting out the inside leaves a band 2 wide, like the stroke below, to cast the shadow; if
    // there is no inset path, the whole shape casts it.
    if (const auto inner = spineShape.insetPath(box, 2))
        ring = ring.subtracted(*inner);
    View::faded(canvas, edge, [&](Canvas& c) {
        c.dropShadow(ring, {Palette::brass(), 4, {}});
        c.strokeInside(spineShape, box, 2, Palette::brassLight());
    });
}

QByteArray BinderSpine::cacheKey() const
{
    const QStringList letters = slot.letters();
    // The sheet count stands in for the number of papers, so going from six to seven keeps the
    // image. The null character between letters keeps "AB", "C" apart from "A", "BC".
    return "BinderSpine:" + QByteArray::number(size().width()) + 'x' + QByteArray::number(size().height()) + ':'
        + QByteArray::number(slot.binder.tint().rgb() & 0xFFFFFF, 16) + ':'
        + QByteArray::number(sheetCount(slot.binder.files.size())) + ':' + letters.join(QChar(0)).toUtf8();
}
