#include "settings/Finish.h"
#include "settings/Lamp.h"
#include "windows/Swatch.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage drawn(Swatch& swatch)
{
    return swatch.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

TEST(Swatch, DrawsItsDiscAndTheRingOnlyForTheCurrentChoice)
{
    bool current = false;
    Swatch finish({color(Finish::terracotta), color(Finish::terracotta), 0.18}, [&] { return current; },
                  QStringLiteral("Terracotta"), QStringLiteral("Terracotta finish"));
    const QColor accent = finish.palette().color(QPalette::Highlight);
    EXPECT_EQ(finish.size(), QSize(30, 30));
    // The disc fills the middle; the ring lies in the outer 2 points, clear of the disc by a point.
    EXPECT_TRUE(near(drawn(finish).pixelColor(15, 15), hexColor(0xCF8A6C)));
    EXPECT_FALSE(near(drawn(finish).pixelColor(15, 1), accent));
    current = true;
    EXPECT_TRUE(near(drawn(finish).pixelColor(15, 1), accent));
    EXPECT_TRUE(near(drawn(finish).pixelColor(1, 15), accent));
    EXPECT_FALSE(near(drawn(finish).pixelColor(15, 2), accent)) << "a point's gap between ring and disc";

    Swatch lamp({core(Lamp::rose), glow(Lamp::rose), 0.15}, [] { return false; }, QStringLiteral("Rose"),
                QStringLiteral("Rose light"));
    const QImage light = drawn(lamp);
    // The light runs from the centre colour out to the edge colour.
    EXPECT_TRUE(near(light.pixelColor(15, 15), hexColor(0xFFE8E2)));
    const QColor outer = light.pixelColor(15, 5);
    EXPECT_LT(outer.green(), 0xE8);
    EXPECT_GE(outer.green(), 0xB4 - 8);
}

} // namespace
