/*
 * Checks that CabinetFrame::of() copies the state of a CabinetModel and its parts as it is at one
 * moment. The fixture fills preferences, shelves and locker in memory and moves the model's parts
 * off their resting values, so a field left uncopied would show. The first test compares a frame
 * with the model field by field. The second changes the model after taking a frame and expects the
 * old frame to stand still while a new one shows the changes.
 */
#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetFrame.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "files/FileKind.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes an entry without touching the disk: the path and name are only put together, and the kind
// comes from the name. The time is in seconds since 1970 in UTC, so it doesn't depend on the
// machine's time zone.
ShelfFile framePaper(const QString& folder, const QString& name, qint64 added)
{
    return {folder + u'/' + name, name, fileKindOf(name, false), QDateTime::fromSecsSinceEpoch(added, Qt::UTC)};
}

// A model over preview stores with papers on the shelves, a binder and papers in an open locker,
// every part of it set away from its resting state.
class CabinetFrameTest : public ::testing::Test {
protected:
    CabinetFrameTest()
    {
        prefs.setFinish(Finish::slate);
        prefs.setSize(CabinetSize::large);
        prefs.setLighting(Lighting::night);
        prefs.setLamp(Lamp::moonlight);
        prefs.setPlant(PlantKind::cactus);
        prefs.setNote(QStringLiteral("Call the bank"));
        // Lies between the two shelf papers' times, one second after the lease and one before the
        // receipt, so just one of them was added later.
        prefs.setLastSeen(QDateTime::fromSecsSinceEpoch(1'700'000'001, Qt::UTC));
        const QList<ShelfFile> papers{framePaper(QStringLiteral("/papers"), QStringLiteral("Lease.pdf"), 1'700'000'000),
                                      framePaper(QStringLiteral("/papers"), QStringLiteral("Receipt.png"), 1'700'000'002)};
        const QList<Binder> binders{{work, QStringLiteral("Work"), 2, QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC), {}}};
        const QList<ShelfFile> kept{framePaper(QStringLiteral("/locker"), QStringLiteral("Passport.pdf"), 1'700'000'003)};
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(papers, binders),
                                               std::make_unique<Locker>(Locker::State::unlocked, kept), clock);
        model->setReduceMotion([] { return true; });
        model->doors().setState(DoorState::open);
        model->doors().setKeySwingCount(2);
        model->pointer().setHovered(papers[0].path);
        model->pointer().setSelected(papers[1].path);
        model->pointer().setHoveredBinder(work);
        model->pointer().setHoveringNote(true);
        model->drops().setTarget(DropTarget::binder(work));
        model->drops().setSettleCount(3);
        model->drops().setBinderNods({{work, 1}});
        // No message is set, so this prompt is the bubble a frame shows.
        model->bubbles().setPrompt(Bubble::make(QStringLiteral("Drop anything on it")));
        model->plant().setVisible(true);
        model->plant().setWobbleCount(4);
    }

    const QString work = QStringLiteral("/papers/Work");
    // Declared before the model, as is the clock, so that both outlive it: members are destroyed
    // in reverse order, and the model works with this very object, as the later change to the lamp
    // shows.
    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    std::unique_ptr<CabinetModel> model;
};

} // namespace

TEST_F(CabinetFrameTest, HoldsWhatEveryPartSaysWhenTaken)
{
    const CabinetFrame frame = CabinetFrame::of(*model);
    EXPECT_EQ(frame.now, 100);
    EXPECT_TRUE(frame.reduceMotion);
    EXPECT_EQ(frame.look.finish, Finish::slate);
    EXPECT_EQ(frame.look.size, CabinetSize::large);
    EXPECT_EQ(frame.look.lighting, Lighting::night);
    EXPECT_EQ(frame.look.lamp, Lamp::moonlight);
    EXPECT_EQ(frame.look.note, QStringLiteral("Call the bank"));
    EXPECT_EQ(frame.look.lastSeen, prefs.lastSeen());
    EXPECT_EQ(frame.doors.state, DoorState::open);
    EXPECT_EQ(frame.doors.keySwings, 2);
    EXPECT_EQ(frame.pointer.hovered, QStringLiteral("/papers/Lease.pdf"));
    EXPECT_EQ(frame.pointer.selected, QStringLiteral("/papers/Receipt.png"));
    EXPECT_EQ(frame.pointer.hoveredBinder, work);
    EXPECT_TRUE(frame.pointer.overNote);
    // Compared with the model's own answer, since the label's place depends on the layout.
    EXPECT_EQ(frame.hoverLabel, model->hoverLabel());
    EXPECT_EQ(frame.drops.target, DropTarget::binder(work));
    EXPECT_EQ(frame.drops.settles, 3);
    EXPECT_EQ(frame.drops.binderNods, (QHash<QString, int>{{work, 1}}));
    ASSERT_TRUE(frame.bubble);
    EXPECT_EQ(frame.bubble->text, QStringLiteral("Drop anything on it"));
    EXPECT_EQ(frame.shelves.files, model->shelf().files());
    EXPECT_EQ(frame.shelves.layout, model->layout().shelves());
    // Two empty layouts would be equal as well, so the number of cards is checked too.
    EXPECT_EQ(frame.shelves.layout.cards.size(), 2);
    EXPECT_EQ(frame.shelves.binders, model->layout().binders());
    EXPECT_EQ(frame.shelves.binders.slots.size(), 1);
    EXPECT_EQ(frame.shelves.animated, model->layout().shelvesAnimated());
    EXPECT_EQ(frame.locker.state, Locker::State::unlocked);
    EXPECT_EQ(frame.locker.layout, model->layout().locker());
    EXPECT_EQ(frame.locker.layout.cards.size(), 1);
    EXPECT_EQ(frame.locker.animated, model->layout().lockerAnimated());
    EXPECT_EQ(frame.plant.kind, PlantKind::cactus);
    EXPECT_EQ(frame.plant.wobbles, 4);
    EXPECT_TRUE(frame.plant.visible);
    EXPECT_EQ(frame.plant.swayStart, model->plant().swayStart());
}

// A frame is a copy: what changes after it was taken shows in the next frame only.
TEST_F(CabinetFrameTest, KeepsItsMomentWhileTheModelMovesOn)
{
    const CabinetFrame frame = CabinetFrame::of(*model);
    // Closing the doors also clears the selection, which is why the next frame has none.
    model->closeDoors();
    prefs.setLamp(Lamp::amber);
    // Lasts 4 s from 100, so it is still up at 102, when the next frame is taken, and covers the
    // prompt.
    model->say(QStringLiteral("Saved 1 paper."), 4);
    model->shelf().setFiles({});
    model->locker().setPreviewState(Locker::State::locked);
    clock->advance(2);

    EXPECT_EQ(frame.now, 100);
    EXPECT_EQ(frame.doors.state, DoorState::open);
    EXPECT_EQ(frame.pointer.selected, QStringLiteral("/papers/Receipt.png"));
    EXPECT_EQ(frame.look.lamp, Lamp::moonlight);
    EXPECT_EQ(frame.bubble->text, QStringLiteral("Drop anything on it"));
    EXPECT_EQ(frame.shelves.layout.cards.size(), 2);
    EXPECT_EQ(frame.locker.state, Locker::State::unlocked);

    // Taken from the same model at 100 + 2 = 102. Without it, a frame that stood still because the
    // model had not changed would pass as well.
    const CabinetFrame next = CabinetFrame::of(*model);
    EXPECT_EQ(next.now, 102);
    EXPECT_EQ(next.doors.state, DoorState::closed);
    EXPECT_EQ(next.pointer.selected, std::nullopt);
    EXPECT_EQ(next.look.lamp, Lamp::amber);
    EXPECT_EQ(next.bubble->text, QStringLiteral("Saved 1 paper."));
    EXPECT_TRUE(next.shelves.layout.cards.isEmpty());
    EXPECT_EQ(next.locker.state, Locker::State::locked);
}
