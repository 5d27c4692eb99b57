/*
 * Checks how one feedback post over HTTP turns into success or one of three kinds of failure. The
 * parameterized test runs a table of replies, and the failure tests cover redirects, silence,
 * endless or stalled replies and a missing network. Requests travel through the real network
 * module to a local server, while the time limit runs on a manual clock. A test that has to act
 * during a post starts it with keep(), waits for the server or session to reach the right point,
 * then moves the clock and reads the outcome.
 */
#include "LocalHttpServer.h"
#include "platform/model/ManualModelClock.h"
#include "release/FeedbackSender.h"
#include "release/NetworkSession.h"

#include "../locker/AwaitTask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// It has no details, so the comparison on the server's side also covers a field that is left out.
const FeedbackPost samplePost{QStringLiteral("Love the drawers"), QStringLiteral("me@example.org"), std::nullopt,
                              QStringLiteral("menu")};

// One row of the table. An empty expected value means the post was accepted. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct Reply {
    const char* name;
    int status;
    QByteArray body;
    QByteArray type;
    std::optional<FeedbackError> expected;
};

// Runs the post and keeps its outcome where the test can look.
QCoro::Task<> keep(QCoro::Task<std::optional<FeedbackError>> sending, std::optional<std::optional<FeedbackError>>& outcome)
{
    // The outer optional stays empty until the post ends; the inner one is empty when it
    // succeeded. The caller's variable is written through a reference, so it must live until then.
    outcome = co_await std::move(sending);
}

// The network module's session, with a look at the exchanges under way.
class WatchedSession final : public HttpTransport::Session {
public:
    std::unique_ptr<HttpTransport::Exchange> send(const HttpTransport::Request& request) override
    {
        // The exchange shares the set with the session, so it can still take itself out if it
        // outlives the session.
        return std::make_unique<WatchedExchange>(network_.send(request), running_);
    }

    // Whether an exchange under way has had its status.
    bool answered() const
    {
        // It is the presence of a status that counts, not its value. Finished exchanges have left
        // the set, so they no longer answer here.
        return std::any_of(running_->begin(), running_->end(), [](const auto* exchange) { return exchange->status(); });
    }

private:
    using Running = std::set<const HttpTransport::Exchange*>;

    // Passes everything on to the real exchange and keeps that one listed for as long as this
    // wrapper lives. The set holds plain pointers, so entering and leaving must match the lifetime
    // exactly.
    class WatchedExchange final : public HttpTransport::Exchange {
    public:
        WatchedExchange(std::unique_ptr<HttpTransport::Exchange> exchange, std::shared_ptr<Running> running)
            : exchange_(std::move(exchange))
            , running_(std::move(running))
        {
            // The parameter is empty after the move, so the pointer has to come from the member.
            running_->insert(exchange_.get());
        }
        // This runs before the members are destroyed, so the pointer is still the one that was
        // entered.
        ~WatchedExchange() override { running_->erase(exchange_.get()); }
        QFuture<HttpTransport::Response> response() const override { return exchange_->response(); }
        std::optional<int> status() const override { return exchange_->status(); }
        void abort() override { exchange_->abort(); }

    private:
        std::unique_ptr<HttpTransport::Exchange> exchange_;
        std::shared_ptr<Running> running_;
    };

    NetworkSession network_;
    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

class FeedbackSenderTest : public ::testing::TestWithParam<Reply> {
protected:
    // Senders made here share the fixture's session and clock, so a test can watch the exchange
    // and move the time limit from outside.
    FeedbackSender senderTo(const QUrl& endpoint) const { return FeedbackSender{endpoint, network, clock}; }

