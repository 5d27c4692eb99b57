/*
 * Runs exchanges through the loadable network module against a local server, and checks what
 * callers get when that module is missing or is the wrong kind of library. Server and client share
 * the test's thread, so waiting has to keep the event loop running. A response carries a status, a
 * body and whether it is complete; an exchange that gets no answer has no status.
 */
#include "LocalHttpServer.h"
#include "release/NetworkSession.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString missing = QStringLiteral("tavelin-no-such-module");

// Runs the event loop for up to ten seconds until the response is there. After a timeout it
// records a failure and returns an empty response, since asking an unfinished future for its
// result would block the test.
HttpTransport::Response awaitResponse(const HttpTransport::Exchange& exchange)
{
    const QFuture<HttpTransport::Response> response = exchange.response();
    EXPECT_TRUE(QTest::qWaitFor([&] { return response.isFinished(); }, 10000));
    return response.isFinished() ? response.result() : HttpTransport::Response{};
}

TEST(NetworkSession, AnExchangeGoesThroughTheModuleAndItsBodyIsHeldToTheLimit)
{
    LocalHttpServer server;
    NetworkSession session;
    // The body is 11 bytes. It fits the limit of 64 and arrives whole; with a limit of 4 the
    // status is still given, but the body is empty and marked incomplete.
    const struct {
        qint64 bodyLimit;
        HttpTransport::Response expected;
    } cases[] = {
        {64, {200, "{\"ok\":true}", true}},
        {4, {200, {}, false}},
    };
    server.answer(200, "{\"ok\":true}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyLimit);
        const auto exchange = session.send({.url = server.url(QStringLiteral("/feed.json")), .bodyLimit = c.bodyLimit});
        const HttpTransport::Response response = awaitResponse(*exchange);
        EXPECT_EQ(response.status, c.expected.status);
        EXPECT_EQ(response.body, c.expected.body);
        EXPECT_EQ(response.complete, c.expected.complete);
    }
    // The exchange over the limit reached the server too: the limit is on the answer, not on
    // sending.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().path, "/feed.json");
}

// Without its module nothing answers, and the reason is said once on standard error however many
// exchanges try.
TEST(NetworkSession, WithoutItsModuleEveryExchangeIsUnansweredAndTheReasonSaidOnce)
{
    LocalHttpServer server;
    // Capture starts before the session exists and ends after it is gone, so the reason is caught
    // whenever in its life it is written.
    testing::internal::CaptureStderr();
    {
        NetworkSession session{NetworkModule(missing)};
        for (int i = 0; i < 2; ++i) {
            // The address is that of a listening server, so the missing module is the only reason
            // for no answer.
            const auto exchange = session.send({.method = HttpTransport::Request::Method::post, .url = server.url()});
            const HttpTransport::Response response = awaitResponse(*exchange);
            EXPECT_EQ(response.status, std::nullopt);
            EXPECT_FALSE(response.complete);
            EXPECT_EQ(exchange->status(), std::nullopt);
        }
    }
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count(QStringLiteral("The network module could not be loaded")), 1) << said.toStdString();
    // Gives a connection that was made by mistake the chance to be seen by the server before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(NetworkModule, AMissingModuleOrOneOfAnotherKindIsRefusedWithASentence)
{
    const struct {
        QString module;
        QString says;
    } cases[] = {
        {missing, QStringLiteral("The network module could not be loaded")},
        // One of Qt's own plugins, found the same way: a library of another interface.
        {QStringLiteral("imageformats/qgif"), QStringLiteral("holds no HTTP transport")},
    };
    for (const auto& c : cases) {
        const std::variant<const HttpTransport*, QString> loaded = NetworkModule::load(c.module);
        // Stops here when a transport was loaded, since taking the sentence out of the variant
        // would then throw.
        ASSERT_TRUE(std::holds_alternative<QString>(loaded)) << c.module.toStdString();
        EXPECT_TRUE(std::get<QString>(loaded).contains(c.says)) << std::get<QString>(loaded).toStdString();
    }
    // The standard name does load, so the refusals above are not just loading that fails for
    // everything.
    EXPECT_TRUE(std::holds_alternative<const HttpTransport*>(NetworkModule::load(QString::fromLatin1(NetworkModule::standardName))));
}

} // namespace
