/*
 * Compares the geometry that ShelfLayout and BinderShelf compute with coordinates worked out by
 * hand. Papers and binders are made in memory, so no files are needed; one call turns such a list
 * into a layout, which is then read by index, by url or by point. The tables sit around the counts
 * where the arrangement changes, such as 6 to 7 and 35 to 36 papers. Index 0 stands for the oldest
 * paper, and the overflow checks rely on that.
 */
#include "cabinet/BinderShelf.h"
#include "cabinet/ShelfLayout.h"

#include <gtest/gtest.h>

namespace {

// The number is padded to three digits, so paper 7 becomes /p/007.pdf. Each url is distinct, which
// the lookups by url need.
QList<ShelfFile> papers(int n)
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i)
        files.append({QStringLiteral("/p/%1.pdf").arg(i, 3, 10, QLatin1Char('0')), QString::number(i), FileKind::pdf, {}});
    return files;
}

QList<Binder> binders(int n)
{
    QList<Binder> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("/p/binder%1").arg(i), QStringLiteral("Binder %1").arg(i), i, {}, {}});
    return list;
}

// The comparison is exact, which works on the shelves because tops of 362 and 216 plus a height of
// 44 give 406 and 260 without rounding.
int countOnBaseline(const ShelfLayout& layout, double baseline)
{
    return int(std::count_if(layout.cards.cbegin(), layout.cards.cend(),
                             [&](const ShelfLayout::Card& c) { return c.frame.bottom() == baseline; }));
}

// Up to 6 papers start at x 146; from 7 on they start at 24 and the warranty box is gone. The last
// card may reach x 262, so the step is the free width over the gaps, at most 24: 6 papers give 86
// / 5 = 17.2, while 4 would give 28.7 and get 24. At 15 the cookie tin goes too and the middle
// shelf takes 5. The shelves hold 24 + 11 = 35, so a 36th paper only adds overflow.
TEST(ShelfLayout, Shelves)
{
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
        if (c.cards == 0)
            continue;
        EXPECT_DOUBLE_EQ(layout.cards[0].frame.x(), c.firstX);
        if (c.bottom >= 2) {
            EXPECT_NEAR(layout.cards[1].frame.x() - layout.cards[0].frame.x(), std::min(c.step, 24.0), 1e-9);
        }
        EXPECT_EQ(layout.cards[0].frame.size(), QSizeF(30, 44));
    }
}

// Of 36 papers, index 0 is left out, 1 to 11 stand on the middle shelf and 12 to 35 on the bottom
// one. The cards list holds the bottom shelf first, so cards[24] is the first card of the middle
// shelf, where order starts again at 0.
TEST(ShelfLayout, NewestPapersStandOnTheBottomShelf)
{
    const QList<ShelfFile> files = papers(36);
    const ShelfLayout layout = ShelfLayout::shelves(files);
    EXPECT_EQ(layout.moreTag, QRectF(22, 273, 40, 15));
    EXPECT_FALSE(layout.card(files[0].url)) << "the oldest paper is the one left out";
    EXPECT_EQ(layout.cards.first().file.url, files[12].url) << "the bottom shelf starts with the 24 newest";
    EXPECT_EQ(layout.cards[23].file.url, files[35].url);
    EXPECT_EQ(layout.cards[24].file.url, files[1].url) << "the middle shelf holds the older ones";
    EXPECT_EQ(layout.cards[24].order, 0);
    EXPECT_EQ(layout.cards[23].order, 23);
}

TEST(ShelfLayout, StripsTileTheZoneAndTilt)
{
    const ShelfLayout layout = ShelfLayout::shelves(papers(5));
    for (int j = 0; j < 5; ++j) {
        const ShelfLayout::Card& card = layout.cards[j];
        EXPECT_EQ(card.frame, QRectF(146 + j * 21.5, 362, 30, 44));
        // A strip is one step wide, so it ends where the next begins; the last has no neighbour
        // and keeps the full 30. It runs from 10 above the card to 2 below it: 352 to 408 around
        // 362 to 406.
        EXPECT_EQ(card.strip, QRectF(card.frame.x(), 352, j == 4 ? 30 : 21.5, 56));
        EXPECT_EQ(card.tilt, j % 2 == 0 ? -3 : 4);
    }
    const ShelfLayout one = ShelfLayout::shelves(papers(1));
    EXPECT_EQ(one.cards[0].strip, QRectF(146, 352, 30, 56));
}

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
        if (c.card < 0)
            EXPECT_FALSE(card) << c.point.x() << "," << c.point.y();
        else
            EXPECT_EQ(card ? card->order : -1, c.card) << c.point.x() << "," << c.point.y();
    }
}

