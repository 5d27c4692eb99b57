/*
 * Paints a round colour button in layers: the disc, its thin border and, while the callback says
 * it is current, a ring around it. A choice made elsewhere shows only at the next repaint, so the
 * owner has to call update().
 */
#include "windows/Swatch.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

// Leaves room for the ring: 30 less 3 on each side gives the disc of 24.
constexpr double discInset = 3;
constexpr double ringWidth = 2;

} // namespace

Swatch::Swatch(Look look, std::function<bool()> isCurrent, const QString& name, const QString& accessibleName,
               QWidget* parent)
    : QAbstractButton(parent)
    , look_(look)
    , isCurrent_(std::move(isCurrent))
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setToolTip(name);
    setAccessibleName(accessibleName);
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    const QRectF disc = square.adjusted(discInset, discInset, -discInset, -discInset);

    QRadialGradient light(disc.center(), disc.width() / 2);
    // The light runs from radius 1 to radius 12 of the 12-point disc.
    light.setColorAt(1.0 / 12.0, look_.centre);
    light.setColorAt(0, look_.centre);
    light.setColorAt(1, look_.edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look_.centre == look_.edge ? QBrush(look_.centre) : QBrush(light));
    painter.drawEllipse(disc);

    // Strokes are centred on their path: half a width inwards keeps them inside the edge.
    QColor border = Qt::black;
    border.setAlphaF(float(look_.borderAlpha));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));

    if (isCurrent()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), ringWidth));
        const double half = ringWidth / 2;
        // Moved in by 1, the 2-point stroke covers 0 to 2 from the edge, which leaves a gap of 1
        // before the disc starts at 3.
        painter.drawEllipse(square.adjusted(half, half, -half, -half));
    }
}
