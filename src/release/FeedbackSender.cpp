#include "release/FeedbackSender.h"

#include "release/ReplyBody.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QCoroSignal>

namespace {

QNetworkRequest requestFor(const QUrl& endpoint, double limitSeconds)
{
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Also an idle limit inside the transfer; the clock's limit below bounds the whole of it.
    request.setTransferTimeout(static_cast<int>(limitSeconds * 1000));
    return request;
}

FeedbackError refusal(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue error = document.isObject() ? document.object().value(QStringLiteral("error")) : QJsonValue();
    if (!error.isString())
        return FeedbackError::refused();
    return FeedbackError::refused(error.toString());
}

std::optional<FeedbackError> outcome(const QNetworkReply& reply, const ReplyBody& body)
{
    // Without a status nothing answered: no network, refused, timed out, TLS failed, aborted. A
    // reply cut short (the time limit, the cap, a dropped connection) is no answer either, whatever
    // status it began with.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !body.complete())
        return FeedbackError::unreachable();
    const int code = status.toInt();
    if (code >= 200 && code <= 299)
        return std::nullopt;
    if (code == 400 || code == 413)
        return refusal(body.bytes());
    if (code == 429)
        return FeedbackError::busy();
    return FeedbackError::unreachable();
}

QCoro::Task<std::optional<FeedbackError>> post(FeedbackSender sender, QByteArray body)
{
    if (!sender.endpoint.isValid() || sender.endpoint.isEmpty() || !sender.network)
        co_return FeedbackError::unreachable();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        sender.network->post(requestFor(sender.endpoint, sender.limit), body),
        [](QNetworkReply* r) { r->deleteLater(); });
    ReplyBody replyBody(*reply, FeedbackSender::bodyLimit);
    QPointer<QNetworkReply> watched(reply.get());
    const auto limit = sender.clock->start(sender.limit, [watched] {
        if (watched)
            watched->abort();
    });
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    co_return outcome(*reply, replyBody);
}

} // namespace

FeedbackSender FeedbackSender::ephemeral(const QUrl& endpoint)
{
    auto network = std::make_shared<QNetworkAccessManager>();
    // No cache is set, so nothing is kept on disk; the cookie jar a manager starts with lives only
    // in memory; TLS peers are verified by default and nothing here lowers that.
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return FeedbackSender{endpoint, std::move(network)};
}

QCoro::Task<std::optional<FeedbackError>> FeedbackSender::send(FeedbackPost post) const
{
    // The sender is copied into the task, so the caller may go while the post runs.
    return ::post(*this, post.toJson());
}
