/*
 * Draws each plant part from fixed shapes, colours and coordinates, painted back to front, so the
 * order of calls decides what covers what. The pot is meant to be painted after the leaves: its
 * rim hides the bottoms of stems and blades. Kind and part alone decide the picture, and the cache
 * key is made of these two. The small helpers at the top build paths and fill or stroke them; the
 * functions for each plant supply the numbers.
 */
#include "cabinet/views/plant/PlantDrawing.h"

#include "cabinet/views/Colors.h"
#include "draw/Color.h"

#include <QPen>

#include <array>
#include <cmath>

namespace {

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // Needs at least one point, since the first is read without a check. Closing the path adds the
    // last edge, so the first point is not repeated.
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    return Shape::continuous(radius).path(rect);
}

QPainterPath ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

void fill(Canvas& canvas, QPainterPath path, const QColor& color)
{
    // With the winding rule, overlapping pieces that run the same way fill as one area and leave
    // no hole. The path is taken by value so that the caller's own rule stays as it was.
    path.setFillRule(Qt::WindingFill);
    canvas.fill(path, path.boundingRect(), color);
}

void stroke(Canvas& canvas, const QPainterPath& path, const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    QPen pen(canvas.color(color), width, Qt::SolidLine, cap, Qt::MiterJoin);
    // Qt's default limit is 2 pen widths, which would cut narrow corners; 10 lets the snake
    // plant's blades keep their pointed outline.
    pen.setMiterLimit(10);
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Scale first, then the clockwise turn, then the move.
QTransform placed(double x, double y, double degrees, double scale)
{
    // Qt applies the last call to a point first, so the calls stand in reverse. With (84, 76), 30
    // degrees and scale 0.8, the point (10, 0) becomes (8, 0), then about (6.9, 4), then (90.9,
    // 80).
    QTransform transform;
    transform.translate(x, y);
    transform.rotate(degrees);
    transform.scale(scale, scale);
    return transform;
}

void leafAt(Canvas& canvas, double x, double y, double degrees, double scale, quint32 color)
{
    fill(canvas, placed(x, y, degrees, scale).map(PlantDrawing::leaf()), hexColor(color));
}

// One leaf: x and y are where its base sits, and the angle turns it about that base. With y
// pointing down, 0 points right and -90 straight up.
struct MoneyLeaf {
    double x, y, angle, scale;
    quint32 color;
};

// Later leaves cover earlier ones. The fifth, at -98 degrees and 1.7 times the size, rises from
// (50, 58) to a tip near (40, 22).
constexpr std::array<MoneyLeaf, 7> moneyLeaves{{
    {50, 60, -170, 1.25, 0x4F7A50},
    {50, 60, -12, 1.3, 0x5E8C5C},
    {50, 58, -140, 1.45, 0x6E9B6A},
    {50, 58, -55, 1.5, 0x7FA874},
    {50, 58, -98, 1.7, 0x5E8C5C},
    {49, 56, -120, 1.05, 0x8DB580},
    {51, 56, -75, 1, 0x9CC08E},
}};

void moneyPlantLeaves(Canvas& canvas)
{
    for (const MoneyLeaf& l : moneyLeaves)
        leafAt(canvas, l.x, l.y, l.angle, l.scale, l.color);
}

void terracottaPot(Canvas& canvas)
{
    fill(canvas, polygon({{30, 62}, {70, 62}, {66, 90}, {34, 90}}), hexColor(0xC2714F));
    // Translucent strips over the body lighten its left and darken its right. The rim follows, to
    // cover the upper edge of all three.
    fill(canvas, polygon({{30, 62}, {40, 62}, {38, 90}, {34, 90}}), Colors::white(0.14));
    fill(canvas, polygon({{60, 62}, {70, 62}, {66, 90}, {60, 90}}), Colors::black(0.12));
    fill(canvas, rounded(QRectF(27, 56, 46, 9), 2.5), hexColor(0xD4876A));
    fill(canvas, rounded(QRectF(27, 56, 46, 2.5), 1.2), Colors::white(0.25));
}

void moneyPlantPot(Canvas& canvas)
{
    // The trailing stem and its two leaves are part of the pot's picture, so they stay still while
    // the other leaves sway. They come before the pot, whose rim then hides the stem's start.
    QPainterPath stem(QPointF(70, 62));
    stem.cubicTo(QPointF(82, 66), QPointF(87, 78), QPointF(84, 98));
    stroke(canvas, stem, hexColor(0x5E8C5C), 1.6, Qt::RoundCap);
    leafAt(canvas, 84, 76, 30, 0.8, 0x6E9B6A);
    leafAt(canvas, 85, 92, 75, 0.7, 0x7FA874);
    terracottaPot(canvas);
}

// One blade: x is the middle of its base, width is measured at the base, and lean is how far the
// tip lies to the right of x, negative for left.
struct Blade {
    double x, height, lean, width;
    quint32 color;
};

constexpr std::array<Blade, 5> blades{{
    {39, 34, -13, 8, 0x4C7A55},
    {61, 37, 12, 8, 0x4C7A55},
    {44, 50, -6, 9, 0x3F6B4A},
    {56, 45, 7, 9, 0x46744F},
    {50, 56, 1, 10, 0x3A6445},
}};

// The blades start at y 64, below the top of the pot's body at 60, so the pot painted over them
// hides their flat bottoms.
constexpr double bladeBase = 64;

void snakeBlades(Canvas& canvas)
{
    for (const Blade& b : blades) {
        const QPointF tip(b.x + b.lean, bladeBase - b.height);
        // The control points sit 0.55 of the way up and 0.7 of the width to either side, so the
        // blade swells a little above its base. For the middle blade the tip is (51, 8), the
        // shoulder y 33.2, and the controls lie at x 43.3 and 57.3.
        const double shoulder = bladeBase - 0.55 * b.height;
        QPainterPath outline(QPointF(b.x - b.width / 2, bladeBase));
        outline.quadTo(QPointF(b.x - 0.7 * b.width + 0.3 * b.lean, shoulder), tip);
        outline.quadTo(QPointF(b.x + 0.7 * b.width + 0.3 * b.lean, shoulder), QPointF(b.x + b.width / 2, bladeBase));
        outline.closeSubpath();
        fill(canvas, outline, hexColor(b.color));
        stroke(canvas, outline, hexColor(0xC9C26A, 0.9), 1);
        // The bands are plain rectangles wider than the blade; the clip gives them its outline.
        canvas.clipped(outline, [&](Canvas& c) {
            for (double y : PlantDrawing::bandRows(tip.y()))
                c.fillRect(QRectF(b.x - b.width, y, std::abs(b.lean) + 2 * b.width, 1.6), hexColor(0x8DB580, 0.35));
        });
    }
}

void snakePot(Canvas& canvas)
{
    fill(canvas, rounded(QRectF(31, 60, 38, 30), 5), hexColor(0xECE5D8));
    fill(canvas, rounded(QRectF(31, 60, 8, 30), 4), Colors::white(0.35));
    fill(canvas, rounded(QRectF(60, 60, 9, 30), 4), Colors::black(0.08));
    fill(canvas, rounded(QRectF(29, 57, 42, 6), 3), hexColor(0xF6F1E8));
}

void cactusBody(Canvas& canvas)
{
    // The side arm comes first, so the body covers the place where they join.
    fill(canvas, ellipse(QRectF(27, 39, 16, 19)), hexColor(0x7FA874));
    fill(canvas, rounded(QRectF(35, 22, 30, 42), 15), hexColor(0x6E9B6A));
    QPainterPath ribs;
    // Each pair is a rib's x at both ends and the x of its control point. A curve goes halfway to
    // its control, so the left rib bows from 42 to 40 and the middle one stays straight, which
    // makes the body look round.
    for (const auto& [x, bend] : std::array<std::pair<double, double>, 3>{{{42, 38}, {50, 50}, {58, 62}}}) {
        ribs.moveTo(x, 26);
        ribs.quadTo(bend, 44, x, 62);
    }
    stroke(canvas, ribs, hexColor(0x557F52), 1.2);
    fill(canvas, rounded(QRectF(36, 24, 7, 36), 3.5), Colors::white(0.12));
    constexpr std::array<QPointF, 11> areoles{{{39, 32}, {46, 28}, {54, 28}, {61, 33}, {39, 46}, {46, 42}, {54, 42},
                                               {61, 47}, {33, 46}, {46, 55}, {54, 55}}};
    for (const QPointF& at : areoles)
        fill(canvas, ellipse(QRectF(at, QSizeF(1.6, 1.6))), hexColor(0xF3EEDC));
    for (int petal = 0; petal < 5; ++petal) {
        QTransform turn;
        // Each petal stands on the origin and is turned there by a multiple of 72 degrees before
        // the move, so all five meet at (50, 22), where the yellow centre covers their feet.
        turn.translate(50, 22);
        turn.rotate(72.0 * petal);
        fill(canvas, turn.map(ellipse(QRectF(-2.5, -8, 5, 8))), hexColor(0xF29BB0));
    }
    fill(canvas, ellipse(QRectF(47.5, 19.5, 5, 5)), hexColor(0xF8D36A));
}

void cactusPot(Canvas& canvas)
{
    fill(canvas, polygon({{32, 62}, {68, 62}, {65, 90}, {35, 90}}), hexColor(0xF4F0EA));
    // The stripes follow the pot's slanting sides: at y 67 the left side is at 32 + 3 * 5 / 28,
    // about 32.5. A change to the pot's outline has to be carried over to these corners.
    fill(canvas, polygon({{32.5, 67}, {67.5, 67}, {67.2, 70}, {32.8, 70}}), hexColor(0x7FA3C4));
    fill(canvas, polygon({{33.2, 74}, {66.8, 74}, {66.5, 76}, {33.5, 76}}), hexColor(0x7FA3C4));
    fill(canvas, polygon({{60, 62}, {68, 62}, {65, 90}, {59, 90}}), Colors::black(0.07));
    fill(canvas, rounded(QRectF(30, 58, 40, 6), 2.5), hexColor(0xFAF7F2));
}

} // namespace

