#include "dev/ReportText.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportTextTest, NumbersAlwaysShowAFractionalPart)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0.0"}, {1, "1.0"}, {203.45, "203.45"}, {506.5, "506.5"}, {-4000, "-4000.0"}, {1e7, "10000000.0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ReportText::decimal(value), QString::fromLatin1(text)) << value;
}

TEST(ReportTextTest, RectanglesSizesAndNamesTakeTheirBrackets)
{
    EXPECT_EQ(ReportText::rect({780, 472.5, 364, 507}), QStringLiteral("(780.0, 472.5, 364.0, 507.0)"));
    EXPECT_EQ(ReportText::size({364, 506.5}), QStringLiteral("(364.0, 506.5)"));
    EXPECT_EQ(ReportText::names({}), QStringLiteral("[]"));
    EXPECT_EQ(ReportText::names({QStringLiteral("Bills"), QStringLiteral("a “b”")}),
              QStringLiteral("[\"Bills\", \"a “b”\"]"));
}

} // namespace
