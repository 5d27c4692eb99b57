#include "draw/Symbol.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace Symbol {

namespace {

// Paths on a grid of 16 units, y downward.
constexpr double grid = 16;
constexpr double stroke = 1.3;

QPainterPath folderOutline()
{
    QPainterPath path;
    path.moveTo(1.75, 3.5);
    path.lineTo(6, 3.5);
    path.lineTo(7.5, 5);
    path.lineTo(14.25, 5);
    path.lineTo(14.25, 12.75);
    path.lineTo(1.75, 12.75);
    path.closeSubpath();
    return path;
}

QPainterPath outline(Name name)
{
    QPainterPath path;
    switch (name) {
    case Name::tray:
        path.moveTo(1.75, 8.5);
        path.lineTo(4, 3.5);
        path.lineTo(12, 3.5);
        path.lineTo(14.25, 8.5);
        path.lineTo(14.25, 12.75);
        path.lineTo(1.75, 12.75);
        path.closeSubpath();
        // The tray's hollow.
        path.moveTo(1.75, 8.5);
        path.lineTo(5.25, 8.5);
        path.lineTo(6.25, 10.25);
        path.lineTo(9.75, 10.25);
        path.lineTo(10.75, 8.5);
        path.lineTo(14.25, 8.5);
        break;
    case Name::folder:
        path = folderOutline();
        break;
    case Name::folderPlus:
        path = folderOutline();
        path.moveTo(5.5, 9);
        path.lineTo(10.5, 9);
        path.moveTo(8, 6.75);
        path.lineTo(8, 11.25);
        break;
    case Name::ellipsisCircle:
        path.addEllipse(QPointF(8, 8), 6.5, 6.5);
        break;
    }
    return path;
}

QPainterPath filled(Name name)
{
    QPainterPath path;
    if (name == Name::ellipsisCircle) {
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
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        Symbol::paint(*painter, name_, QRectF(rect), palette.color(group, role_));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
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
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(name));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(filled(name));
    painter.restore();
}

QIcon icon(Name name, QPalette::ColorRole role)
{
    return QIcon(new SymbolEngine(name, role));
}

} // namespace Symbol
