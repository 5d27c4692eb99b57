/*
 * Checks what a Canvas paints by drawing small scenes into images and probing single pixels. The
 * early tests cover gradients, tints and strokes; the middle ones shadows, group opacity and
 * clipping; the last ones faces turned in perspective. Shadow masks and face pictures go through
 * an ImageCache, whose hit and miss counters show what was painted anew and what was reused. The
 * strip drawing of turned() is measured against projected(), which serves as the reference.
 */
#include "draw/Canvas.h"
#include "draw/Rotation3D.h"

#include "Pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(Canvas, LinearGradientRunsBetweenUnitPoints)
{
    const LinearGradient gradient{{{QColor(255, 0, 0), 0}, {QColor(0, 0, 255), 1}}, {0, 0.5}, {1, 0.5}};
    const QImage image = renderImage({100, 10}, 1, [&](Canvas& c) { c.fillRect(QRectF(0, 0, 100, 10), gradient); });
    // The centre of the first pixel lies 0.5 percent along the gradient, so red has dropped to 255
    // * 0.995, about 254, and blue has risen to 1.
    EXPECT_LE(colorDistance(pixelAt(image, {0.5, 5}), QColor(254, 0, 1)), 3);
    EXPECT_LE(colorDistance(pixelAt(image, {99.5, 5}), QColor(1, 0, 254)), 3);
    EXPECT_LE(colorDistance(pixelAt(image, {50, 5}), QColor(128, 0, 127)), 3);
}

TEST(Canvas, GradientStopsKeepTheirOrderButDrawSorted)
{
    const GradientStops stops{{QColor(0, 0, 255), 1}, {QColor(255, 0, 0), 0}};
    const LinearGradient gradient = LinearGradient::leadingToTrailing(stops);
    // The stops stay in the order given, so comparing gradients sees the caller's list; sorting
    // happens for painting only. Red, listed second but placed at 0, still appears on the left.
    EXPECT_EQ(gradient.stops, stops);
    const QImage image = renderImage({100, 10}, 1, [&](Canvas& c) { c.fillRect(QRectF(0, 0, 100, 10), gradient); });
    EXPECT_GT(pixelAt(image, {1, 5}).red(), 240);
    EXPECT_GT(pixelAt(image, {99, 5}).blue(), 240);
    // One stop is one colour.
    const QImage single = renderImage({10, 10}, 1, [&](Canvas& c) {
        c.fillRect(QRectF(0, 0, 10, 10), LinearGradient::topToBottom({{QColor(0, 128, 0), 0.3}}));
    });
    // With a single stop its position of 0.3 has no effect: the colour fills the whole rectangle.
    EXPECT_EQ(pixelAt(single, {5, 5}), QColor(0, 128, 0));
}

TEST(Canvas, EllipticalGradientFollowsTheBox)
{
    // Centre colour at the centre, the last colour from the inscribed ellipse on.
    const EllipticalGradient gradient{{{QColor(255, 255, 255), 0}, {QColor(0, 0, 0), 1}}, {0.5, 0.5}, 0, 0.5};
    // The radii are fractions of each side, so 0.5 means 100 pixels across and 25 down. The points
    // (150, 25) and (100, 37.5) are both half way out and must match.
    const QImage image = renderImage({200, 50}, 1, [&](Canvas& c) { c.fillRect(QRectF(0, 0, 200, 50), gradient); });
    EXPECT_GT(pixelAt(image, {100, 25}).red(), 245);
    // Half way to the edge along either axis gives the same colour: the gradient is stretched.
    EXPECT_LE(colorDistance(pixelAt(image, {150, 25}), pixelAt(image, {100, 37.5})), 6);
    EXPECT_LT(pixelAt(image, {199.5, 25}).red(), 6);
    // A start fraction holds the first colour inside it.
    const EllipticalGradient ring{{{QColor(255, 0, 0), 0}, {QColor(0, 0, 255), 1}}, {0.5, 0.5}, 0.25, 0.5};
    const QImage held = renderImage({100, 100}, 1, [&](Canvas& c) { c.fillRect(QRectF(0, 0, 100, 100), ring); });
    // In a box of 100 the start fraction 0.25 is a radius of 25, so a point 10 from the centre is
    // still pure red. The next probe, 37 out, is (37 - 25) / 25, nearly half way to blue.
    EXPECT_GT(pixelAt(held, {60, 50}).red(), 250);
    EXPECT_GT(pixelAt(held, {50, 87}).blue(), 80);
}

