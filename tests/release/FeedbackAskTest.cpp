/*
 * Checks when the feedback bubble is put up as the model's prompt and what ends the asking for
 * good. The fixture ties three things together: the stored first use, the hand-moved clock, and a
 * date made of the launch plus that clock. Tests either call askIfDue() with a fixed date or let
 * the timer from watch() fire as the clock advances. In both cases the outcome is read from the
 * prompt and from the done mark in the preferences.
 */
#include "release/FeedbackAsk.h"

#include "../cabinet/model/ModelFixture.h"

namespace {

const QDateTime launch = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
constexpr qint64 hour = 3600;

// A cabinet first used some hours before the launch; the date follows the hand-moved clock.
class FeedbackAskTest : public ModelFixture {
protected:
    // Fractions work, so 36 - 1.0 / hour lands about a second short of the mark. A negative count
    // puts the first use after the launch: -2 gives launch plus 7200 seconds.
    void firstUsedHoursAgo(double hours) { prefs.setFirstUsed(launch.addSecs(qint64(-hours * hour))); }
    // The clock counts seconds as a fraction. Going through milliseconds keeps steps of 0.1 s that
    // whole seconds would drop.
    QDateTime now() const { return launch.addMSecs(qint64(clock->now() * 1000)); }
    std::unique_ptr<FeedbackAskTimer> watch()
    {
        return FeedbackAsk::watch(*model, clock, [this] { return now(); });
    }
    bool asking() const { return model->bubbles().prompt() == FeedbackAsk::bubble(); }
};

TEST_F(FeedbackAskTest, TheBubbleAsksAndOffersTwoAnswers)
{
    const Bubble& bubble = FeedbackAsk::bubble();
    EXPECT_EQ(bubble.text, QStringLiteral("You’ve had Tavelin for a couple of days. How’s it going?"));
    EXPECT_EQ(bubble.actions, (QList<Bubble::Action>{{QStringLiteral("feedback"), QStringLiteral("Tell us"), true},
                                                     {QStringLiteral("feedbackLater"), QStringLiteral("Not now"), false}}));
    // A later call must give the same id, since asking() compares the prompt with a freshly
    // fetched bubble.
    EXPECT_EQ(FeedbackAsk::bubble().id, bubble.id);
}

TEST_F(FeedbackAskTest, AskIfDueChecksDoneThenTimeThenPrompt)
{
    const Bubble other = Bubble::make(QStringLiteral("Drop anything on it"));
    struct Case {
        const char* name;
        bool done;
        double hoursSinceFirstUse;
        std::optional<Bubble> prompt;
        bool message;
        bool shows;
    };
    // Each refusing row is old enough to ask except for the three about time, so it fails for its
    // own reason alone. Thirty-six hours exactly is already due.
    const Case cases[] = {
        {"done", true, 48, std::nullopt, false, false},
        {"thirty-five hours", false, 35, std::nullopt, false, false},
        {"just under", false, 36 - 1.0 / hour, std::nullopt, false, false},
        {"clock before first use", false, -2, std::nullopt, false, false},
        {"another prompt", false, 48, other, false, false},
        {"its own bubble up", false, 48, FeedbackAsk::bubble(), false, false},
        {"exactly thirty-six hours", false, 36, std::nullopt, false, true},
        {"a message does not count", false, 48, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        // The rows share one model and one set of preferences, so each pass sets all four inputs
        // again and nothing leaks from the row before.
        prefs.setFeedbackAskDone(c.done);
        firstUsedHoursAgo(c.hoursSinceFirstUse);
        model->bubbles().setPrompt(c.prompt);
        model->bubbles().setMessage(c.message ? std::optional(Bubble::make(QStringLiteral("Put away"))) : std::nullopt);
        // The result tells whether this call put the bubble up, so it is false when the bubble was
        // there already.
        EXPECT_EQ(FeedbackAsk::askIfDue(*model, launch), c.shows) << c.name;
        EXPECT_EQ(model->bubbles().prompt(), c.shows ? std::optional(FeedbackAsk::bubble()) : c.prompt) << c.name;
    }
}

TEST_F(FeedbackAskTest, AfterThirtyFiveHoursTheTimerAsksOnceTheMarkIsPassed)
{
    firstUsedHoursAgo(35);
    const auto timer = watch();
    ASSERT_NE(timer, nullptr);
    clock->advance(FeedbackAsk::firstCheckSeconds);
    EXPECT_FALSE(asking());
    // Taking off the first check's seconds makes both steps add up to one full interval, so the
    // checks fall on 35.5 h and then exactly on 36 h.
    clock->advance(FeedbackAsk::checkEverySeconds - FeedbackAsk::firstCheckSeconds); // 35.5 h
    EXPECT_FALSE(asking());
    EXPECT_TRUE(timer->isActive());
    clock->advance(FeedbackAsk::checkEverySeconds); // 36 h
    EXPECT_TRUE(asking());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FeedbackAskTest, TheFirstCheckComesTwentySecondsAfterLaunch)
{
    firstUsedHoursAgo(40);
    const auto timer = watch();
    clock->advance(FeedbackAsk::firstCheckSeconds - 0.1);
    EXPECT_FALSE(asking());
    clock->advance(0.1);
    EXPECT_TRUE(asking());
}

TEST_F(FeedbackAskTest, ADisplacingPromptMakesTheAskWait)
{
    firstUsedHoursAgo(40);
    const Bubble drop = Bubble::make(QStringLiteral("Drop anything on it"));
    model->bubbles().setPrompt(drop);
    const auto timer = watch();
    // One interval also covers the first check, so the ask has been due and blocked by now. The
    // timer has to stay active to try again later.
    clock->advance(FeedbackAsk::checkEverySeconds);
    EXPECT_EQ(model->bubbles().prompt(), drop);
    EXPECT_TRUE(timer->isActive());
    model->bubbles().setPrompt(std::nullopt);
    clock->advance(FeedbackAsk::checkEverySeconds);
    EXPECT_TRUE(asking());
}

TEST_F(FeedbackAskTest, AnsweringEndsTheAskAndTakesDownOnlyItsOwnBubble)
{
    firstUsedHoursAgo(10);
    // Ten hours is too early to ask, so the timer is still waiting when the answer comes.
    const auto timer = watch();

    const Bubble drop = Bubble::make(QStringLiteral("Drop anything on it"));
    model->bubbles().setPrompt(drop);
    FeedbackAsk::answered(*model);
    EXPECT_TRUE(prefs.feedbackAskDone());
    EXPECT_EQ(model->bubbles().prompt(), drop);

    // Answered before the mark: the timer ends at its next firing and nothing ever shows.
    firstUsedHoursAgo(100);
    // With the first use now 100 hours back and no prompt in the way, the done mark is the one
    // thing left that can hold the bubble back.
    model->bubbles().setPrompt(std::nullopt);
    clock->advance(FeedbackAsk::checkEverySeconds);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(model->bubbles().prompt().has_value());
    // Once the ask is done, watch() gives no timer at all.
    EXPECT_EQ(watch(), nullptr);

    model->bubbles().setPrompt(FeedbackAsk::bubble());
    FeedbackAsk::answered(*model);
    EXPECT_FALSE(model->bubbles().prompt().has_value());
}

TEST_F(FeedbackAskTest, BothButtonsEndTheAskForGood)
{
    for (const QString& answer : {QStringLiteral("feedback"), QStringLiteral("feedbackLater")}) {
        prefs.setFeedbackAskDone(false);
        actions->requests.clear();
        model->bubbles().setPrompt(FeedbackAsk::bubble());
        model->bubbleAction(answer);
        EXPECT_TRUE(prefs.feedbackAskDone());
        EXPECT_FALSE(model->bubbles().prompt().has_value());
        // Only the first answer opens the form, and it passes on "ask" as the source. Not now just
        // ends the asking.
        EXPECT_EQ(actions->requests, answer == u"feedback" ? QStringList{QStringLiteral("showFeedback(ask)")} : QStringList{});
    }
}

} // namespace
