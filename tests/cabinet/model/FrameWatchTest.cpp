#include "ModelFixture.h"

#include "cabinet/model/FrameWatch.h"
#include "files/FileKind.h"

#include <functional>

namespace {

class FrameWatchTest : public ModelFixture {
protected:
    FrameWatch watch{*model};
    QSignalSpy told{&watch, &FrameWatch::changed};
};

// Each step in turn, on one model: whether the frame after it draws anything new.
TEST_F(FrameWatchTest, TellsOnceForEachChangeThatDrawsSomethingNewAndNeverOtherwise)
{
    const QString kept = QStringLiteral("/locker/Passport.pdf");
    struct Step {
        const char* change;
        std::function<void()> apply;
        int tells;
    };
    const Step steps[] = {
        {"the pointer comes over the cabinet", [&] { model->pointer().setOver(true); }, 0},
        {"the lamp hovered behind shut doors", [&] { model->pointer().setHoveringLamp(true); }, 0},
        {"a setting the cabinet does not show", [&] { prefs.setWelcomeDone(true); }, 0},
        {"the doors open", [&] { model->doors().setState(DoorState::open); }, 1},
        {"the lamp's label goes with the doors open", [&] { model->pointer().setHoveringLamp(false); }, 1},
        {"the key swings", [&] { model->doors().setKeySwingCount(1); }, 1},
        {"a paper selected", [&] { model->pointer().setSelected(kept); }, 1},
        {"a drop settles", [&] { model->drops().setSettleCount(1); }, 1},
        {"the plant sways", [&] { model->plant().setSwayStart(clock->now()); }, 1},
        {"the lamp changes", [&] { prefs.setLamp(Lamp::rose); }, 1},
        {"the locker opens", [&] { locker().setPreviewState(Locker::State::unlocked); }, 1},
        {"a paper kept in the locker",
         [&] {
             locker().store().setFiles({{kept, QStringLiteral("Passport.pdf"), fileKindOf(QStringLiteral("Passport.pdf"), false),
                                         QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)}});
         },
         1},
        {"a paper filed and read", [&] { addPaper(QStringLiteral("Lease.pdf")); reload(); }, 1},
        {"the same papers read again", [&] { reload(); }, 0},
        {"a message said", [&] { model->say(QStringLiteral("Saved 1 paper."), 4); }, 1},
        {"time passes with nothing moving", [&] { clock->advance(1); }, 0},
        {"the message's time runs out", [&] { clock->advance(4); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        told.clear();
        step.apply();
        EXPECT_EQ(told.size(), step.tells);
    }
}

// Frames come on the clock while something moves: a later one is a new picture, one at the same
// time is not.
TEST_F(FrameWatchTest, OnATickOnlyALaterTimeIsANewPicture)
{
    watch.tick();
    EXPECT_EQ(told.size(), 0) << "the clock has not moved";
    clock->advance(0.016);
    watch.tick();
    EXPECT_EQ(told.size(), 1);
    prefs.setNote(QStringLiteral("Call the bank"));
    EXPECT_EQ(told.size(), 2);
    watch.tick();
    EXPECT_EQ(told.size(), 2) << "the change was told and the time is the same";
}

// The last frame stands for the model as it is after every change, drawn or not, and for as
// long as the clock has not moved past a frame's time since it was taken.
TEST_F(FrameWatchTest, TheLastFrameIsTheModelsUntilTimeMovesOn)
{
    const std::function<void()> changes[] = {
        [&] { model->doors().setState(DoorState::open); },
        [&] { prefs.setWelcomeDone(true); },
        [&] { model->pointer().setOver(true); },
        [&] { addPaper(QStringLiteral("Lease.pdf")); reload(); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(watch.frame(), CabinetFrame::of(*model));
        EXPECT_TRUE(watch.isCurrent());
    }

    clock->advance(FrameWatch::currentFor / 2);
    EXPECT_TRUE(watch.isCurrent()) << "within a frame's time";
    clock->advance(FrameWatch::currentFor);
    EXPECT_FALSE(watch.isCurrent()) << "more than a frame's time later";
    watch.tick();
    EXPECT_TRUE(watch.isCurrent());
    EXPECT_EQ(watch.frame().now, clock->now()) << "a tick takes the frame at its time";
}

} // namespace
