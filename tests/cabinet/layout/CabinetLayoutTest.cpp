/*
 * Checks that CabinetLayout keeps three parts in step with two stores: shelves and binders from
 * one, the locker from the other. A change in a store's list should raise the signal of its own
 * part alone, and the part must then equal a fresh computation from that list. The second test
 * does this with a real folder and also follows the animation flag from reload() to the layout.
 */
#include "cabinet/layout/CabinetLayout.h"
#include "files/ShelfStore.h"

#include "LayoutSamples.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Each part of the layout is the one its store's lists give, worked out anew only when they change.
TEST(CabinetLayout, FollowsEachStoreAndTellsWhichPartChanged)
{
    ShelfStore shelf(papers(2), binders(2));
    ShelfStore locker(papers(1, QStringLiteral("/l")), {});
    const CabinetLayout layout(shelf, locker);
    QSignalSpy shelves(&layout, &CabinetLayout::shelvesChanged);
    QSignalSpy row(&layout, &CabinetLayout::bindersChanged);
    QSignalSpy lining(&layout, &CabinetLayout::lockerChanged);

    // The rows run in order on the same stores, so each starts from what the earlier ones left.
    // The last sets an equal list and expects no signal.
    const struct {
        const char* what;
        std::function<void()> change;
        std::array<qsizetype, 3> signals; // shelves, binders, locker
    } cases[] = {
        {"at first", [] {}, {0, 0, 0}},
        {"the papers", [&] { shelf.setFiles(papers(36)); }, {1, 0, 0}},
        {"the binders", [&] { shelf.setBinders(binders(8)); }, {0, 1, 0}},
        {"the locker's papers", [&] { locker.setFiles(papers(11, QStringLiteral("/l"))); }, {0, 0, 1}},
        {"the same papers again", [&] { shelf.setFiles(shelf.files()); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (QSignalSpy* spy : {&shelves, &row, &lining})
            spy->clear();
        c.change();
        EXPECT_EQ((std::array{shelves.size(), row.size(), lining.size()}), c.signals) << c.what;
        EXPECT_EQ(layout.shelves(), ShelfLayout::shelves(shelf.files())) << c.what;
        EXPECT_EQ(layout.binders(), BinderShelf::make(shelf.binders())) << c.what;
        EXPECT_EQ(layout.locker(), ShelfLayout::locker(locker.files())) << c.what;
    }
    // The shelves hold 35 of the 36 papers and the locker 10 of the 11, so each is one over.
    EXPECT_EQ(layout.shelves().overflow, 1);
    EXPECT_EQ(layout.binders().slots.size(), 8);
    EXPECT_EQ(layout.locker().overflow, 1);
}

TEST(CabinetLayout, PassesOnWhetherTheStoreAnimates)
{
    QTemporaryDir home;
    ShelfStore shelf(home.filePath(QStringLiteral("Tavelin")), {.createIfMissing = true, .organizesBinders = true});
    // The store must have started before the test goes on, since the file below is written into
    // the folder it creates.
    QCoro::waitFor(shelf.start());
    ShelfStore locker(QList<ShelfFile>{}, {});
    const CabinetLayout layout(shelf, locker);
    QSignalSpy shelves(&layout, &CabinetLayout::shelvesChanged);

    QFile paper(home.filePath(QStringLiteral("Tavelin/scan.pdf")));
    ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
    paper.close();
    shelf.reload(true);

    // The reload's result may come later through the event loop, so the test waits up to 5 seconds
    // for the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shelves.isEmpty(); }, 5000));
    EXPECT_EQ(shelves.first().first().toBool(), true);
    ASSERT_EQ(layout.shelves().cards.size(), 1);
    EXPECT_EQ(layout.shelves().cards.first().file.name, QStringLiteral("scan.pdf"));
    EXPECT_TRUE(layout.shelvesAnimated()) << "the drawing pops the new card in";

    // A plain reload: the drawing puts the next card in at once.
    QFile second(home.filePath(QStringLiteral("Tavelin/bill.pdf")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.close();
    // Without this the next wait would end at once on the signal of the first reload.
    shelves.clear();
    shelf.reload(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shelves.isEmpty(); }, 5000));
    EXPECT_EQ(layout.shelves().cards.size(), 2);
    EXPECT_FALSE(layout.shelvesAnimated());
    EXPECT_FALSE(layout.lockerAnimated());
}

} // namespace