// The cards are 24 by 35.2 and start at x 6. Their step is 64 over the gaps, at most 20: 4 papers
// would give 21.3 and get 20, 10 papers give 7.1. An eleventh finds no room, and again the oldest
// is dropped.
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
            EXPECT_FALSE(layout.card(files[0].url));
        }
        if (c.cards >= 2) {
            EXPECT_EQ(layout.cards[0].frame, QRectF(6, 93 - 35.2, 24, 35.2));
            EXPECT_NEAR(layout.cards[1].frame.x() - 6, c.step, 1e-9);
            EXPECT_EQ(layout.cards[0].strip, QRectF(6, 93 - 35.2 - 10, layout.cards[1].frame.x() - 6, 47.2));
            EXPECT_EQ(layout.cards.last().strip.width(), 24);
        }
    }
}

// The row ends at x 264 and grows to the left. The scale's numerators fit the space between x 30
// and the first spine: 138 - 30 = 108 for five binders, 264 - 30 = 234 for none, which is capped
// at 1. Eight binders leave only 30, and then there is no scale.
TEST(BinderShelf, Rows)
{
    const struct {
        int n;
        int slots;
        double firstX;
        std::optional<double> scale;
    } cases[] = {
        {0, 0, 0, 234.0 / 122},
        {5, 5, 138, 108.0 / 122},
        {8, 8, 60, std::nullopt},
        {9, 8, 60, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const QList<Binder> list = binders(c.n);
        const BinderShelf shelf = BinderShelf::make(list);
        ASSERT_EQ(shelf.slots.size(), c.slots);
        if (c.scale)
            ASSERT_NEAR(*shelf.oldPapersScale, std::min(*c.scale, 1.0), 1e-9);
        else
            EXPECT_FALSE(shelf.oldPapersScale);
        if (c.slots == 0)
            continue;
        EXPECT_EQ(shelf.slots[0].frame, QRectF(c.firstX, 128 - 86, 24, 86));
        EXPECT_EQ(shelf.slots.last().frame.right(), 264);
        EXPECT_EQ(shelf.slots[1].frame.left(), shelf.slots[0].frame.right() + 2);
        if (c.n == 9) {
            EXPECT_FALSE(shelf.slot(list[8].url));
        }
    }
}

// The frame is grown by 1 at the sides and 8 above and below, with the left and top edges in and
// the right and bottom edges out.
TEST(BinderShelf, SlotsAnswerAGrownFrame)
{
    const BinderShelf shelf = BinderShelf::make(binders(5));
    const QRectF first = shelf.slots[0].frame; // (138, 42, 24, 86)
    EXPECT_EQ(shelf.slot(QPointF(first.left() - 1, first.top() - 8))->binder.url, shelf.slots[0].binder.url);
    EXPECT_FALSE(shelf.slot(QPointF(first.left() - 1.1, first.center().y())));
    EXPECT_FALSE(shelf.slot(QPointF(first.center().x(), first.bottom() + 8)));
    // The gap of 2 between spines is split: each side's grown frame takes 1 point of it.
    EXPECT_EQ(shelf.slot(QPointF(first.right() + 1, 100))->binder.url, shelf.slots[1].binder.url);
    EXPECT_EQ(shelf.slot(QPointF(first.right() + 0.9, 100))->binder.url, shelf.slots[0].binder.url);
}

// The number of letters depends on the place in the row: 5 at position 0, 6 at 1, 4 at 3. A space
// uses up one of them, and a letter with its combining accent, or a flag made of two code points,
// counts as one.
TEST(BinderShelf, SpineLetters)
{
    const struct {
        const char* name;
        int position;
        QStringList letters;
    } cases[] = {
        {"Taxes and more", 0, {"T", "A", "X", "E", "S"}},
        {"Taxes and more", 1, {"T", "A", "X", "E", "S", " "}},
        {"Taxes and more", 3, {"T", "A", "X", "E"}},
        {"ab", 1, {"A", "B"}},
        {"", 1, {}},
        {"e\u0301te\u0301", 3, {"E\u0301", "T", "E\u0301"}},
        {"🇳🇴x", 0, {"🇳🇴", "X"}},
    };
    for (const auto& c : cases) {
        QList<Binder> list = binders(c.position + 1);
        list[c.position].name = QString::fromUtf8(c.name);
        const BinderShelf shelf = BinderShelf::make(list);
        EXPECT_EQ(shelf.slots[c.position].letters(), c.letters) << c.name;
    }
}

} // namespace