    LocalHttpServer server;
    std::shared_ptr<WatchedSession> network = std::make_shared<WatchedSession>();
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
};

TEST_P(FeedbackSenderTest, EachReplyMeansOneOutcome)
{
    const Reply& reply = GetParam();
    server.answer(reply.status, reply.body, reply.type);
    const std::optional<FeedbackError> outcome = awaitTask(senderTo(server.url()).send(samplePost));
    EXPECT_EQ(outcome, reply.expected);
    // Every failure needs something to show to the user.
    if (outcome) {
        EXPECT_FALSE(outcome->sentence().isEmpty());
    }

    // No reply may lead to a second attempt, not even a busy or failing server. The check also
    // guards the access to the first request.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/feedback");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_EQ(FeedbackPost::fromJson(request.body), samplePost);
}

const QByteArray html = "<html><body>Bad request</body></html>";

// Any of the 2xx replies tried means sent. For 400 and 413 the error text in the body is used if
// it is a non-blank string in a JSON object; otherwise the fixed refusal stands. 429 means busy,
// and the rest count as unreachable, whatever their body says: 403 carries an error text that is
// not shown.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FeedbackSenderTest,
    ::testing::Values(
        Reply{"Ok", 200, R"({"ok":true})", "application/json", std::nullopt},
        Reply{"Created", 201, {}, "application/json", std::nullopt},
        Reply{"NoContent", 204, {}, "application/json", std::nullopt},
        Reply{"TooLargeWithText", 413, R"({"error":"Keep it under 5000 characters."})", "application/json",
              FeedbackError{FeedbackError::Kind::refused, QStringLiteral("Keep it under 5000 characters.")}},
        Reply{"RefusedWithText", 400, R"({"error":"Say a little more."})", "application/json",
              FeedbackError{FeedbackError::Kind::refused, QStringLiteral("Say a little more.")}},
        Reply{"RefusedHtml", 400, html, "text/html", FeedbackError::refused()},
        Reply{"RefusedNoError", 400, R"({"message":"no"})", "application/json", FeedbackError::refused()},
        Reply{"RefusedNumber", 400, R"({"error":42})", "application/json", FeedbackError::refused()},
        Reply{"RefusedNotObject", 413, R"(["error"])", "application/json", FeedbackError::refused()},
        // An empty or blank text would show an empty failure line: the fixed sentence instead.
        Reply{"RefusedEmptyText", 400, R"({"error":""})", "application/json", FeedbackError::refused()},
        Reply{"RefusedBlankText", 413, R"({"error":" \n\t "})", "application/json", FeedbackError::refused()},
        Reply{"Busy", 429, {}, "application/json", FeedbackError::busy()},
        Reply{"ServerError", 500, {}, "application/json", FeedbackError::unreachable()},
        Reply{"Unavailable", 503, {}, "application/json", FeedbackError::unreachable()},
        Reply{"NotFound", 404, html, "text/html", FeedbackError::unreachable()},
        Reply{"Forbidden", 403, R"({"error":"no"})", "application/json", FeedbackError::unreachable()}),
    [](const ::testing::TestParamInfo<Reply>& info) { return std::string(info.param.name); });

// The wording is compared in full, so a change to a sentence has to be made here too.
TEST(FeedbackErrorTest, SentencesAreTheFixedOnes)
{
    EXPECT_EQ(FeedbackError::refused().sentence(),
              QStringLiteral("The website couldn’t take this feedback. Try making it shorter."));
    EXPECT_EQ(FeedbackError::busy().sentence(),
              QStringLiteral("That’s a lot of feedback at once. Try again in a minute."));
    EXPECT_EQ(FeedbackError::unreachable().sentence(),
              QStringLiteral("Tavelin couldn’t send it. Check your internet connection and try again, or email us instead."));
}

TEST(FeedbackErrorTest, AServersTextIsShownCleanAndShort)
{
    struct Case {
        QString server;
        QString shown;
    };
    // One hundred characters over the limit: 300 are kept and an ellipsis is added. A text of
    // exactly 300 passes unchanged.
    const QString long400 = QString(400, u'a');
    // In the last row a zero-width space and a control character are all there is. Nothing is left
    // once they are removed, so the fixed sentence takes over.
    const Case cases[] = {
        {QStringLiteral("Too long."), QStringLiteral("Too long.")},
        // Markup stays text; the label shows it as it is.
        {QStringLiteral("<b>No</b>"), QStringLiteral("<b>No</b>")},
        // Line breaks and tabs become spaces; other controls and direction overrides go.
        {QStringLiteral("Line one\nline\ttwo"), QStringLiteral("Line one line two")},
        {QStringLiteral("ab\u0007c\u202Edef\u0000"), QStringLiteral("abcdef")},
        {long400, QString(300, u'a') + QStringLiteral("…")},
        {QString(300, u'b'), QString(300, u'b')},
        {QStringLiteral("\u200B\u0001"), FeedbackError::refusedSentence},
    };
    for (const Case& c : cases) {
        const FeedbackError error = FeedbackError::refused(c.server);
        EXPECT_EQ(error.kind, FeedbackError::Kind::refused);
        EXPECT_EQ(error.sentence(), c.shown) << c.server.toStdString();
    }
}

