#include "release/network/ReplyBody.h"

#include <QNetworkReply>

ReplyBody::ReplyBody(QNetworkReply& reply, qint64 cap)
    : reply_(reply)
    , cap_(cap)
{
    reply_.setReadBufferSize(cap_ + 1);
    connect(&reply_, &QNetworkReply::readyRead, this, &ReplyBody::take);
    // The last bytes may come with the end itself.
    connect(&reply_, &QNetworkReply::finished, this, &ReplyBody::take);
}

bool ReplyBody::complete() const
{
    if (overflowed_ || !reply_.isFinished())
        return false;
    // Errors of the network layer (refused, closed early, timed out, aborted) and a broken transfer
    // cut the reply; the content and server errors only name its status.
    const QNetworkReply::NetworkError error = reply_.error();
    const bool cut = (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError)
        || error == QNetworkReply::ProtocolFailure;
    return !cut;
}

void ReplyBody::take()
{
    if (overflowed_)
        return;
    bytes_ += reply_.read(cap_ + 1 - bytes_.size());
    if (bytes_.size() <= cap_)
        return;
    overflowed_ = true;
    bytes_.clear();
    reply_.abort();
}
