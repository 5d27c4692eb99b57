/*
 * Drops files, text and promised files on the cabinet or a binder through the model's receive()
 * and checks both the disk and what the model reports. Each test waits for the returned task with
 * finish() before looking, since the filing is asynchronous. The outcome then shows in the settle
 * and nod counts, the plant's wobble, the bubble message and the putAwayOnCabinet signal. A
 * message's lifetime is measured on the fixture's hand-moved clock, so no test sleeps for it.
 */
#include "ModelFixture.h"

#include "../../files/FakePromiseReceiver.h"

#include <QFileInfo>

namespace {

class CabinetDropsTest : public ModelFixture {
protected:
    // Connects to the drops() of the model that exists now, so a test that replaced the model
    // would have to connect again to keep filling the list.
    CabinetDropsTest() { QObject::connect(&model->drops(), &CabinetDrops::putAwayOnCabinet, [this](const QStringList& placed) { told.append(placed); }); }

    // A file outside the papers folder, ready to be dropped.
    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }

    QString messageText() const { return model->bubbles().message() ? model->bubbles().message()->text : QString(); }

    // Whether the message stays until just before `seconds` and is gone at `seconds`.
    void expectMessageFor(double seconds, const QString& text)
    {
        // Counts from the moment of the call, so the clock must not have moved since the message
        // went up. For 5 s it advances 4.75 and then 0.25; quarters add up exactly in binary, so
        // the last step lands right on the deadline.
        EXPECT_EQ(messageText(), text);
        clock->advance(seconds - 0.25);
        EXPECT_EQ(messageText(), text) << "still there just before " << seconds << " s";
        clock->advance(0.25);
        EXPECT_FALSE(model->bubbles().message()) << "gone after " << seconds << " s";
    }

    QList<QStringList> told;
};

TEST_F(CabinetDropsTest, FilesOnTheCabinetSettleOnceAndSayNothing)
{
    model->setDropHover(DropTarget::cabinet());
    ASSERT_EQ(model->doors().state(), DoorState::peek);
    const QStringList files{onDesk(QStringLiteral("a.pdf")), onDesk(QStringLiteral("b.pdf"))};

    finish(model->receive(Incoming::Files{files, {}}, false, DropTarget::cabinet()));

    EXPECT_EQ(model->doors().state(), DoorState::closed) << "ajar doors close on the drop";
    EXPECT_FALSE(model->drops().target());
    EXPECT_EQ(shelf().files().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(files[0])) << "moved, not copied";
    EXPECT_EQ(model->drops().settleCount(), 1);
    EXPECT_EQ(model->plant().wobbleCount(), 1);
    EXPECT_TRUE(model->plant().swayStart()) << "the wobble wakes the plant";
    EXPECT_FALSE(model->bubbles().message()) << "plain files are not announced";
    EXPECT_EQ(told, (QList<QStringList>{{papers() + QStringLiteral("/a.pdf"), papers() + QStringLiteral("/b.pdf")}}));
}

TEST_F(CabinetDropsTest, SavedContentIsAnnouncedForFiveSeconds)
{
    prefs.setFirstDropDone(true);
    model->doors().setState(DoorState::open);

    finish(model->receive(Incoming::Text{QStringLiteral("Gate code 4471")}, false, DropTarget::cabinet()));

    EXPECT_EQ(model->doors().state(), DoorState::open) << "open doors stay open";
    EXPECT_EQ(shelf().files().size(), 1);
    expectMessageFor(5, QStringLiteral("Saved as “Gate code 4471.txt”."));
}

TEST_F(CabinetDropsTest, SeveralPromisedFilesAreCounted)
{
    auto receiver = std::make_shared<FakePromiseReceiver>(
        QList<FakePromiseReceiver::Planned>{{QStringLiteral("one.pdf")}, {QStringLiteral("two.pdf")}}, 2);
    finish(model->receive(Incoming::Promises{{receiver}}, false, DropTarget::cabinet()));

    EXPECT_EQ(shelf().files().size(), 2);
    EXPECT_EQ(messageText(), QStringLiteral("Saved 2 papers."));
}

