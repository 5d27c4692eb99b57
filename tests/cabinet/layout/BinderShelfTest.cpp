/*
 * Checks how BinderShelf turns a list of binders into a row of spines, which spine a point belongs
 * to, and which letters a spine shows. Each test builds a shelf with one call to make() and reads
 * its slots by index, by path or by point.
 */
#include "cabinet/layout/BinderShelf.h"

#include "LayoutSamples.h"

#include <gtest/gtest.h>

namespace {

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
        // This stops the row on a mismatch, because the lines below index the slots.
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
        // Past eight binders the end of the list is left out, so the ninth has no slot to find.
        if (c.n == 9) {
            EXPECT_FALSE(shelf.slot(list[8].path));
        }
    }
}

TEST(BinderShelf, SlotsAnswerAGrownFrame)
{
    const BinderShelf shelf = BinderShelf::make(binders(5));
    const QRectF first = shelf.slots[0].frame; // (138, 42, 24, 86)
    EXPECT_EQ(shelf.slot(QPointF(first.left() - 1, first.top() - 8))->binder.path, shelf.slots[0].binder.path);
    EXPECT_FALSE(shelf.slot(QPointF(first.left() - 1.1, first.center().y())));
    EXPECT_FALSE(shelf.slot(QPointF(first.center().x(), first.bottom() + 8)));
    // The gap of 2 between spines is split: each side's grown frame takes 1 point of it.
    EXPECT_EQ(shelf.slot(QPointF(first.right() + 1, 100))->binder.path, shelf.slots[1].binder.path);
    EXPECT_EQ(shelf.slot(QPointF(first.right() + 0.9, 100))->binder.path, shelf.slots[0].binder.path);
}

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
        // The list is just long enough for the binder under test to be its last; positions up to 3
        // stay below the limit of eight.
        QList<Binder> list = binders(c.position + 1);
        list[c.position].name = QString::fromUtf8(c.name);
        const BinderShelf shelf = BinderShelf::make(list);
        EXPECT_EQ(shelf.slots[c.position].letters(), c.letters) << c.name;
    }
}

} // namespace