TEST(Canvas, TintMultipliesEverySourceColour)
{
    const QColor night = QColor::fromRgbF(0.75, 0.76, 0.80);
    const QImage image = renderImage({20, 10}, 1, [&](Canvas& c) {
        // The multiplier has to reach solid colours and gradient stops alike, so one square of
        // each is drawn. White becomes 255 * 0.75, 0.76 and 0.80, or 191, 194 and 204; (200, 100,
        // 50) becomes (150, 76, 40).
        c.tinted(night, [](Canvas& t) {
            t.fillRect(QRectF(0, 0, 10, 10), QColor(Qt::white));
            t.fillRect(QRectF(10, 0, 10, 10), LinearGradient::topToBottom({{QColor(200, 100, 50), 0}, {QColor(200, 100, 50), 1}}));
        });
    });
    EXPECT_LE(colorDistance(pixelAt(image, {5, 5}), QColor(191, 194, 204)), 1);
    EXPECT_LE(colorDistance(pixelAt(image, {15, 5}), QColor(150, 76, 40)), 1);
    // White as the multiplier changes nothing.
    const QImage day = renderImage({10, 10}, 1, [](Canvas& c) {
        c.tinted(Qt::white, [](Canvas& t) { t.fillRect(QRectF(0, 0, 10, 10), QColor(12, 34, 56)); });
    });
    EXPECT_EQ(pixelAt(day, {5, 5}), QColor(12, 34, 56));
}

TEST(Canvas, StrokeStaysInsideTheEdge)
{
    const QImage image = renderImage({40, 40}, 2, [](Canvas& c) {
        c.strokeInside(Shape::rectangle(), QRectF(10, 10, 20, 20), 2, QColor(Qt::red));
    });
    // The line must cover 10 to 12. At 2 pixels a point, 10.25 and 11.75 are the centres of the
    // first and last covered pixels, while 9.75 and 12.25 are their neighbours outside the line. A
    // line centred on the edge would cover 9 to 11 and fail.
    EXPECT_GT(pixelAt(image, {10.25, 20}, 2).alpha(), 250);
    EXPECT_GT(pixelAt(image, {11.75, 20}, 2).alpha(), 250);
    EXPECT_LT(pixelAt(image, {9.75, 20}, 2).alpha(), 5);
    EXPECT_LT(pixelAt(image, {12.25, 20}, 2).alpha(), 5);
    // A polygon has no simple inset: the doubled line clipped to it gives the same.
    const QImage triangle = renderImage({40, 40}, 2, [](Canvas& c) {
        // These corners make up the same square as before, so the same probes apply to the clipped
        // way of drawing.
        c.strokeInside(Shape::polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), QRectF(10, 10, 20, 20), 2, QColor(Qt::red));
    });
    EXPECT_GT(pixelAt(triangle, {10.25, 20}, 2).alpha(), 250);
    EXPECT_LT(pixelAt(triangle, {9.75, 20}, 2).alpha(), 5);
    EXPECT_LT(pixelAt(triangle, {12.25, 20}, 2).alpha(), 5);
}

TEST(Canvas, DropShadowIsABlurredOffsetSilhouette)
{
    ImageCache cache;
    // The offset moves the silhouette from y 20 to 50 down to y 26 to 56; the probes below are
    // placed around these two edges.
    const Shadow shadow{QColor(0, 0, 0, 128), 4, {0, 6}};
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        Canvas canvas(painter, Qt::white, &cache);
        canvas.dropShadow(Shape::rectangle(), QRectF(20, 20, 40, 30), shadow);
    }
    // Under the middle, fully shadowed at the colour's opacity; soft at the edge; none far off.
    EXPECT_NEAR(pixelAt(image, {40, 45}).alpha(), 128, 3);
    // The shadow's edge, 56, lies between these two rows: half shadow on average.
    EXPECT_NEAR((pixelAt(image, {40, 55}).alpha() + pixelAt(image, {40, 56}).alpha()) / 2.0, 64, 4);
    // Row 67 is 11 below the shadow's lower edge, beyond the reach of the blur. Row 21 is above
    // its upper edge at 26 and row 30 below it, so the first must be fainter.
    EXPECT_LT(pixelAt(image, {40, 67}).alpha(), 3);
    EXPECT_LT(pixelAt(image, {40, 21}).alpha(), pixelAt(image, {40, 30}).alpha());
}

