#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// A failed comparison of Qt values says what the values were, as text.
namespace {

TEST(QtPrintersTest, QtValuesPrintAsText)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Schränke \"A\"")), "\"Schränke \"A\"\"");
    EXPECT_EQ(::testing::PrintToString(QByteArrayLiteral("ok\n\x01")), "\"ok\\n\\x01\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "{\"a\", \"b\"}");
    EXPECT_EQ(::testing::PrintToString(QUrl(QStringLiteral("https://127.0.0.1/feed"))), "\"https://127.0.0.1/feed\"");
    EXPECT_EQ(::testing::PrintToString(QPointF(1.5, 2)), "(1.5, 2)");
    EXPECT_EQ(::testing::PrintToString(QRectF(1, 2, 3.5, 4)), "(1, 2) 3.5 x 4");
    EXPECT_EQ(::testing::PrintToString(QSize(48, 32)), "48 x 32");
    EXPECT_EQ(::testing::PrintToString(QColor(0x12, 0x34, 0x56)), "#ff123456");
}

TEST(QtPrintersTest, AFailedComparisonNamesBothTexts)
{
    // The expressions are in the message anyway; the values are there only when printed as text.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("Binders"), QStringLiteral("Papers")), "Which is: \"Papers\"");
}

} // namespace
