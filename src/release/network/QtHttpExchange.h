#pragma once

#include "release/HttpTransport.h"
#include "release/network/ReplyBody.h"

#include <QObject>
#include <QPointer>
#include <QPromise>

class QNetworkReply;

// One network reply, its body held to the limit as it comes. Takes the reply over: it is aborted
// if still running and deleted when the exchange goes. A reply its manager deleted first ends the
// exchange as cut.
class QtHttpExchange final : public QObject, public HttpTransport::Exchange {
public:
    QtHttpExchange(QNetworkReply& reply, qint64 bodyLimit);
    ~QtHttpExchange() override;

    QFuture<HttpTransport::Response> response() const override;
    std::optional<int> status() const override;
    void abort() override;

private:
    void finish();
    void end(HttpTransport::Response response);

    QPointer<QNetworkReply> reply_;
    ReplyBody body_;
    QPromise<HttpTransport::Response> promise_;
    QFuture<HttpTransport::Response> future_ = promise_.future();
    bool ended_ = false;
    std::optional<int> status_;
};