QPainterPath PlantDrawing::leaf()
{
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(QPointF(5, -7), QPointF(15, -9), QPointF(22, -3));
    path.cubicTo(QPointF(17, 5), QPointF(7, 8), QPointF(0, 0));
    path.closeSubpath();
    return path;
}

std::vector<double> PlantDrawing::bandRows(double tipY)
{
    std::vector<double> rows;
    // A tip at 8 gives 57, 51 and so on up to 15, eight rows; a tip at 30 gives four. From a tip
    // at 53 downwards there are none.
    for (double y = 57; y > tipY + 4; y -= 6)
        rows.push_back(y);
    return rows;
}

QByteArray PlantDrawing::cacheKey() const
{
    return "PlantDrawing:" + rawValue(kind).toLatin1() + (part == Part::leaves ? ":leaves" : ":pot");
}

void PlantDrawing::paint(Canvas& canvas) const
{
    const bool leaves = part == Part::leaves;
    switch (kind) {
    case PlantKind::moneyPlant:
        leaves ? moneyPlantLeaves(canvas) : moneyPlantPot(canvas);
        break;
    case PlantKind::snakePlant:
        leaves ? snakeBlades(canvas) : snakePot(canvas);
        break;
    case PlantKind::cactus:
        leaves ? cactusBody(canvas) : cactusPot(canvas);
        break;
    case PlantKind::none:
        break;
    }
}