// A fixture of its own keeps these plain tests out of the parameterized suite. They have no
// parameter, so they must not call GetParam().
class FeedbackSenderFailureTest : public FeedbackSenderTest {};

TEST_F(FeedbackSenderFailureTest, ARedirectIsUnreachableAndTheBodyGoesNowhereElse)
{
    LocalHttpServer elsewhere;
    // A client that follows a 307 repeats the POST with its body, which would hand the feedback to
    // another server.
    server.answer(307, {}, "text/plain", "Location: " + elsewhere.url().toEncoded() + "\r\n");
    EXPECT_EQ(awaitTask(senderTo(server.url()).send(samplePost)), FeedbackError::unreachable());
    EXPECT_EQ(server.requests().size(), 1);
    // Gives a wrongly followed request a turn of the event loop to show up.
    QTest::qWait(0);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(FeedbackSenderFailureTest, ASilentServerIsGivenUpAfterTwentySeconds)
{
    server.neverAnswer();
    std::optional<std::optional<FeedbackError>> outcome;
    // The post is started but not awaited, which leaves the test free to move the clock while it
    // hangs.
    QCoro::Task<> sending = keep(senderTo(server.url()).send(samplePost), outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    clock->advance(19.9);
    // Lets anything the clock set off run, so that giving up too early would be seen. At 19.9
    // seconds the post must still be open, and the last 0.1 makes it 20.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.has_value());
    clock->advance(0.1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, FeedbackError::unreachable());
}

TEST_F(FeedbackSenderFailureTest, AnEndlessReplyIsCutOffSoonAfterTheCap)
{
    // The cap applies to accepted and refused posts alike. A 200 whose body never ends does not
    // count as sent.
    for (const int status : {200, 400}) {
        SCOPED_TRACE(status);
        LocalHttpServer endless;
        endless.answerEndlessly(status);
        std::optional<std::optional<FeedbackError>> outcome;
        QCoro::Task<> sending = keep(senderTo(endless.url()).send(samplePost), outcome);
        // The clock stands still: only the cap can end this post.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        EXPECT_EQ(*outcome, FeedbackError::unreachable());
        // Once the connections are closed the server can stream no more, so the amount checked
        // next is final.
        EXPECT_TRUE(QTest::qWaitFor([&] { return endless.allClosed(); }, 10000));
        // What the socket buffers held, not what an unread stream piles up.
        EXPECT_LT(endless.streamed(), 16 * 1024 * 1024);
    }
}

TEST_F(FeedbackSenderFailureTest, ASuccessCutShortByTheTimeLimitWasNotSent)
{
    // The head promises 100 bytes and only five follow, so the reply has a good status but never
    // completes.
    server.answerAndStall("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"ok\"");
    std::optional<std::optional<FeedbackError>> outcome;
    QCoro::Task<> sending = keep(senderTo(server.url()).send(samplePost), outcome);
    // The exchange has its status before time runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return network->answered(); }, 10000));
    // Reaches the limit in one step. The status that already came must not turn the timeout into a
    // success.
    clock->advance(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, FeedbackError::unreachable());
}

TEST_F(FeedbackSenderFailureTest, NoServerOrNoEndpointIsUnreachable)
{
    // The address is taken while the server lives and used after it is gone, so it names a port
    // that nobody is expected to listen on.
    QUrl closed;
    {
        LocalHttpServer gone;
        closed = gone.url();
    }
    EXPECT_EQ(awaitTask(senderTo(closed).send(samplePost)), FeedbackError::unreachable());
    EXPECT_EQ(awaitTask(senderTo(QUrl()).send(samplePost)), FeedbackError::unreachable());
}

TEST_F(FeedbackSenderFailureTest, WithoutTheNetworkModuleThePostIsUnreachable)
{
    // Capturing starts before the session is built, so the message is caught whether loading is
    // tried then or at the first send.
    testing::internal::CaptureStderr();
    // Built by hand because senderTo() would use the fixture's working session. The server is
    // reachable, so the missing module is the only cause of the failure.
    const FeedbackSender sender{server.url(), std::make_shared<NetworkSession>(NetworkModule(QStringLiteral("tavelin-no-such-module"))),
                                clock};
    EXPECT_EQ(awaitTask(sender.send(samplePost)), FeedbackError::unreachable());
    EXPECT_TRUE(QString::fromStdString(testing::internal::GetCapturedStderr()).contains(QStringLiteral("The network module could not be loaded")));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
