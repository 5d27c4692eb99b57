#pragma once

#include "cabinet/views/View.h"
#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
#include "cabinet/views/door/RightDoorFront.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "cabinet/views/door/SwingDoor.h"
#include "draw/Canvas.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

// Offscreen rendering and colour arithmetic for the cabinet's pixel probes. Expected colours are
// worked out here from the drawing's own numbers, independently of the code under test.
namespace CabinetPixels {

inline const QString sampleNote = QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax");

// The images the probes' drawings keep between renders, as the panel keeps them between frames.
inline ImageCache& probeCache()
{
    static ImageCache cache;
    return cache;
}

inline QImage render(QSizeF size, double scale, const std::function<void(Canvas&)>& paint, QPointF origin = {})
{
    QImage image(qCeil(size.width() * scale), qCeil(size.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-origin);
    Canvas canvas(painter, Qt::white, &probeCache());
    paint(canvas);
    return image;
}

// The colour of the device pixel whose centre is nearest the design point.
inline QColor probe(const QImage& image, QPointF design, double scale, QPointF origin = {})
{
    return image.pixelColor(int(std::floor((design.x() - origin.x()) * scale)),
                            int(std::floor((design.y() - origin.y()) * scale)));
}

// A colour from #RRGGBB and an opacity, as plain numbers.
struct Rgba {
    double r, g, b, a;
};

inline Rgba rgb(quint32 hex, double a = 1)
{
    return {double((hex >> 16) & 0xFF), double((hex >> 8) & 0xFF), double(hex & 0xFF), a};
}

inline Rgba mix(Rgba x, Rgba y, double t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// `top` (straight alpha) laid over an opaque `bottom`.
inline Rgba over(Rgba top, Rgba bottom)
{
    return {top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
            top.b * top.a + bottom.b * (1 - top.a), 1};
}

inline Rgba times(Rgba c, double r, double g, double b)
{
    return {c.r * r, c.g * g, c.b * b, c.a};
}

// The night lamp's tint, laid over every colour of the cabinet at night.
inline const Rgba nightTint{0.75, 0.76, 0.80, 1};

inline Rgba dimmed(Rgba c, bool night)
{
    return night ? times(c, nightTint.r, nightTint.g, nightTint.b) : c;
}

// The design coordinate of the centre of the device pixel that probe() reads for d.
inline double pixelCentre(double d, double scale)
{
    return (std::floor(d * scale) + 0.5) / scale;
}

inline int distance(const QColor& actual, Rgba expected)
{
    return int(std::ceil(std::max({std::abs(actual.red() - expected.r), std::abs(actual.green() - expected.g),
                                   std::abs(actual.blue() - expected.b), std::abs(actual.alpha() - expected.a * 255)})));
}

// Location along a linear gradient from unit point s to unit point e of a w x h box.
inline double along(QPointF p, QSizeF box, QPointF s, QPointF e)
{
    const QPointF a(s.x() * box.width(), s.y() * box.height());
    const QPointF b(e.x() * box.width(), e.y() * box.height());
    const QPointF d = b - a;
    return QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d);
}

// Both doors as the cabinet body places them: the body at (130, 122), the doors at (3, 3) and
// (150, 3) in it, each 147 x 424, hinged at the carcass's outer edges, perspective 0.45.
struct Doors {
    double angle = 0;
    Finish finish = Finish::sage;
    Lamp lamp = Lamp::amber;
    bool night = false;
    double keyAngle = 0;
    QString note = sampleNote;

    void paint(Canvas& canvas) const
    {
        const SwingDoor left{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{finish}),
                             DoorFace::of(LeftDoorInside{finish, lamp, note, true}), {147, 424}};
        const SwingDoor right{angle, SwingDoor::Hinge::trailing, 0.45,
                              DoorFace::of(RightDoorFront{finish, keyAngle, true}),
                              DoorFace::of(RightDoorInside{finish, lamp, true}), {147, 424}};
        View::nightDim(canvas, night, [&](Canvas& c) {
            View::box(c, 147, 424, 133, 125, [&](Canvas& d, QSizeF) { left.paint(d); });
            View::box(c, 147, 424, 280, 125, [&](Canvas& d, QSizeF) { right.paint(d); });
        });
    }
};

} // namespace CabinetPixels