TEST(Canvas, WithoutACacheHandedOverItsImagesStayItsOwn)
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const Shadow shadow{QColor(0, 0, 0, 128), 4, {0, 6}};
    // No cache is passed, so the canvas uses one of its own: the first shadow is a miss, the
    // identical second one a hit.
    Canvas first(painter);
    first.dropShadow(Shape::rectangle(), QRectF(20, 20, 40, 30), shadow);
    first.dropShadow(Shape::rectangle(), QRectF(20, 20, 40, 30), shadow);
    EXPECT_EQ(first.cache().misses(), 1);
    EXPECT_EQ(first.cache().hits(), 1) << "kept for the canvas's own later use";

    const Canvas second(painter);
    EXPECT_EQ(second.cache().misses() + second.cache().hits(), 0) << "nothing shared with another canvas";
    EXPECT_NE(&second.cache(), &first.cache());
}

TEST(Canvas, ShadowMasksAreCachedByShapeSizeRadiusAndScale)
{
    ImageCache cache;
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Canvas canvas(painter, Qt::white, &cache);
    const Shadow shadow{QColor(0, 0, 0, 60), 3, {0, 2}};
    // Position, colour and offset are left out of the cache key, since they only affect how a
    // finished mask is put down. Three shadows that differ in these alone cost one miss and two
    // hits.
    canvas.dropShadow(Shape::continuous(5), QRectF(10, 10, 40, 40), shadow);
    canvas.dropShadow(Shape::continuous(5), QRectF(90, 70, 40, 40), shadow); // moved only
    canvas.dropShadow(Shape::continuous(5), QRectF(90, 70, 40, 40), {QColor(0, 0, 0, 200), 3, {4, 4}});
    EXPECT_EQ(cache.misses(), 1);
    EXPECT_EQ(cache.hits(), 2);
    // A different shape parameter, width or blur radius each needs a new mask, which takes the
    // misses from 1 to 4.
    canvas.dropShadow(Shape::continuous(6), QRectF(10, 10, 40, 40), shadow);
    canvas.dropShadow(Shape::continuous(5), QRectF(10, 10, 41, 40), shadow);
    canvas.dropShadow(Shape::continuous(5), QRectF(10, 10, 40, 40), {QColor(0, 0, 0, 60), 2, {0, 2}});
    EXPECT_EQ(cache.misses(), 4);
    // The mask depends on the painter's scale too: one made at scale 1 would be too coarse at
    // scale 2.
    painter.scale(2, 2);
    canvas.dropShadow(Shape::continuous(5), QRectF(10, 10, 40, 40), shadow);
    EXPECT_EQ(cache.misses(), 5);
    // A silhouette path is keyed by its outline, wherever it stands.
    QPainterPath ring;
    // With the odd-even rule the inner ellipse is a hole, so the silhouette is a ring and not a
    // filled oval.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QRectF(0, 0, 11, 14));
    ring.addEllipse(QRectF(2.5, 2.5, 6, 9));
    canvas.dropShadow(ring, shadow);
    // The translated ring shares the first one's mask, so the two draws add a single miss.
    canvas.dropShadow(ring.translated(30, 5), shadow);
    EXPECT_EQ(cache.misses(), 6);
}

TEST(Canvas, InnerShadowFallsFromTheEdgeInside)
{
    const QImage image = renderImage({60, 60}, 1, [](Canvas& c) {
        const QRectF rect(10, 10, 40, 40);
        c.fill(Shape::rectangle(), rect, QColor(Qt::white));
        c.innerShadow(Shape::rectangle(), rect, {QColor(0, 0, 0, 153), 5, {0, 4}});
    });
    // The offset pushes the shadow's upper edge from 10 to 14, so row 11 lies well inside the dark
    // band. The lower edge moves out to 54, so row 48 stays nearly white. At full strength, alpha
    // 153 would darken white to 255 * 0.4 = 102.
    const QColor top = pixelAt(image, {30, 11});
    const QColor middle = pixelAt(image, {30, 30});
    const QColor bottom = pixelAt(image, {30, 48});
    EXPECT_LT(top.red(), 170);
    EXPECT_GT(middle.red(), 250);
    EXPECT_GT(bottom.red(), 245);
    // Nothing spills outside the shape.
    EXPECT_LT(pixelAt(image, {30, 8}).alpha(), 3);
}

