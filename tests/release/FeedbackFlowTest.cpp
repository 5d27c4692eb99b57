/*
 * Drives the feedback form's state from writing through sending to failed or sent, with real posts
 * to a local server. setMessage(), setEmail() and setIncludeDetails() fill the form, post() shows
 * what would go out, and submit() sends it. Time passes only when a test moves the manual clock,
 * so a post can be held open or timed out at will. The fixture counts the calls of the sent
 * callback.
 */
#include "LocalHttpServer.h"
#include "platform/model/ManualModelClock.h"
#include "release/FeedbackFlow.h"

#include "../locker/AwaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString details = QStringLiteral("Tavelin 1.0 (1) · Debian GNU/Linux 12 · x86_64");

// A form posting to a real local server.
class FeedbackFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<FeedbackFlow> makeFlow(const QString& source = QStringLiteral("menu"))
    {
        // Only the network session is taken from the ephemeral sender. The address and the clock
        // are the test's own, so the time limit follows the manual clock.
        FeedbackSender sender{server.url(), FeedbackSender::ephemeral({}).network, clock};
        auto made = std::make_unique<FeedbackFlow>(QString(), source,
                                                   Feedback::Site{QStringLiteral("127.0.0.1"), QString()}, sender, details);
        // The callback holds on to the fixture and not to the form, so it can still count after
        // the form is gone.
        made->setOnSent([this] { ++sentCount; });
        return made;
    }

    LocalHttpServer server;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    // makeFlow() reads server and clock, so both must be declared above this member. It also means
    // the form is destroyed before them.
    std::unique_ptr<FeedbackFlow> flow = makeFlow();
    int sentCount = 0;
};

TEST_F(FeedbackFlowTest, OnlyAMessageWithMoreThanBlanksCanBeSent)
{
    struct Case {
        QString message;
        bool canSend;
    };
    // The ideographic space U+3000 and the no-break space U+00A0 count as blanks too.
    const Case cases[] = {{QString(), false},
                          {QStringLiteral("  \n\t \n"), false},
                          {QStringLiteral("\u3000\u00a0"), false},
                          {QStringLiteral("  word \n"), true}};
    for (const Case& c : cases) {
        flow->setMessage(c.message);
        EXPECT_EQ(flow->canSend(), c.canSend) << c.message.toStdString();
    }
    // Submitting a blank message does nothing: the stage stays at writing and no request leaves.
    flow->setMessage(QStringLiteral(" \n "));
    awaitTask(flow->submit());
    EXPECT_EQ(flow->stage().kind, FeedbackFlow::Stage::writing);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FeedbackFlowTest, ThePostIsTrimmedCutAndCarriesOnlyWhatIsThere)
{
    EXPECT_EQ(flow->post(), (FeedbackPost{QString(), std::nullopt, details, QStringLiteral("menu")}));

    flow->setMessage(QStringLiteral("\n  word  \n"));
    flow->setEmail(QStringLiteral("  me@example.org "));
    EXPECT_EQ(flow->post(), (FeedbackPost{QStringLiteral("word"), QStringLiteral("me@example.org"), details,
                                          QStringLiteral("menu")}));

    // A blank email is left out like a missing one, not sent as an empty text.
    flow->setEmail(QStringLiteral("   "));
    flow->setIncludeDetails(false);
    EXPECT_EQ(flow->post(), (FeedbackPost{QStringLiteral("word"), std::nullopt, std::nullopt, QStringLiteral("menu")}));

    // 6000 characters of two code units each (e and a combining acute): 5000 characters go.
    const QString accented = QStringLiteral("e\u0301");
    // The blanks go before the cut, or they would use up two of the 5000 characters. Counting code
    // units instead would keep just 2500 of these accented letters.
    flow->setMessage(QStringLiteral("  ") + accented.repeated(6000));
    EXPECT_EQ(flow->post().message, accented.repeated(5000));
}

TEST_F(FeedbackFlowTest, SendingTwiceQuicklyPostsOnce)
{
    server.neverAnswer();
    flow->setMessage(QStringLiteral("Hello"));
    QSignalSpy stages(flow.get(), &FeedbackFlow::stageChanged);
    // The first call runs up to its wait for the server and has set the stage to sending by the
    // time the second one starts, which therefore posts nothing.
    QCoro::Task<> first = flow->submit();
    QCoro::Task<> second = flow->submit();
    EXPECT_EQ(flow->stage().kind, FeedbackFlow::Stage::sending);
    EXPECT_FALSE(flow->canSend());
    // The request must have arrived before time runs out, or the count below could miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    clock->advance(FeedbackSender::limitSeconds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow->stage().kind == FeedbackFlow::Stage::failed; }, 10000));
    EXPECT_EQ(server.requests().size(), 1);
    // One change to sending and one to failed. A second post would have added more.
    EXPECT_EQ(stages.count(), 2);
}

TEST_F(FeedbackFlowTest, ARefusalKeepsTheFormAndLetsItSendAgain)
{
    server.answer(413, R"({"error":"Shorter, please."})");
    flow->setMessage(QStringLiteral("Long story"));
    // The leading blank stays in the form after a failure, while the post that goes out carries
    // the trimmed address.
    flow->setEmail(QStringLiteral(" me@example.org"));
    flow->setIncludeDetails(false);
    awaitTask(flow->submit());
    EXPECT_EQ(flow->stage(), (FeedbackFlow::Stage{FeedbackFlow::Stage::failed, QStringLiteral("Shorter, please.")}));
    EXPECT_EQ(flow->message(), QStringLiteral("Long story"));
    EXPECT_EQ(flow->email(), QStringLiteral(" me@example.org"));
    EXPECT_FALSE(flow->includeDetails());
    EXPECT_TRUE(flow->canSend());
    EXPECT_EQ(sentCount, 0);

    server.answer(200);
    awaitTask(flow->submit());
    EXPECT_EQ(flow->stage().kind, FeedbackFlow::Stage::sent);
    EXPECT_FALSE(flow->canSend());
    EXPECT_EQ(sentCount, 1);
    // The refused post and the repeated one both count. This must hold before the second is looked
    // up by its index.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(FeedbackPost::fromJson(server.requests()[1].body),
              (FeedbackPost{QStringLiteral("Long story"), QStringLiteral("me@example.org"), std::nullopt,
                            QStringLiteral("menu")}));
}

TEST_F(FeedbackFlowTest, APostOfAClosedFormStillCountsAsSent)
{
    server.neverAnswer();
    flow->setMessage(QStringLiteral("Bye"));
    QCoro::Task<> sending = flow->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    // The form goes while its post waits; what the post needs went with it.
    flow.reset();
    // The held request is answered only now, after the form has been destroyed.
    server.answerWaiting(200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sentCount == 1; }, 10000));
}

} // namespace
