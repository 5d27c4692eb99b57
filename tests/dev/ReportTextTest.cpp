/*
 * Checks that sizes print with a fractional part even when whole: 280 becomes 280.0.
 */
#include "dev/ReportText.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportTextTest, SizesAreWidthAndHeightWithFractionalParts)
{
    EXPECT_EQ(ReportText::size({364, 506.5}), QStringLiteral("(364.0, 506.5)"));
    EXPECT_EQ(ReportText::size({280, 409}), QStringLiteral("(280.0, 409.0)"));
}

} // namespace