TEST(Canvas, GroupOpacityDrawsOverlapsOnce)
{
    // The two rectangles overlap from x 20 to 30; the probe at x 25 tells group opacity from
    // opacity applied to each child.
    const auto children = [](Canvas& c) {
        c.fillRect(QRectF(0, 0, 30, 20), QColor(Qt::red));
        c.fillRect(QRectF(20, 0, 30, 20), QColor(Qt::red));
    };
    const QImage grouped = renderImage({50, 20}, 1, [&](Canvas& c) { c.layer(QRectF(0, 0, 50, 20), 0.5, children); });
    EXPECT_NEAR(pixelAt(grouped, {10, 10}).alpha(), 128, 2);
    EXPECT_NEAR(pixelAt(grouped, {25, 10}).alpha(), 128, 2);
    // Without a group each child fades on its own and the overlap is darker.
    const QImage separate = renderImage({50, 20}, 1, [&](Canvas& c) {
        c.painter().setOpacity(0.5);
        children(c);
    });
    // Two layers of half opacity cover 1 - 0.5 * 0.5 = 0.75, and 0.75 * 255 is about 191. The
    // group gives 128 at the same place.
    EXPECT_NEAR(pixelAt(separate, {25, 10}).alpha(), 191, 2);
    // Scaled and rotated layers are drawn at device resolution, in place.
    const QImage turned = renderImage({100, 100}, 2, [&](Canvas& c) {
        c.rotated(90, QPointF(50, 50), [&](Canvas& r) { r.layer(QRectF(40, 40, 20, 10), 0.5, [](Canvas& l) {
            l.fillRect(QRectF(40, 40, 20, 10), QColor(Qt::blue));
        }); });
    });
    // A quarter turn about (50, 50) takes the rectangle from x 40 to 60, y 40 to 50 over to x 50
    // to 60, y 40 to 60. The point (45, 45) was inside before the turn and must now be empty, so a
    // layer left in its unturned place fails.
    EXPECT_NEAR(pixelAt(turned, {55, 45}, 2).alpha(), 128, 2);
    EXPECT_LT(pixelAt(turned, {45, 45}, 2).alpha(), 3);
}

TEST(Canvas, ClippingIsAntialiased)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 40, 40));
    const QImage image = renderImage({40, 40}, 1, [&](Canvas& c) {
        c.clipped(circle, [](Canvas& inner) { inner.fillRect(QRectF(0, 0, 40, 40), QColor(Qt::green)); });
    });
    EXPECT_GT(pixelAt(image, {20, 20}).alpha(), 250);
    EXPECT_LT(pixelAt(image, {1, 1}).alpha(), 3);
    int partial = 0;
    // Row 6 crosses the circle's edge once on each side, and each crossing should leave at least
    // one partly covered pixel. A hard-edged clip would leave none.
    for (int x = 0; x < 40; ++x) {
        const int a = image.pixelColor(x, 6).alpha();
        partial += a > 10 && a < 245;
    }
    EXPECT_GE(partial, 2);
}

TEST(Canvas, ClippingWorksInPerspective)
{
    // A clip drawn live through a door's turn (the key's tassel) keeps what lies inside it.
    QPainterPath tassel;
    tassel.addRect(QRectF(20, 30, 10, 20));
    const QImage image = renderImage({100, 100}, 2, [&](Canvas& c) {
        // QTransform products apply the left factor first, so the face is turned in its own
        // coordinates and then scaled to the device.
        c.painter().setWorldTransform(Rotation3D::rotationY(20, QPointF(60, 40), QSizeF(60, 80), 0.45) * c.painter().worldTransform());
        c.clipped(tassel, [](Canvas& inner) { inner.fillRect(QRectF(0, 0, 60, 80), QColor(Qt::red)); });
    });
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inside += image.pixelColor(x, y).alpha() > 250;
    // The clip is 10 by 20 points, or 4 * 10 * 20 = 800 pixels at scale 2 before the turn. The
    // limits of 400 and 1600 leave room for perspective yet catch both a lost drawing and an
    // ignored clip, since the full 60 by 80 fill is about 19200 pixels.
    EXPECT_GT(inside, 4 * 10 * 20 / 2);
    EXPECT_LT(inside, 4 * 10 * 20 * 2);
}

