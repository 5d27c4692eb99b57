/*
 * Pins the shared colours to literal values: opaque ones are compared as hex text, while tints and
 * opacities are compared as fractions with a small tolerance.
 */
#include "cabinet/views/Night.h"
#include "cabinet/views/Palette.h"

#include <gtest/gtest.h>

namespace {

QString hex(const QColor& color)
{
    // HexRgb leaves out the alpha, so a colour that differs only in opacity passes; upper case
    // matches the expected strings.
    return color.name(QColor::HexRgb).toUpper();
}

TEST(Palette, HexColorIgnoresTheTopByte)
{
    EXPECT_EQ(hexColor(0xFF123456), hexColor(0x123456));
    EXPECT_EQ(hex(hexColor(0xAB123456)), QStringLiteral("#123456"));
    // Opacity comes from the second argument alone, and the tolerance absorbs QColor's 16-bit
    // rounding.
    EXPECT_NEAR(hexColor(0x123456, 0.5).alphaF(), 0.5, 1e-4);
}

TEST(Palette, FixedColours)
{
    const struct {
        QColor color;
        const char* hex;
    } cases[] = {
        {Palette::oakDark(), "#B88F62"},   {Palette::brass(), "#C9A45C"},      {Palette::brassLight(), "#EAD39C"},
        {Palette::brassDark(), "#9C7A3C"}, {Palette::charcoal(), "#3B3F44"},   {Palette::velvet(), "#74283A"},
        {Palette::paper(), "#FBFAF6"},     {Palette::ink(), "#34407A"},        {Palette::shelfTop()[0], "#A9845D"},
        {Palette::shelfTop()[1], "#CDAA7F"}, {Palette::shelfEdge()[0], "#E1C398"}, {Palette::shelfEdge()[1], "#B88F62"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(c.color), QString::fromLatin1(c.hex));
    EXPECT_NEAR(Night::tint().redF(), 0.75, 1e-4);
    EXPECT_NEAR(Night::tint().blueF(), 0.80, 1e-4);
    // An alpha rounded to 8 bits would fail here: 66/255 is 0.2588, more than 0.001 from 0.26.
    EXPECT_NEAR(Night::rim()[0].alphaF(), 0.26, 1e-3);
    EXPECT_NEAR(Night::rim()[1].alphaF(), 0.05, 1e-3);
}

} // namespace
