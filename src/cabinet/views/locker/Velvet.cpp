/*
 * Paints the lining in two layers: a still picture of the cloth and keepsakes, kept under a key,
 * and over it the papers, painted anew on each call. Whether papers show settles the key, the
 * presence of the ID cards and the bangle's place together. Both layers are cut to the same
 * rounded outline.
 */
#include "cabinet/views/locker/Velvet.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "cabinet/views/locker/IDCards.h"
#include "cabinet/views/locker/Passport.h"
#include "cabinet/views/shelf/DocsLayer.h"
#include "draw/Color.h"

namespace {

const QRectF lining(QPointF(0, 0), Velvet::size);

QPainterPath liningOutline()
{
    return Shape::continuous(4).path(lining);
}

void bangle(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    QPainterPath ring;
    ring.addEllipse(rect);
    // Under the path's default odd-even rule the inner ellipse is a hole, so the shadow is that of
    // a ring 3 wide, like the stroke below.
    ring.addEllipse(rect.adjusted(3, 3, -3, -3));
    canvas.dropShadow(ring, {Colors::black(0.45), 1.5, {0, 2}});
    canvas.strokeInside(Shape::ellipse(), rect, 3, hexColor(0xDDB65E));
}

} // namespace

bool Velvet::showsPapers() const
{
    return showsFiles && !locker.layout.cards.isEmpty();
}

QPointF Velvet::banglePlace() const
{
    // Either place keeps the 30 x 12 bangle inside the lining: it ends at (92, 24) beside papers
    // and at (88, 90) without them.
    return showsPapers() ? QPointF(62, 12) : QPointF(58, 78);
}

// The papers flag has to equal showsPapers(), because banglePlace() asks that again for itself.
void Velvet::paintStill(Canvas& canvas, bool papers) const
{
    canvas.fill(Shape::rectangle(), lining,
                RadialGradient{{{Palette::velvet(), 0}, {hexColor(0x4A1724), 0.64}, {hexColor(0x331019), 1}}, {0.4, 0.18},
                               0, 110});
    canvas.innerShadow(Shape::rectangle(), lining, {Colors::black(0.6), 5, {0, 4}});
    if (showsPassportBook)
        View::box(canvas, 36, 50, 10, 18, [](Canvas& c, QSizeF frame) {
            c.rotated(-7, QPointF(frame.width() / 2, frame.height() / 2), [](Canvas& p) { Passport{}.paint(p); });
        });
    if (!papers)
        IDCards{}.paint(canvas);
    if (showsBangle) {
        const QPointF at = banglePlace();
        View::box(canvas, bangleSize.width(), bangleSize.height(), at.x(), at.y(), bangle);
    }
}

void Velvet::paint(Canvas& canvas) const
{
    const bool papers = showsPapers();
    // The key names each flag that paintStill() depends on; with papers, no bangle and a passport
    // it ends in 101. Anything new that changes the still picture needs a place here, or a picture
    // kept for other values would be shown.
    const QByteArray key = QByteArrayLiteral("Velvet:") + (papers ? '1' : '0') + (showsBangle ? '1' : '0')
        + (showsPassportBook ? '1' : '0');
    View::kept(canvas, key, lining, [&](Canvas& c) { c.clipped(liningOutline(), [&](Canvas& v) { paintStill(v, papers); }); });
    if (!papers)
        return;
    // The painter's own clip: the papers lie within the lining but for a lifted corner now and
    // then, which does not need the antialiased clip's two full layers on every frame.
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setClipPath(liningOutline(), Qt::IntersectClip);
    DocsLayer{pass, QStringLiteral("locker"), locker.layout, pointer.hovered, pointer.selected, 0.8, size, locker.animated}
        .paint(canvas);
    painter.restore();
}
