/*
 * Paints small pictures and checks what Silhouette::solidify makes of them. The call does two
 * things at once: it returns rectangles covering the solid pixels, and it rewrites the image it is
 * given, making those pixels opaque and clearing the rest. Each case therefore starts from a fresh
 * image. Rectangles are compared in order, from top to bottom and left to right within a band.
 */
#include "draw/Silhouette.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A transparent 10 x 6 picture with something painted on it.
QImage picture(const std::function<void(QPainter&)>& paint)
{
    QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(SilhouetteTest, TheSolidPixelsComeAsBandsOfRectangles)
{
    const struct {
        const char* name;
        std::function<void(QPainter&)> paint;
        QList<QRect> rects;
    } cases[] = {
        {"nothing drawn", [](QPainter&) {}, {}},
        {"everything", [](QPainter& p) { p.fillRect(0, 0, 10, 6, Qt::red); }, {QRect(0, 0, 10, 6)}},
        {"one block", [](QPainter& p) { p.fillRect(2, 1, 3, 4, Qt::red); }, {QRect(2, 1, 3, 4)}},
        {"two blocks side by side share their band",
         [](QPainter& p) {
             p.fillRect(1, 2, 2, 3, Qt::red);
             p.fillRect(6, 2, 3, 3, Qt::blue);
         },
         {QRect(1, 2, 2, 3), QRect(6, 2, 3, 3)}},
        {"an L splits into the rows that differ",
         [](QPainter& p) {
             // Rows 0 to 3 are solid in columns 0 and 1, rows 4 and 5 in columns 0 to 6. The two
             // fills touch in the lower rows and merge into one rectangle 7 wide.
             p.fillRect(0, 0, 2, 6, Qt::red);
             p.fillRect(2, 4, 5, 2, Qt::red);
         },
         {QRect(0, 0, 2, 4), QRect(0, 4, 7, 2)}},
        {"half opaque is solid, less is not",
         [](QPainter& p) {
             // The line runs between alpha 127 and 128.
             p.fillRect(0, 0, 5, 6, QColor(0, 0, 0, 128));
             p.fillRect(5, 0, 5, 6, QColor(0, 0, 0, 127));
         },
         {QRect(0, 0, 5, 6)}},
    };
    for (const auto& c : cases) {
        QImage image = picture(c.paint);
        EXPECT_EQ(Silhouette::solidify(image), c.rects) << c.name;
    }
}

TEST(SilhouetteTest, SolidPixelsShowTheirOwnColourOpaqueAndTheRestNothing)
{
    QImage image = picture([](QPainter& p) {
        p.fillRect(0, 0, 5, 6, QColor(200, 100, 50, 160));
        p.fillRect(5, 0, 5, 6, QColor(200, 100, 50, 60));
    });
    Silhouette::solidify(image);
    const QColor solid = image.pixelColor(1, 1);
    EXPECT_EQ(solid.alpha(), 255);
    // The format stores colours multiplied by alpha: 200 at alpha 160 is kept as about 125, and
    // dividing back can miss by a step or so.
    EXPECT_NEAR(solid.red(), 200, 2);
    EXPECT_NEAR(solid.green(), 100, 2);
    EXPECT_NEAR(solid.blue(), 50, 2);
    // The whole pixel must be 0, colour channels included, not just its alpha.
    EXPECT_EQ(image.pixel(7, 1), 0u) << "the faint shadow is dropped";
}

// Clear and opaque stretches are passed over several pixels at a time: wherever a stretch starts
// and ends in the row, and with a half-opaque pixel closing it, the rectangle is the same.
TEST(SilhouetteTest, StretchesGiveTheSameRectanglesWhereverTheyLie)
{
    for (const int start : {0, 1, 3, 4, 5, 7, 8, 9, 13}) {
        for (const int length : {1, 2, 3, 4, 5, 8, 9, 17}) {
            QImage image(37, 3, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // The inner block ends the painter before solidify reads and changes the image.
                QPainter painter(&image);
                painter.fillRect(start, 0, length, 3, Qt::red);
                painter.fillRect(start + length, 0, 1, 3, QColor(0, 0, 255, 200));
                painter.fillRect(start + length + 1, 0, 1, 3, QColor(0, 0, 255, 60));
            }
            // The closing pixel at alpha 200 counts as solid and widens the rectangle by one,
            // while the one after it at alpha 60 does not. With start 3 and length 4, columns 3 to
            // 7 are solid and column 8 is cleared.
            EXPECT_EQ(Silhouette::solidify(image), QList<QRect>{QRect(start, 0, length + 1, 3)}) << start << ' ' << length;
            EXPECT_EQ(qAlpha(image.pixel(start + length, 1)), 255) << start << ' ' << length;
            EXPECT_EQ(image.pixel(start + length + 1, 1), 0u) << start << ' ' << length;
        }
    }
}

} // namespace
