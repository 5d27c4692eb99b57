/*
 * Moves a ManualModelClock by hand to check when a bubble appears, gives way and goes. say() puts
 * up a message with a timer on the shared clock, setPrompt() sets what shows when there is no
 * message, and bubble() gives whichever of the two is on show.
 */
#include "cabinet/model/CabinetBubbles.h"
#include "platform/model/ManualModelClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The bubbles on a clock moved by hand.
class CabinetBubblesTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    std::unique_ptr<CabinetBubbles> bubbles = std::make_unique<CabinetBubbles>(clock);
};

Bubble question()
{
    return Bubble::make(QStringLiteral("Keep it?"), {{QStringLiteral("yes"), QStringLiteral("Yes"), true}});
}

TEST_F(CabinetBubblesTest, ALaterMessageReplacesAnEarlierOneWhoseTimerLeavesItAlone)
{
    bubbles->say(QStringLiteral("first"), 5);
    clock->advance(1);
    bubbles->say(QStringLiteral("second"), 5);
    EXPECT_EQ(bubbles->bubble()->text, QStringLiteral("second"));
    // The second message went up at 1 s and is due at 6 s. This step reaches 5.5 s, past the first
    // one's end at 5 s, and the next lands on 6 s.
    clock->advance(4.5);
    EXPECT_EQ(bubbles->bubble()->text, QStringLiteral("second")) << "the first message's time is up, not the second's";
    clock->advance(0.5);
    EXPECT_FALSE(bubbles->bubble());
    EXPECT_EQ(clock->pending(), 0) << "one live timer";

    // A message put up without say() is not cleared by the timer of the one it replaced.
    bubbles->say(QStringLiteral("timed"), 2);
    const Bubble staged = Bubble::make(QStringLiteral("staged"));
    bubbles->setMessage(staged);
    clock->advance(2);
    EXPECT_EQ(bubbles->message(), staged);
}

TEST_F(CabinetBubblesTest, APromptReturnsWhenAMessageTimesOut)
{
    QSignalSpy shown(bubbles.get(), &CabinetBubbles::bubbleChanged);
    const Bubble prompt = question();
    bubbles->setPrompt(prompt);
    bubbles->say(QStringLiteral("Saved"), 3);
    EXPECT_EQ(bubbles->bubble()->text, QStringLiteral("Saved"));
    // Setting the same prompt again under a message changes nothing on show, so it must not
    // signal; otherwise the count below would be 4.
    bubbles->setPrompt(prompt);
    clock->advance(3);
    EXPECT_EQ(bubbles->bubble(), prompt);
    EXPECT_EQ(shown.size(), 3) << "prompt, message, prompt again";
}

TEST_F(CabinetBubblesTest, MessagesHaveFreshIdentifiersAndNoButtons)
{
    bubbles->say(QStringLiteral("same"), 1);
    const Bubble first = *bubbles->message();
    bubbles->say(QStringLiteral("same"), 1);
    EXPECT_NE(bubbles->message()->id, first.id);
    EXPECT_TRUE(bubbles->message()->actions.isEmpty());
}

TEST_F(CabinetBubblesTest, AMessageTimerDoesNotOutliveItsBubbles)
{
    bubbles->say(QStringLiteral("bye"), 1);
    // The timer must go with the bubbles, or the advance below would run it for an object already
    // destroyed.
    bubbles.reset();
    EXPECT_EQ(clock->pending(), 0);
    clock->advance(2);
}

} // namespace
