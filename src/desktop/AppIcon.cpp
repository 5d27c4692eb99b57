/*
 * Paints the icon in a fixed 1024-unit space and renders it to a square image on request. The
 * shadow is drawn in icon coordinates; the origin then moves to the tile's corner, where paintTile
 * lays background, floor, glows and cabinet back to front, clipped to the tile. The rim follows
 * the clipped drawing and so stays on top.
 */
#include "desktop/AppIcon.h"

#include "cabinet/views/scene/CabinetScene.h"
#include "desktop/SampleCabinet.h"
#include "draw/Color.h"

#include <QPainter>

namespace {

const Shape tileShape = Shape::continuous(AppIcon::cornerRadius);

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

QColor AppIcon::warm(double opacity)
{
    return hexColor(0xFFD49A, opacity);
}

void AppIcon::paint(Canvas& canvas) const
{
    canvas.dropShadow(tileShape, tile, Shadow{QColor(0, 0, 0, 77), 14, QPointF(0, 10)});
    canvas.moved(tile.topLeft(), [](Canvas& c) {
        const QRectF local(QPointF(0, 0), tile.size());
        c.clipped(tileShape.path(local), paintTile);
        c.strokeInside(tileShape, local, 2, LinearGradient::topToBottom({{white(0.22), 0}, {white(0.02), 1}}));
    });
}

QImage AppIcon::image(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage's pixels are uninitialised, so the margin has to be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Maps icon units to pixels: at 256 the factor is 0.25, and the margin of 100 becomes 25
    // pixels.
    painter.scale(pixels / size.width(), pixels / size.height());
    Canvas canvas(painter);
    AppIcon{}.paint(canvas);
    return image;
}

void AppIcon::paintTile(Canvas& canvas)
{
    const QRectF local(QPointF(0, 0), tile.size());
    canvas.fill(tileShape, local, LinearGradient::topToBottom({{tileTop(), 0}, {tileBottom(), 1}}));
    canvas.fillRect(floorBand, LinearGradient::topToBottom({{hexColor(0x1E252C), 0}, {hexColor(0x12161B), 1}}));
    canvas.fill(Shape::ellipse(), warmGlow, RadialGradient{{{warm(0.42), 0}, {warm(0), 1}}, {0.5, 0.5}, 0, warmGlowRadius});
    canvas.fill(Shape::ellipse(), floorGlow, RadialGradient{{{warm(0.5), 0}, {warm(0), 1}}, {0.5, 0.5}, 0, floorGlowRadius});
    paintCabinet(canvas);
}

void AppIcon::paintCabinet(Canvas& canvas)
{
    SampleCabinet::Setup setup;
    setup.doors = DoorState::peek;
    const SampleCabinet cabinet(setup);
    const DrawPass pass = cabinet.pass();
    const QPointF half(CabinetScene::size.width() / 2, CabinetScene::size.height() / 2);
    // Puts the scene's middle at cabinetCentre, (412, 418) in the tile. Scaling about that same
    // middle leaves it in place, so a change of cabinetScale does not shift the cabinet's centre.
    canvas.moved(cabinetCentre - half, [&](Canvas& c) {
        c.scaled(cabinetScale, cabinetScale, half, [&](Canvas& scaled) { CabinetScene{pass}.paint(scaled); });
    });
}
