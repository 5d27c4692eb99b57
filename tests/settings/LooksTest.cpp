/*
 * Checks tables of finishes, lamps and plants against their stored texts, colours and sway. The
 * expected values are written out by hand, so a changed colour, text or amplitude has to be
 * changed here too. Other tests cover near-miss texts that must be refused and the blend that
 * shading makes. The tests share only the colour helper and can run in any order.
 */
#include "settings/Finish.h"
#include "settings/Lamp.h"
#include "settings/PlantKind.h"

#include <gtest/gtest.h>

// The finish, lamp and plant that the settings store by their raw values, and what each looks like.
namespace {

// QColor gives lowercase hex digits, so they are raised to match the tables. Alpha is left out of
// the text.
QString hex(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

TEST(Looks, FinishesAndLamps)
{
    const struct {
        Finish finish;
        const char* raw;
        const char* color;
    } finishes[] = {
        {Finish::sage, "sage", "#A7B8A1"},
        {Finish::terracotta, "terracotta", "#CF8A6C"},
        {Finish::cream, "cream", "#E6DCC8"},
        {Finish::slate, "slate", "#8197AE"},
    };
    for (const auto& c : finishes) {
        EXPECT_EQ(rawValue(c.finish), QString::fromLatin1(c.raw));
        EXPECT_EQ(fromRaw<Finish>(QString::fromLatin1(c.raw)), c.finish);
        EXPECT_EQ(hex(color(c.finish)), QString::fromLatin1(c.color));
    }
    const struct {
        Lamp lamp;
        const char* raw;
        const char* glow;
        const char* core;
    } lamps[] = {
        {Lamp::amber, "amber", "#FFD49A", "#FFF4DC"},
        {Lamp::daylight, "daylight", "#EAF0F6", "#FFFFFF"},
        {Lamp::rose, "rose", "#FFB4A8", "#FFE8E2"},
        {Lamp::moonlight, "moonlight", "#AFC6FF", "#EAF0FF"},
    };
    for (const auto& c : lamps) {
        EXPECT_EQ(fromRaw<Lamp>(QString::fromLatin1(c.raw)), c.lamp);
        EXPECT_EQ(hex(glow(c.lamp)), QString::fromLatin1(c.glow));
        EXPECT_EQ(hex(core(c.lamp)), QString::fromLatin1(c.core));
    }
    // Order counts in this comparison. The outer parentheses keep the macro from splitting its
    // arguments at the commas inside the braces.
    EXPECT_EQ(allCases<Finish>(), (std::array{Finish::sage, Finish::terracotta, Finish::cream, Finish::slate}));
    EXPECT_EQ(allCases<Lamp>(), (std::array{Lamp::amber, Lamp::daylight, Lamp::rose, Lamp::moonlight}));
}

TEST(Looks, RawValuesMatchExactly)
{
    // Matching neither trims nor folds case: "sage" is known, while "sage " and "Sage" give no
    // value.
    for (const char* text : {"Sage", "sage ", " sage", "SAGE", "", "amber "})
        EXPECT_FALSE(fromRaw<Finish>(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(fromRaw<Lamp>(u"amber "));
    EXPECT_FALSE(fromRaw<Lamp>(u"Amber"));
    EXPECT_EQ(fromRaw<Finish>(u"slate"), Finish::slate);
}

TEST(Looks, ShadedMovesTowardTheWoodShadow)
{
    for (Finish finish : allCases<Finish>()) {
        EXPECT_EQ(shaded(finish, 0).rgb(), color(finish).rgb());
        // At 1 the finish is gone entirely and the shadow colour remains, the same for all
        // finishes.
        EXPECT_EQ(hex(shaded(finish, 1)), QStringLiteral("#221C18"));
    }
    const QColor half = shaded(Finish::cream, 0.5);
    // Red of cream is 0xE6 = 230 and of the shadow 0x22 = 34, so halfway is 132, or about 0.5176.
    // The tolerance is far below one 8-bit step, 1/255 or about 0.0039.
    EXPECT_NEAR(half.redF(), (230 + 34) / 2.0 / 255, 1e-4);
    EXPECT_NEAR(half.greenF(), (220 + 28) / 2.0 / 255, 1e-4);
    EXPECT_NEAR(half.blueF(), (200 + 24) / 2.0 / 255, 1e-4);
}

TEST(PlantKind, RawValuesAndSway)
{
    const struct {
        PlantKind kind;
        const char* raw;
        double amplitude;
        QPointF pivot;
    } cases[] = {
        {PlantKind::moneyPlant, "moneyPlant", 0.8, {0.5, 0.589}},
        {PlantKind::snakePlant, "snakePlant", 0.56, {0.5, 0.62}},
        {PlantKind::cactus, "cactus", 0.24, {0.5, 0.62}},
        {PlantKind::none, "none", 0, {0.5, 0.62}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.kind), QString::fromLatin1(c.raw));
        EXPECT_EQ(fromRaw<PlantKind>(QString::fromLatin1(c.raw)), c.kind);
        EXPECT_DOUBLE_EQ(swayAmplitude(c.kind), c.amplitude);
        EXPECT_EQ(swayPivot(c.kind), c.pivot);
    }
    EXPECT_EQ(allCases<PlantKind>(),
              (std::array{PlantKind::moneyPlant, PlantKind::snakePlant, PlantKind::cactus, PlantKind::none}));
    for (const char* text : {"MoneyPlant", "Cactus", "", "none "})
        EXPECT_FALSE(fromRaw<PlantKind>(QString::fromLatin1(text))) << text;
}

} // namespace