TEST_F(CabinetDropsTest, FilesOnABinderNodItAndNotTheCabinet)
{
    const QString binder = addBinder(QStringLiteral("Taxes"));
    reload();
    model->doors().setState(DoorState::open);

    // The second argument is true for a copy and false for a move, which is why the file on the
    // desk is still expected afterwards.
    finish(model->receive(Incoming::Files{{onDesk(QStringLiteral("w2.pdf"))}, {}}, true, DropTarget::binder(binder)));

    EXPECT_TRUE(QFileInfo::exists(binder + QStringLiteral("/w2.pdf")));
    EXPECT_TRUE(QFileInfo::exists(scratch.path(QStringLiteral("Desk/w2.pdf")))) << "a copy leaves the original";
    EXPECT_EQ(shelf().binders().first().files.size(), 1) << "the papers store reloaded";
    EXPECT_EQ(model->drops().binderNods().value(binder), 1);
    EXPECT_EQ(model->drops().settleCount(), 0);
    EXPECT_EQ(model->plant().wobbleCount(), 1);
    EXPECT_TRUE(told.isEmpty()) << "the first-run hints hear only of drops on the cabinet itself";
}

TEST_F(CabinetDropsTest, AProblemStaysEightSecondsAndTheGoodFileIsStillPlaced)
{
    // The second path is never written, so one drop holds a file that can be placed and one that
    // can't.
    const QStringList files{onDesk(QStringLiteral("good.pdf")), scratch.path(QStringLiteral("Desk/gone.pdf"))};

    finish(model->receive(Incoming::Files{files, {}}, false, DropTarget::cabinet()));

    EXPECT_EQ(shelf().files().size(), 1);
    EXPECT_EQ(model->drops().settleCount(), 1);
    ASSERT_TRUE(model->bubbles().message());
    EXPECT_TRUE(messageText().startsWith(QStringLiteral("Couldn't put away “gone.pdf”. "))) << messageText().toStdString();
    // Passes the text just checked back in, because only its beginning is fixed here and the
    // reason after it is not.
    expectMessageFor(8, messageText());
}

TEST_F(CabinetDropsTest, ACopyInsteadOfAMoveIsNoticedAndAProblemBeatsIt)
{
    ScratchMount readOnly(scratch.path(QStringLiteral("Disk")));
    REQUIRE_MOUNT(readOnly);
    // Has to be written before the volume becomes read-only. The move can then read the file but
    // not remove it, so it ends as a copy.
    const QString kept = scratch.write(QStringLiteral("Disk/manual.pdf"));
    ASSERT_TRUE(readOnly.makeReadOnly());

    finish(model->receive(Incoming::Files{{kept}, {}}, false, DropTarget::cabinet()));
    EXPECT_TRUE(QFileInfo::exists(kept));
    expectMessageFor(7, QStringLiteral("Copied “manual.pdf”. It's on a disk or folder Tavelin can't change, so the original is still there."));

    // This drop gives rise to a copy notice and a failure at once, and there is room for one
    // message.
    finish(model->receive(Incoming::Files{{kept, scratch.path(QStringLiteral("Desk/missing.pdf"))}, {}}, false,
                          DropTarget::cabinet()));
    EXPECT_TRUE(messageText().startsWith(QStringLiteral("Couldn't put away “missing.pdf”."))) << "a problem beats a copy notice";
}

TEST_F(CabinetDropsTest, NothingPlacedMeansNoSettleAndNoHint)
{
    finish(model->receive(Incoming::Files{{scratch.path(QStringLiteral("Desk/none.pdf"))}, {}}, false, DropTarget::cabinet()));
    EXPECT_EQ(model->drops().settleCount(), 0);
    EXPECT_EQ(model->plant().wobbleCount(), 0);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(model->bubbles().message());
}

TEST_F(CabinetDropsTest, ADropOutlivesTheModel)
{
    const QString file = onDesk(QStringLiteral("late.pdf"));
    // Holds the task without waiting for it, so the model is destroyed before the drop has been
    // seen to its end. The filing must not depend on the model to get there.
    QCoro::Task<> drop = model->receive(Incoming::Files{{file}, {}}, false, DropTarget::cabinet());
    model.reset();
    finish(std::move(drop));
    EXPECT_TRUE(QFileInfo::exists(scratch.path(QStringLiteral("Tavelin/late.pdf")))) << "the filing finishes";
}

} // namespace
