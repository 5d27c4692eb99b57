#include "release/FeedbackSender.h"

#include "release/NetworkSession.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

HttpTransport::Request requestFor(const FeedbackSender& sender, QByteArray body)
{
    return HttpTransport::Request{
        .method = HttpTransport::Request::Method::post,
        .url = sender.endpoint,
        .headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                    {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}},
        .body = std::move(body),
        // Also an idle limit inside the transfer; the clock's limit below bounds the whole of it.
        .idleLimit = std::chrono::milliseconds(static_cast<int>(sender.limit * 1000)),
        .bodyLimit = FeedbackSender::bodyLimit,
    };
}

FeedbackError refusal(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue error = document.isObject() ? document.object().value(QStringLiteral("error")) : QJsonValue();
    if (!error.isString())
        return FeedbackError::refused();
    return FeedbackError::refused(error.toString());
}

std::optional<FeedbackError> outcome(const HttpTransport::Response& response)
{
    // Without a status nothing answered: no network, refused, timed out, TLS failed, aborted. A
    // reply cut short (the time limit, the cap, a dropped connection) is no answer either, whatever
    // status it began with.
    if (!response.status || !response.complete)
        return FeedbackError::unreachable();
    const int code = *response.status;
    if (code >= 200 && code <= 299)
        return std::nullopt;
    if (code == 400 || code == 413)
        return refusal(response.body);
    if (code == 429)
        return FeedbackError::busy();
    return FeedbackError::unreachable();
}

QCoro::Task<std::optional<FeedbackError>> post(FeedbackSender sender, QByteArray body)
{
    if (!sender.endpoint.isValid() || sender.endpoint.isEmpty() || !sender.network)
        co_return FeedbackError::unreachable();
    const std::shared_ptr<HttpTransport::Exchange> exchange = sender.network->send(requestFor(sender, std::move(body)));
    const auto limit = sender.clock->start(sender.limit, [watched = std::weak_ptr(exchange)] {
        if (const auto running = watched.lock())
            running->abort();
    });
    co_return outcome(co_await exchange->response());
}

} // namespace

FeedbackSender FeedbackSender::ephemeral(const QUrl& endpoint)
{
    return FeedbackSender{endpoint, std::make_shared<NetworkSession>()};
}

QCoro::Task<std::optional<FeedbackError>> FeedbackSender::send(FeedbackPost post) const
{
    // The sender is copied into the task, so the caller may go while the post runs.
    return ::post(*this, post.toJson());
}
