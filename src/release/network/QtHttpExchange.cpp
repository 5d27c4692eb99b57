/*
 * Turns a network reply's signals into one future. The reply finishing, the reply being deleted
 * and the exchange being destroyed all lead to end(), which completes the promise with the first
 * of them.
 */
#include "release/network/QtHttpExchange.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

std::optional<int> statusOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
}

} // namespace

QtHttpExchange::QtHttpExchange(QNetworkReply& reply, qint64 bodyLimit)
    : reply_(&reply)
    , body_(reply, bodyLimit)
{
    promise_.start();
    // body_ connected to the same signal earlier, when it was constructed, and slots run in the
    // order of connection, so the last bytes are in before finish() reads them.
    connect(&reply, &QNetworkReply::finished, this, &QtHttpExchange::finish);
    connect(&reply, &QObject::destroyed, this, [this] { end({}); });
    if (reply.isFinished())
        finish();
}

QtHttpExchange::~QtHttpExchange()
{
    if (!reply_)
        return;
    // Disconnected first, because abort() emits finished at once and would call back into this
    // object.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    end({});
}

QFuture<HttpTransport::Response> QtHttpExchange::response() const
{
    return future_;
}

std::optional<int> QtHttpExchange::status() const
{
    return reply_ ? statusOf(*reply_) : status_;
}

void QtHttpExchange::abort()
{
    if (reply_)
        reply_->abort();
}

void QtHttpExchange::finish()
{
    status_ = statusOf(*reply_);
    end({status_, body_.bytes(), body_.complete()});
}

void QtHttpExchange::end(HttpTransport::Response response)
{
    // The reply is usually deleted after it finished, and a second ending must not touch the
    // finished promise.
    if (std::exchange(ended_, true))
        return;
    promise_.addResult(std::move(response));
    promise_.finish();
}
