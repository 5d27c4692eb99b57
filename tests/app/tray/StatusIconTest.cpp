#include "app/StatusIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The glyph laid over a panel of that colour, and the colour its most inked pixel shows there.
QColor strongestInkOver(const QColor& panel, const QPixmap& glyph)
{
    QImage over(glyph.size(), QImage::Format_RGB32);
    over.fill(panel);
    QPainter(&over).drawPixmap(0, 0, glyph);
    const QImage alpha = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    QPoint strongest;
    for (int y = 0; y < alpha.height(); ++y) {
        for (int x = 0; x < alpha.width(); ++x) {
            if (qAlpha(alpha.pixel(x, y)) > qAlpha(alpha.pixel(strongest)))
                strongest = QPoint(x, y);
        }
    }
    return over.pixelColor(strongest);
}

} // namespace

TEST(StatusIcon, DrawnAtEverySizeATrayAsksFor)
{
    for (const bool dark : {false, true}) {
        const QIcon icon = StatusIcon::icon(dark);
        const QList<QSize> available = icon.availableSizes();
        for (const int pixels : {16, 22, 24, 32, 48, 64, 128}) {
            SCOPED_TRACE(testing::Message() << pixels << " pixels, dark " << dark);
            EXPECT_TRUE(available.contains(QSize(pixels, pixels)));
            // Drawn at that size: the top board's middle is fully inked, not a blur of a smaller picture.
            const QImage image = icon.pixmap(QSize(pixels, pixels), 1).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(pixels, pixels));
            EXPECT_EQ(qAlpha(image.pixel(pixels / 2, int(3.6 * pixels / 18))), 255);
            EXPECT_EQ(image.pixelColor(pixels / 2, int(3.6 * pixels / 18)).rgb(), StatusIcon::ink(dark).rgb());
        }
    }
}

TEST(StatusIcon, EachInkStandsOutOnItsPanels)
{
    // Panels of common desktops, light and dark.
    const QList<QColor> lightPanels{QColor(QRgb(0xFFFFFF)), QColor(QRgb(0xF6F5F4)), QColor(QRgb(0xEFF0F1)), QColor(QRgb(0xD6D6D6)), QColor(QRgb(0xBEBEBE))};
    const QList<QColor> darkPanels{QColor(QRgb(0x000000)), QColor(QRgb(0x241F31)), QColor(QRgb(0x2E3436)), QColor(QRgb(0x31363B)), QColor(QRgb(0x4D4D4D))};
    for (const bool dark : {false, true}) {
        for (const QColor& panel : dark ? darkPanels : lightPanels) {
            for (const int pixels : {16, 24, 48}) {
                SCOPED_TRACE(testing::Message() << panel.name().toStdString() << ", " << pixels << " pixels");
                const QPixmap glyph = StatusIcon::icon(dark).pixmap(QSize(pixels, pixels), 1);
                EXPECT_GE(contrast(strongestInkOver(panel, glyph), panel), 4.5);
            }
        }
    }
}
