/*
 * Draws symbols from vector paths on a small grid and wraps them as icons. Painting scales the
 * grid to the box, strokes the symbol's outline, then fills its solid parts in the same colour. An
 * icon's engine keeps just the name and palette role and ends in that same painting, looking the
 * colour up each time.
 */
#include "draw/Symbol.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>

namespace Symbol {

namespace {

// Paths on a grid of 16 units, y downward.
constexpr double grid = 16;
// In grid units, so it scales with the symbol: 2.6 pixels wide in a box of 32.
constexpr double stroke = 1.3;

// A line through the points, closed into a shape or left open.
QPainterPath through(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the path open; without this the edge from the last point back to the first
    // would be missing.
    if (closed)
        path.closeSubpath();
    return path;
}

// The paths drawn together, each as it is (not their union, which would close open lines).
QPainterPath together(std::initializer_list<QPainterPath> paths)
{
    QPainterPath all;
    for (const QPainterPath& path : paths)
        all.addPath(path);
    return all;
}

QPainterPath folderOutline()
{
    return through({{1.75, 3.5}, {6, 3.5}, {7.5, 5}, {14.25, 5}, {14.25, 12.75}, {1.75, 12.75}}, true);
}

QPainterPath outline(Name name)
{
    switch (name) {
    case Name::tray:
        // The tray, and its hollow.
        return together({through({{1.75, 8.5}, {4, 3.5}, {12, 3.5}, {14.25, 8.5}, {14.25, 12.75}, {1.75, 12.75}}, true),
                         through({{1.75, 8.5}, {5.25, 8.5}, {6.25, 10.25}, {9.75, 10.25}, {10.75, 8.5}, {14.25, 8.5}}, false)});
    case Name::folder:
        return folderOutline();
    case Name::folderPlus:
        return together({folderOutline(), through({{5.5, 9}, {10.5, 9}}, false), through({{8, 6.75}, {8, 11.25}}, false)});
    case Name::ellipsisCircle: {
        QPainterPath circle;
        // With half the stroke added the radius is 7.15, so the ring stays inside the grid, from
        // 0.85 to 15.15.
        circle.addEllipse(QPointF(8, 8), 6.5, 6.5);
        return circle;
    }
    }
    return {};
}

QPainterPath filled(Name name)
{
    QPainterPath path;
    if (name == Name::ellipsisCircle) {
        // Dots two units wide with gaps of one, centred on the ring: 4 to 6, 7 to 9, 10 to 12.
        for (const double x : {5.0, 8.0, 11.0})
            path.addEllipse(QPointF(x, 8), 1, 1);
    }
    return path;
}

class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(Name name, QPalette::ColorRole role)
        : name_(name)
        , role_(role)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        const QPalette palette = QGuiApplication::palette();
        // Just the disabled mode changes the colour; selected and active icons look like normal
        // ones.
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        Symbol::paint(*painter, name_, QRectF(rect), palette.color(group, role_));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        // The painter must let go of the image before it is moved from.
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QIconEngine* clone() const override { return new SymbolEngine(name_, role_); }

private:
    Name name_;
    QPalette::ColorRole role_;
};

} // namespace

void paint(QPainter& painter, Name name, const QRectF& box, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the square in a longer box: 24 by 16 leaves 4 on the left and right. It comes before
    // the scaling, so the offset is in the box's units.
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(name));
    // An outline here would make the dots larger by half a stroke all round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(filled(name));
    painter.restore();
}

QIcon icon(Name name, QPalette::ColorRole role)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolEngine(name, role));
}

} // namespace Symbol
