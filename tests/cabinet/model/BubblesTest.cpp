/*
 * Checks which bubble the model shows and for how long. A message covers the prompt, is timed by
 * the fixture's clock, and gives way to the prompt again when its time is up. Time moves only when
 * a test calls advance(), so deadlines can be met exactly. Button presses go through
 * bubbleAction(), which updates the prompt or message, the preferences and the requests to the
 * shell.
 */
#include "ModelFixture.h"

namespace {

using BubblesTest = ModelFixture;

Bubble question()
{
    return Bubble::make(QStringLiteral("Keep it?"), {{QStringLiteral("yes"), QStringLiteral("Yes"), true}});
}

TEST_F(BubblesTest, ALaterMessageReplacesAnEarlierOneWhoseTimerLeavesItAlone)
{
    // The first message would end at 5 and the second, said at 1, ends at 6. The clock then stops
    // at 5.5, between the two, and at 6.
    model->say(QStringLiteral("first"), 5);
    clock->advance(1);
    model->say(QStringLiteral("second"), 5);
    EXPECT_EQ(model->bubble()->text, QStringLiteral("second"));
    clock->advance(4.5);
    EXPECT_EQ(model->bubble()->text, QStringLiteral("second")) << "the first message's time is up, not the second's";
    clock->advance(0.5);
    EXPECT_FALSE(model->bubble());
    EXPECT_EQ(clock->pending(), 0) << "one live timer";

    // A message put up without say() is not cleared by the timer of the one it replaced.
    model->say(QStringLiteral("timed"), 2);
    const Bubble staged = Bubble::make(QStringLiteral("staged"));
    model->setMessage(staged);
    clock->advance(2);
    EXPECT_EQ(model->message(), staged);
}

TEST_F(BubblesTest, APromptReturnsWhenAMessageTimesOut)
{
    QSignalSpy bubbles(model.get(), &CabinetModel::bubbleChanged);
    const Bubble prompt = question();
    model->setPrompt(prompt);
    model->say(QStringLiteral("Saved"), 3);
    EXPECT_EQ(model->bubble()->text, QStringLiteral("Saved"));
    // Setting the same prompt while the message covers it changes nothing visible, so it must not
    // add a fourth signal.
    model->setPrompt(prompt);
    clock->advance(3);
    EXPECT_EQ(model->bubble(), prompt);
    EXPECT_EQ(bubbles.size(), 3) << "prompt, message, prompt again";
}

TEST_F(BubblesTest, MessagesHaveFreshIdentifiersAndNoButtons)
{
    model->say(QStringLiteral("same"), 1);
    const Bubble first = *model->message();
    model->say(QStringLiteral("same"), 1);
    // The same text still gets a new id, so the two messages can be told apart.
    EXPECT_NE(model->message()->id, first.id);
    EXPECT_TRUE(model->message()->actions.isEmpty());
}

TEST_F(BubblesTest, TheFourButtonsAndAnyOther)
{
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
        // Each row has its own preferences, model and shell; otherwise the flag set by "later"
        // would still be set in the "feedback" row, which expects it unset.
        Prefs fresh;
        auto shelfOfItsOwn = std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{});
        CabinetModel cabinet(fresh, std::move(shelfOfItsOwn), std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}), clock);
        RecordingActions shell;
        cabinet.setActions(&shell);
        cabinet.setPrompt(question());
        cabinet.say(QStringLiteral("a message"), 10);

        cabinet.bubbleAction(QString::fromUtf8(c.id));

        EXPECT_EQ(!cabinet.prompt(), c.clearsPrompt);
        // The four known buttons clear the prompt and leave the message; an unknown one does the
        // reverse.
        EXPECT_EQ(!cabinet.message(), !c.clearsPrompt) << "only an unknown button clears the message";
        EXPECT_EQ(fresh.lockerOfferDone(), c.offerDone);
        EXPECT_EQ(fresh.feedbackAskDone(), c.askDone);
        EXPECT_EQ(shell.requests, c.requests);
    }
}

TEST_F(BubblesTest, AButtonPressedAfterTheShellIsGoneStillDoesTheRest)
{
    model->setPrompt(question());
    // The request now has no receiver, but clearing the prompt and recording the answer must not
    // depend on one.
    actions.reset();
    model->bubbleAction(QStringLiteral("feedback"));
    EXPECT_FALSE(model->prompt());
    EXPECT_TRUE(prefs.feedbackAskDone());
}

TEST_F(BubblesTest, AMessageTimerDoesNotOutliveItsModel)
{
    model->say(QStringLiteral("bye"), 1);
    model.reset();
    EXPECT_EQ(clock->pending(), 0);
    // This passes the deadline of 1 second, when a timer left behind would call into the destroyed
    // model.
    clock->advance(2);
}

} // namespace
