/*
 * Checks where ShelfLayout puts papers on the shelves and in the locker, which ones it leaves out,
 * and which card answers a point. Each test makes sample papers, builds a layout with shelves() or
 * locker() and compares its cards with fixed coordinates. The cards of the bottom shelf come first
 * in the list, and several checks by index depend on that.
 */
#include "cabinet/layout/ShelfLayout.h"

#include "LayoutSamples.h"

#include <gtest/gtest.h>

namespace {

int countOnBaseline(const ShelfLayout& layout, double baseline)
{
    return int(std::count_if(layout.cards.cbegin(), layout.cards.cend(),
                             [&](const ShelfLayout::Card& c) { return c.frame.bottom() == baseline; }));
}

TEST(ShelfLayout, Shelves)
{
    // In each row bottom and middle add up to cards. The boundaries are 6 to 7, where the warranty
    // box goes and the first card moves from 146 to 24; 14 to 15, where the cookie tin goes and
    // the middle shelf comes into use; and 35 to 36, where overflow begins.
    const struct {
        int n;
        int cards;
        int bottom;
        int middle;
        bool warranty;
        bool cookie;
        double firstX;
        double step;
    } cases[] = {
        {0, 0, 0, 0, true, true, 0, 0},
        {1, 1, 1, 0, true, true, 146, 0},
        {4, 4, 4, 0, true, true, 146, 24},
        {5, 5, 5, 0, true, true, 146, 21.5},
        {6, 6, 6, 0, true, true, 146, 86.0 / 5},
        {7, 7, 7, 0, false, true, 24, 24},
        {14, 14, 14, 0, false, true, 24, 16},
        {15, 15, 10, 5, false, false, 24, 208.0 / 9},
        {35, 35, 24, 11, false, false, 24, 208.0 / 23},
        {36, 35, 24, 11, false, false, 24, 208.0 / 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const ShelfLayout layout = ShelfLayout::shelves(papers(c.n));
        EXPECT_EQ(layout.cards.size(), c.cards);
        EXPECT_EQ(countOnBaseline(layout, 406), c.bottom);
        EXPECT_EQ(countOnBaseline(layout, 260), c.middle);
        EXPECT_EQ(layout.showsWarrantyBox, c.warranty);
        EXPECT_EQ(layout.showsCookieTin, c.cookie);
        EXPECT_EQ(layout.overflow, c.n - c.cards);
        EXPECT_EQ(layout.moreTag.has_value(), c.n > c.cards);
        // An empty layout has no first card to measure, so the row for 0 papers ends here.
        if (c.cards == 0)
            continue;
        EXPECT_DOUBLE_EQ(layout.cards[0].frame.x(), c.firstX);
        // A step needs two cards on the same shelf. For 14 papers it is 208 / 13 = 16, which puts
        // the last card at 24 + 208 = 232 and its right edge at 262.
        if (c.bottom >= 2) {
            EXPECT_NEAR(layout.cards[1].frame.x() - layout.cards[0].frame.x(), std::min(c.step, 24.0), 1e-9);
        }
        EXPECT_EQ(layout.cards[0].frame.size(), QSizeF(30, 44));
    }
}

TEST(ShelfLayout, NewestPapersStandOnTheBottomShelf)
{
    const QList<ShelfFile> files = papers(36);
    const ShelfLayout layout = ShelfLayout::shelves(files);
    EXPECT_EQ(layout.moreTag, QRectF(22, 273, 40, 15));
    EXPECT_FALSE(layout.card(files[0].path)) << "the oldest paper is the one left out";
    // With 35 places for 36 papers, the 24 newest are indexes 12 to 35; the 11 before them, 1 to
    // 11, go to the middle shelf.
    EXPECT_EQ(layout.cards.first().file.path, files[12].path) << "the bottom shelf starts with the 24 newest";
    EXPECT_EQ(layout.cards[23].file.path, files[35].path);
    EXPECT_EQ(layout.cards[24].file.path, files[1].path) << "the middle shelf holds the older ones";
    EXPECT_EQ(layout.cards[24].order, 0);
    EXPECT_EQ(layout.cards[23].order, 23);
}

TEST(ShelfLayout, StripsTileTheZoneAndTilt)
{
    const ShelfLayout layout = ShelfLayout::shelves(papers(5));
    for (int j = 0; j < 5; ++j) {
        const ShelfLayout::Card& card = layout.cards[j];
        EXPECT_EQ(card.frame, QRectF(146 + j * 21.5, 362, 30, 44));
        // Five strips cover 146 to 262 without gap or overlap: four of 21.5 reach 232, and the
        // last adds 30.
        EXPECT_EQ(card.strip, QRectF(card.frame.x(), 352, j == 4 ? 30 : 21.5, 56));
        EXPECT_EQ(card.tilt, j % 2 == 0 ? -3 : 4);
    }
    // A lone card is also the last one, so its strip has the card's full width.
    const ShelfLayout one = ShelfLayout::shelves(papers(1));
    EXPECT_EQ(one.cards[0].strip, QRectF(146, 352, 30, 56));
}

// Left and top edges belong to a strip, right and bottom edges do not, so a point between two
// cards has exactly one owner. The last strip ends at 146 + 86 + 30 = 262, which is already a
// miss.
TEST(ShelfLayout, HitTestingIsHalfOpen)
{
    const ShelfLayout layout = ShelfLayout::shelves(papers(5));
    const struct {
        QPointF point;
        int card; // -1 for none
    } cases[] = {
        {{146, 352}, 0},
        {{167.4, 380}, 0},
        {{167.5, 380}, 1},     // the right edge of the first strip belongs to the second
        {{146 + 4 * 21.5 + 29.9, 407.9}, 4},
        {{146 + 4 * 21.5 + 30, 380}, -1},
        {{150, 408}, -1},      // the bottom edge is out
        {{145.9, 380}, -1},
        {{150, 351.9}, -1},
    };
    for (const auto& c : cases) {
        const auto card = layout.card(c.point);
        // A miss where a card is expected is turned into -1 below, so the test reports it instead
        // of reading an empty result.
        if (c.card < 0)
            EXPECT_FALSE(card) << c.point.x() << "," << c.point.y();
        else
            EXPECT_EQ(card ? card->order : -1, c.card) << c.point.x() << "," << c.point.y();
    }
}

TEST(ShelfLayout, Locker)
{
    const struct {
        int n;
        int cards;
        double step;
    } cases[] = {{0, 0, 0}, {4, 4, 20}, {10, 10, 64.0 / 9}, {11, 10, 64.0 / 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const QList<ShelfFile> files = papers(c.n);
        const ShelfLayout layout = ShelfLayout::locker(files);
        EXPECT_EQ(layout.cards.size(), c.cards);
        EXPECT_EQ(layout.overflow, c.n - c.cards);
        EXPECT_TRUE(layout.showsWarrantyBox && layout.showsCookieTin);
        if (c.n > c.cards) {
            EXPECT_EQ(layout.moreTag, QRectF(4, 4, 34, 13));
            EXPECT_FALSE(layout.card(files[0].path));
        }
        if (c.cards >= 2) {
            // The cards stand on a baseline of 93. The strip adds 10 above and 2 below, hence 35.2
            // + 12 = 47.2.
            EXPECT_EQ(layout.cards[0].frame, QRectF(6, 93 - 35.2, 24, 35.2));
            EXPECT_NEAR(layout.cards[1].frame.x() - 6, c.step, 1e-9);
            EXPECT_EQ(layout.cards[0].strip, QRectF(6, 93 - 35.2 - 10, layout.cards[1].frame.x() - 6, 47.2));
            EXPECT_EQ(layout.cards.last().strip.width(), 24);
        }
    }
}

} // namespace
