#include "app/StatusIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage glyph(bool dark, int scale)
{
    return StatusIcon::icon(dark).pixmap(QSize(18, 18), scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(StatusIcon, GlyphPixels)
{
    struct Case {
        const char* what;
        int scale;
        QPoint pixel;
        bool inked;
    };
    // Points of the 18 x 18 glyph in pixels of the named scale.
    const Case cases[]{
        {"top board", 1, {9, 3}, true},
        {"top board", 2, {18, 7}, true},
        {"left side of the body", 2, {7, 20}, true},
        {"seam between the doors", 2, {18, 25}, true},
        {"left handle", 2, {15, 19}, true},
        {"right handle", 2, {20, 19}, true},
        {"left leg", 2, {10, 31}, true},
        {"inside the left door", 1, {6, 10}, false},
        {"inside the left door", 2, {12, 20}, false},
        {"corner", 1, {0, 0}, false},
        {"corner", 2, {35, 35}, false},
    };
    for (const bool dark : {false, true}) {
        const QRgb ink = dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << c.scale << "x, dark " << dark);
            const QImage image = glyph(dark, c.scale);
            ASSERT_EQ(image.size(), QSize(18, 18) * c.scale);
            const QRgb pixel = image.pixel(c.pixel);
            if (c.inked)
                EXPECT_EQ(pixel, ink);
            else
                EXPECT_EQ(qAlpha(pixel), 0);
        }
    }
}

TEST(StatusIcon, DrawnOnce)
{
    EXPECT_EQ(StatusIcon::icon(false).cacheKey(), StatusIcon::icon(false).cacheKey());
    EXPECT_NE(StatusIcon::icon(false).cacheKey(), StatusIcon::icon(true).cacheKey());
}
