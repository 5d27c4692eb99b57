/*
 * Checks how ScenarioSteps spells numbers, rectangles, sizes and lists of names as text.
 */
#include "dev/ScenarioSteps.h"

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
    double value;
    const char* text;
};

class ScenarioStepsDecimal : public testing::TestWithParam<DecimalCase> {};

// Whole numbers gain ".0", as 182 becomes 182.0, while 203.45 keeps the digits it has. Zero and
// negative values follow the same rule.
TEST_P(ScenarioStepsDecimal, AlwaysHasAFractionalPart)
{
    EXPECT_EQ(ScenarioSteps::decimal(GetParam().value).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ScenarioStepsDecimal,
                         testing::Values(DecimalCase{0, "0.0"}, DecimalCase{182, "182.0"}, DecimalCase{203.45, "203.45"},
                                         DecimalCase{-2000, "-2000.0"}, DecimalCase{0.5, "0.5"}));

TEST(ScenarioSteps, ARectangleIsItsOriginAndSizeInParentheses)
{
    EXPECT_EQ(ScenarioSteps::rect(QRectF(778, 467.5, 364, 506.5)).toStdString(), "(778.0, 467.5, 364.0, 506.5)");
}

TEST(ScenarioSteps, ASizeIsItsWidthAndHeightInParentheses)
{
    EXPECT_EQ(ScenarioSteps::size({364, 506.5}), QStringLiteral("(364.0, 506.5)"));
    EXPECT_EQ(ScenarioSteps::size({280, 409}), QStringLiteral("(280.0, 409.0)"));
}

// Tax stays ahead of Bills, so the list isn't sorted. An empty list still gives its brackets.
TEST(ScenarioSteps, NamesAreQuotedInBracketsInTheirOrder)
{
    EXPECT_EQ(ScenarioSteps::names({}).toStdString(), "[]");
    EXPECT_EQ(ScenarioSteps::names({QStringLiteral("Tax"), QStringLiteral("Bills")}).toStdString(), "[\"Tax\", \"Bills\"]");
}

} // namespace