TEST(Canvas, ProjectedFacesAreCachedAndDrawnInPerspective)
{
    ImageCache cache;
    const QSizeF size(50, 100);
    const auto face = [&](Canvas& c) {
        c.fillRect(QRectF(QPointF(0, 0), size), QColor(Qt::red));
    };
    // Each call clears the image and makes a new painter and canvas, but the cache is shared, so
    // the counters add up over the calls.
    const auto draw = [&](double degrees, QImage& image) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(100, 50);
        Canvas canvas(painter, Qt::white, &cache);
        // The hinge is the middle of the face's right edge. With the painter moved by (100, 50) it
        // stands at x 150, y 100 in the image.
        const QTransform turn = Rotation3D::rotationY(degrees, QPointF(50, 50), size, 0.45);
        canvas.projected(turn, size, "test-face", Rotation3D::maxMagnification(size, 0.45), face);
    };
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    // Flat: kept at its pixel position and copied back unchanged.
    draw(0, image);
    const QImage flat = image.copy();
    draw(0, image);
    EXPECT_EQ(cache.misses(), 1);
    EXPECT_EQ(cache.hits(), 1);
    EXPECT_EQ(image, flat);
    // The face starts exactly at x 100, so the pixels on either side are full and empty: the flat
    // copy is not blurred by resampling.
    EXPECT_GT(pixelAt(image, {100.5, 50.5}).alpha(), 250);
    EXPECT_LT(pixelAt(image, {99.5, 50.5}).alpha(), 5);
    draw(60, image);
    draw(60, image);
    // The turned face needs a cached picture apart from the flat one, which makes the second miss;
    // drawing it again makes the second hit.
    EXPECT_EQ(cache.misses(), 2);
    EXPECT_EQ(cache.hits(), 2);
    // Turned 60 degrees about its right edge (at x 150): half as wide, its far edge taller.
    EXPECT_GT(pixelAt(image, {149, 100}).alpha(), 250);
    EXPECT_LT(pixelAt(image, {117, 100}).alpha(), 5);
    EXPECT_GT(pixelAt(image, {130, 100}).alpha(), 250);
    EXPECT_GT(pixelAt(image, {130, 48}).alpha(), 250); // above the unturned top (y 50)
    EXPECT_LT(pixelAt(image, {149, 48}).alpha(), 5);   // the hinge keeps its height
    // Edge-on: nothing at all.
    draw(90, image);
    // Every fifth pixel in both directions is enough to find a stray face; the assertion stops at
    // the first one.
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            ASSERT_LT(image.pixelColor(x, y).alpha(), 5);
}

// A face with detail everywhere: coloured squares, a diagonal sheen and thin lines.
void busyFace(Canvas& c, QSizeF size)
{
    // Neighbouring squares differ in hue by 71 across and 37 down, so a shift of the picture shows
    // up as a colour change. The last squares may reach past the face: at width 147 the final
    // column runs from 144 to 156.
    for (int row = 0; row * 12 < size.height(); ++row)
        for (int col = 0; col * 12 < size.width(); ++col)
            c.fillRect(QRectF(col * 12, row * 12, 12, 12), QColor::fromHsv((row * 37 + col * 71) % 360, 160, 220));
    c.fillRect(QRectF(QPointF(0, 0), size), LinearGradient{{{QColor(255, 255, 255, 90), 0}, {QColor(0, 0, 0, 60), 1}}, {0, 0}, {1, 1}});
    for (double x = 3; x < size.width(); x += 17)
        c.fillRect(QRectF(x, 0, 1, size.height()), QColor(20, 20, 20));
}

// The mean catches a small error spread over the picture, the share of far pixels a large one
// confined to a few places such as shifted edges.
struct Difference {
    double mean = 0;
    double far = 0; // share of pixels off by more than 24 in some channel
};

// Both images must have the same size, as the loops run over the first and read the second at the
// same place. Pixels clear in both are skipped, or the empty surroundings would dilute the result;
// a pixel clear in just one still counts. If nothing is counted both figures are 0.
Difference compare(const QImage& a, const QImage& b)
{
    double sum = 0;
    int far = 0;
    int counted = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int d = colorDistance(a.pixelColor(x, y), b.pixelColor(x, y));
            if (a.pixelColor(x, y).alpha() == 0 && b.pixelColor(x, y).alpha() == 0)
                continue;
            ++counted;
            sum += d;
            far += d > 24;
        }
    return {counted ? sum / counted : 0, counted ? double(far) / counted : 0};
}

