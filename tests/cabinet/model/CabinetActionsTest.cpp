/*
 * Checks what the cabinet model does on clicks, moves, previews and bubble buttons. Calls go into
 * the model, and the effects are read from its parts (doors, plant, pointer, drops, bubbles), from
 * the preferences, and from recorded requests and opened urls. Papers and binders are real files,
 * so a test that needs the store to know them calls reload() after adding them. Delays run on the
 * fixture's clock, which moves only through advance().
 */
#include "ModelFixture.h"

#include "files/QuickLookController.h"

#include <QFileInfo>

namespace {

using Kind = Hit::Kind;

Bubble keepItPrompt()
{
    return Bubble::make(QStringLiteral("Keep it?"), {{QStringLiteral("yes"), QStringLiteral("Yes"), true}});
}

// Adds a way to tell whether lastSeen was recorded again: it is first set back an hour, and then
// counts as recent only if it is less than 60 seconds old.
class CabinetActionsTest : public ModelFixture {
protected:
    // Sets lastSeen back an hour, so that recording it again shows.
    void ageLastSeen() { prefs.setLastSeen(QDateTime::currentDateTimeUtc().addSecs(-3600)); }
    bool lastSeenIsRecent() const { return prefs.lastSeen().secsTo(QDateTime::currentDateTimeUtc()) < 60; }
};

TEST_F(CabinetActionsTest, ClickingTheDoorsOpensAndClosesThem)
{
    ageLastSeen();
    model->click(Hit::of(Kind::door), 1);
    EXPECT_EQ(model->doors().state(), DoorState::open);
    EXPECT_TRUE(lastSeenIsRecent());
    EXPECT_TRUE(model->plant().swayStart()) << "opening wakes the plant";

    // Opening has just refreshed lastSeen, so it is aged again to show that closing records it
    // too.
    ageLastSeen();
    model->pointer().setSelected(addPaper(QStringLiteral("x.pdf")));
    model->pointer().setHovered(model->pointer().selected());
    // Selection, hover and preview are all set before the click, so that the checks below prove
    // closing clears each of them.
    model->quickLook().toggle(*model->pointer().selected());
    model->click(Hit::of(Kind::openDoor), 1);
    EXPECT_EQ(model->doors().state(), DoorState::closed);
    EXPECT_TRUE(lastSeenIsRecent());
    EXPECT_FALSE(model->pointer().selected() || model->pointer().hovered());
    EXPECT_FALSE(model->quickLook().isShown()) << "the preview goes with the doors";

    // The two steps fall on either side of the delay: 0.4375 is before 0.45, and 0.4375 + 0.0625 =
    // 0.5 is after it. Both are exact in binary, so no rounding error builds up.
    clock->advance(0.4375);
    EXPECT_EQ(model->plant().wobbleCount(), 0);
    clock->advance(0.0625);
    EXPECT_EQ(model->plant().wobbleCount(), 1) << "the plant wobbles 0.45 s after the doors shut";
}

TEST_F(CabinetActionsTest, ClosingAjarDoorsRecordsNothingAndWobblesNothing)
{
    // Hovering a drop over the cabinet leaves the doors ajar, not open. Closing from there still
    // shuts them but skips what belongs to a real visit: lastSeen and the wobble.
    model->setDropHover(DropTarget::cabinet());
    ageLastSeen();
    const QDateTime seen = prefs.lastSeen();
    model->closeDoors();
    EXPECT_EQ(model->doors().state(), DoorState::closed);
    EXPECT_EQ(prefs.lastSeen(), seen);
    clock->advance(1);
    EXPECT_EQ(model->plant().wobbleCount(), 0);

    model->closeDoors();
    // A second close must not schedule anything, so no timer is waiting.
    EXPECT_EQ(clock->pending(), 0) << "closed doors: nothing at all";
}

// The wobble is scheduled by closeDoors() and the model is destroyed before it is due. There is no
// expectation at the end: the test passes if advancing beyond the delay does not reach the
// destroyed plant.
TEST_F(CabinetActionsTest, TheClosingWobbleGoesWithTheModel)
{
    model->openDoors();
    model->closeDoors();
    model.reset();
    clock->advance(1);
}

TEST_F(CabinetActionsTest, Clicks)
{
    const QString paper = addPaper(QStringLiteral("lease.pdf"));
    const QString binder = addBinder(QStringLiteral("Home"));
    reload();
    model->doors().setState(DoorState::open);

    // One click on a paper selects it; a second click also opens it, and it stays selected. The
    // binder, the tag and the note only send a request to the shell and leave the selection empty.
    const struct {
        const char* what;
        Hit hit;
        int count;
        QStringList requests;
        QList<QUrl> opened;
        std::optional<QString> selected;
    } cases[] = {
        {"a binder", Hit::binder(binder), 1, {QStringLiteral("showBrowser(%1)").arg(binder)}, {}, std::nullopt},
        {"a paper", Hit::file(paper, false), 1, {}, {}, paper},
        {"a paper twice", Hit::file(paper, false), 2, {}, {QUrl::fromLocalFile(paper)}, paper},
        {"the shelves' tag", Hit::more(false), 1, {QStringLiteral("showBrowser(none)")}, {}, std::nullopt},
        {"the note", Hit::of(Kind::note), 1, {QStringLiteral("showNoteEditor()")}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Recordings and selection are reset for each row, so a row cannot pass on what the one
        // before it left.
        actions->requests.clear();
        workspace.opened.clear();
        model->pointer().setSelected(std::nullopt);
        model->click(c.hit, c.count);
        EXPECT_EQ(actions->requests, c.requests) << c.what;
        EXPECT_EQ(workspace.opened, c.opened) << c.what;
        EXPECT_EQ(model->pointer().selected(), c.selected) << c.what;
    }

    model->pointer().setSelected(paper);
    model->click(Hit::of(Kind::body), 1);
    EXPECT_FALSE(model->pointer().selected()) << "the body deselects";

    model->click(Hit::of(Kind::plant), 1);
    EXPECT_EQ(model->plant().wobbleCount(), 1);

    // With the shell gone the clicks have nobody to ask; they must neither fail nor disturb the
    // doors.
    actions.reset();
    model->click(Hit::binder(binder), 1);
    model->click(Hit::of(Kind::note), 1);
    EXPECT_EQ(model->doors().state(), DoorState::open) << "requests to a gone shell are dropped";
}

// Four clicks go once round the four colours. The last one seen is amber and equals the start, so
// the cycle begins and ends there.
TEST_F(CabinetActionsTest, TheLampGoesRoundItsColours)
{
    const Lamp start = prefs.lamp();
    QList<Lamp> seen;
    for (int i = 0; i < 4; ++i) {
        model->click(Hit::of(Kind::lamp), 1);
        seen.append(prefs.lamp());
    }
    EXPECT_EQ(seen, (QList<Lamp>{Lamp::daylight, Lamp::rose, Lamp::moonlight, Lamp::amber}));
    EXPECT_EQ(prefs.lamp(), start);
}

TEST_F(CabinetActionsTest, QuickLookPreviewsTheSelectionElseTheHover)
{
    const QString selected = addPaper(QStringLiteral("selected.txt"));
    const QString hovered = addPaper(QStringLiteral("hovered.txt"));
    model->toggleQuickLook();
    EXPECT_FALSE(model->quickLook().isShown()) << "nothing to preview";

    model->pointer().setHovered(hovered);
    model->toggleQuickLook();
    EXPECT_EQ(model->quickLook().path(), hovered);
    model->toggleQuickLook();
    EXPECT_FALSE(model->quickLook().isShown());
    // The hover is still set at this point, so the path below shows that the selection wins over
    // it.
    model->pointer().setSelected(selected);
    model->toggleQuickLook();
    EXPECT_EQ(model->quickLook().path(), selected);
    EXPECT_TRUE(model->quickLook().isShown());
    model->toggleQuickLook();
    EXPECT_FALSE(model->quickLook().isShown());
}

TEST_F(CabinetActionsTest, AnOpenPreviewFollowsTheSelectionAndAClosedOneStaysClosed)
{
    const QString first = addPaper(QStringLiteral("first.txt"));
    const QString second = addPaper(QStringLiteral("second.txt"));
    // The signal is counted to separate presenting the preview from merely changing its paper: the
    // toggle presents once, and following the selection adds nothing.
    QSignalSpy presented(&model->quickLook(), &QuickLookController::presented);
    model->pointer().setSelected(first);
    EXPECT_FALSE(model->quickLook().isShown());

    model->toggleQuickLook();
    model->pointer().setSelected(second);
    EXPECT_TRUE(model->quickLook().isShown()) << "switched without closing";
    EXPECT_EQ(model->quickLook().path(), second);
    EXPECT_EQ(presented.count(), 1) << "a click elsewhere keeps the keyboard where it is";
    model->pointer().setSelected(std::nullopt);
    EXPECT_EQ(model->quickLook().path(), second) << "no selection leaves the paper shown";

    // The selection was emptied above. Choosing the paper already shown makes the toggle close the
    // preview instead of switching it.
    model->pointer().setSelected(second);
    model->toggleQuickLook();
    EXPECT_FALSE(model->quickLook().isShown()) << "Space on the paper shown closes it";
    // Once closed, the preview ignores the selection: it stays hidden and keeps its old path.
    model->pointer().setSelected(first);
    EXPECT_FALSE(model->quickLook().isShown());
    EXPECT_EQ(model->quickLook().path(), second);
}

TEST_F(CabinetActionsTest, MovingNodsTheBinderAndNothingElse)
{
    const QString binder = addBinder(QStringLiteral("Taxes"));
    const QString paper = addPaper(QStringLiteral("w2.pdf"));
    reload();

    finish(model->move({paper}, binder));
    EXPECT_TRUE(QFileInfo::exists(binder + QStringLiteral("/w2.pdf")));
    EXPECT_EQ(model->drops().binderNods().value(binder), 1);
    EXPECT_EQ(shelf().files().size(), 0) << "the store reloaded";

    // The paper now lies in the binder, so the second move starts from its new path. A target of
    // nullopt means the top folder, which is where the paper was at first.
    finish(model->move({binder + QStringLiteral("/w2.pdf")}, std::nullopt));
    EXPECT_TRUE(QFileInfo::exists(paper));
    EXPECT_EQ(model->drops().binderNods().value(binder), 1) << "back to the Inbox nods nothing";
    // Neither count can be negative, so a sum of 0 proves that both are 0.
    EXPECT_EQ(model->drops().settleCount() + model->plant().wobbleCount(), 0);
    EXPECT_FALSE(model->bubbles().message());
}

TEST_F(CabinetActionsTest, MovingAPaperIntoItsOwnFolderDoesNothing)
{
    const QString binder = addBinder(QStringLiteral("Bills"));
    const QString inBinder = addPaper(QStringLiteral("power.pdf"), binder);
    const QString inInbox = addPaper(QStringLiteral("scan.pdf"));
    reload();
    // The count is taken after reload(), so any later increase comes from the moves.
    const int reloads = shelf().reloadCount();

    finish(model->move({inBinder}, binder));
    finish(model->move({inInbox}, std::nullopt));

    // The folder's names are compared in full, because a paper moved onto itself could end up as a
    // renamed copy beside the original.
    EXPECT_EQ(Scratch::names(binder), (QStringList{QStringLiteral(".binder"), QStringLiteral("power.pdf")})) << "no “power 2.pdf”";
    EXPECT_TRUE(QFileInfo::exists(inInbox));
    EXPECT_EQ(Scratch::names(papers()), (QStringList{QStringLiteral("Bills"), QStringLiteral("scan.pdf")}));
    EXPECT_TRUE(model->drops().binderNods().isEmpty());
    EXPECT_EQ(shelf().reloadCount(), reloads);
}

TEST_F(CabinetActionsTest, AFailedMoveSaysItsFirstProblem)
{
    const QString binder = addBinder(QStringLiteral("Work"));
    finish(model->move({papers() + QStringLiteral("/missing.pdf")}, binder));
    ASSERT_TRUE(model->bubbles().message());
    // Only the beginning is compared; what follows the first sentence is left open.
    EXPECT_TRUE(model->bubbles().message()->text.startsWith(QStringLiteral("Couldn't put away “missing.pdf”.")));
    EXPECT_TRUE(model->drops().binderNods().isEmpty());
    // The message lasts 8 seconds at most, so it is gone when the clock has moved that far.
    clock->advance(8);
    EXPECT_FALSE(model->bubbles().message());
}

TEST_F(CabinetActionsTest, TheFourBubbleButtonsAndAnyOther)
{
    // Both locker buttons mark the locker offer as done and both feedback buttons the feedback
    // question, but only the first of each pair also sends a request to the shell. An unknown id
    // sets neither flag and sends nothing.
    const struct {
        const char* id;
        bool clearsPrompt;
        bool offerDone;
        bool askDone;
        QStringList requests;
    } cases[] = {
        {"setUpLocker", true, true, false, {QStringLiteral("showLockerSetup()")}},
        {"later", true, true, false, {}},
        {"feedback", true, false, true, {QStringLiteral("showFeedback(ask)")}},
        {"feedbackLater", true, false, true, {}},
        {"somethingElse", false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Prefs fresh;
        auto shelfOfItsOwn = std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{});
        CabinetModel cabinet(fresh, std::move(shelfOfItsOwn), std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}), clock);
        RecordingActions shell;
        cabinet.setActions(&shell);
        // Prompt and message are both present before the press, so each row can show which of the
        // two is cleared.
        cabinet.bubbles().setPrompt(keepItPrompt());
        cabinet.say(QStringLiteral("a message"), 10);

        cabinet.bubbleAction(QString::fromUtf8(c.id));

        EXPECT_EQ(!cabinet.bubbles().prompt(), c.clearsPrompt);
        EXPECT_EQ(!cabinet.bubbles().message(), !c.clearsPrompt) << "only an unknown button clears the message";
        EXPECT_EQ(fresh.lockerOfferDone(), c.offerDone);
        EXPECT_EQ(fresh.feedbackAskDone(), c.askDone);
        EXPECT_EQ(shell.requests, c.requests);
    }
}

TEST_F(CabinetActionsTest, AButtonPressedAfterTheShellIsGoneStillDoesTheRest)
{
    model->bubbles().setPrompt(keepItPrompt());
    // Destroying the shell first shows that a missing receiver costs only the request: the prompt
    // still goes and the answer is still recorded.
    actions.reset();
    model->bubbleAction(QStringLiteral("feedback"));
    EXPECT_FALSE(model->bubbles().prompt());
    EXPECT_TRUE(prefs.feedbackAskDone());
}

} // namespace