// Gives the smallest rectangle around the pixels more than half opaque, so faint antialiased
// fringes don't widen it. It stays a null rectangle when there are none.
QRect opaque(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(Canvas, TurnedFacesAreStripsThatMatchThePerspective)
{
    const QSizeF size(147, 424);
    // Draws the same face through turned() or projected(), so that two calls differ only in the
    // way of drawing. With keep set, turned() also stores the finished picture in the cache.
    const auto draw = [&](double degrees, bool leading, bool strips, bool keep, ImageCache& cache) {
        QImage image(700, 1100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        // At scale 2 the offset comes to 200.6 and 101.4 pixels, so the face does not start on a
        // pixel boundary and both ways have to handle fractions.
        painter.translate(100.3, 50.7);
        Canvas canvas(painter, Qt::white, &cache);
        const QPointF hinge(leading ? 0 : size.width(), size.height() / 2);
        // The sign of the angle follows the hinge side, which makes the leading and trailing turns
        // mirror images.
        const QTransform turn = Rotation3D::rotationY(leading ? -degrees : degrees, hinge, size, 0.45);
        const double oversample = Rotation3D::maxMagnification(size, 0.45);
        const auto face = [&](Canvas& c) { busyFace(c, size); };
        if (strips)
            canvas.turned(turn, size, "busy", oversample, face, {}, keep);
        else
            canvas.projected(turn, size, "busy", oversample, face);
        return image;
    };
    // Hard edges land a fraction of a pixel apart at most; everything else agrees.
    for (const double degrees : {5.0, 20.0, 55.0, 128.0, 170.0}) {
        for (const bool leading : {true, false}) {
            // A fresh cache for each angle and side keeps pictures from earlier rounds out of the
            // miss count.
            ImageCache cache;
            const QImage perspective = draw(degrees, leading, false, false, cache);
            const QImage strips = draw(degrees, leading, true, false, cache);
            const Difference d = compare(perspective, strips);
            EXPECT_LT(d.mean, 2.5) << degrees << (leading ? " leading" : " trailing");
            // Fewer than 3 in 100 covered pixels may be off by more than 24, which allows for hard
            // edges landing slightly apart.
            EXPECT_LT(d.far, 0.03) << degrees << (leading ? " leading" : " trailing");

            // At rest the finished picture is kept: the same pixels, and no new painting later.
            const QImage kept = draw(degrees, leading, true, true, cache);
            // The count is taken after the first kept drawing, which may still have to paint. The
            // repeat must give identical pixels and add no miss.
            const qsizetype misses = cache.misses();
            EXPECT_EQ(draw(degrees, leading, true, true, cache), kept);
            EXPECT_EQ(cache.misses(), misses);
            EXPECT_LT(compare(kept, strips).mean, 1.5) << degrees;
        }
    }
    // Nearly edge-on the face is a sliver of a few pixels, in the same place.
    for (const double degrees : {89.0, 91.0}) {
        ImageCache cache;
        const QImage perspective = draw(degrees, true, false, false, cache);
        const QImage strips = draw(degrees, true, true, false, cache);
        const QRect a = opaque(perspective);
        const QRect b = opaque(strips);
        // One degree from edge-on, the 147 points shrink to about 147 * 0.0175 * 2 = 5 pixels. So
        // thin a sliver is compared by its bounds, with the shifts of opposite edges added
        // together.
        EXPECT_LE(a.width(), 8) << degrees;
        EXPECT_LE(std::abs(a.left() - b.left()) + std::abs(a.right() - b.right()), 1) << degrees;
        EXPECT_LE(std::abs(a.top() - b.top()) + std::abs(a.bottom() - b.bottom()), 2) << degrees;
    }
}

TEST(Canvas, TurnedFallsBackToThePerspectiveWhenVerticalsTilt)
{
    // A turn about a horizontal axis bends vertical lines: drawn as projected() draws it.
    const QSizeF size(50, 100);
    // QTransform puts each new step before the earlier ones, so a point is first moved to bring
    // the face's centre to the origin, then turned, then moved back. The face therefore tilts
    // about its own middle.
    QTransform tilt;
    tilt.translate(25, 50);
    tilt.rotate(40, Qt::XAxis);
    tilt.translate(-25, -50);
    const auto face = [&](Canvas& c) { busyFace(c, size); };
    const QImage a = renderImage({200, 200}, 2, [&](Canvas& c) { c.moved({50, 50}, [&](Canvas& d) { d.projected(tilt, size, {}, 1, face); }); });
    const QImage b = renderImage({200, 200}, 2, [&](Canvas& c) { c.moved({50, 50}, [&](Canvas& d) { d.turned(tilt, size, {}, 1, face); }); });
    // Exact equality is possible because both calls take the same path here; strips would differ
    // slightly at hard edges.
    EXPECT_EQ(a, b);
}

} // namespace
