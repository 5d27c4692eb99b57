#include "platform/processes/SingleInstanceCall.h"

#include <algorithm>
#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

SingleInstanceCall::SingleInstanceCall(OwnedFd connection, QByteArray request, QByteArray answer,
                                       std::chrono::milliseconds silenceLimit, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
    , request_(std::move(request))
    , answer_(std::move(answer))
    , notifier_(connection_.get(), QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, &SingleInstanceCall::read);
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, &SingleInstanceCall::close);
    silence_.start(silenceLimit);
    // What came before the connection was taken wakes the notifier as soon as the loop turns.
}

void SingleInstanceCall::read()
{
    if (!connection_)
        return;
    // Never more than the request and one byte past it: enough to tell a longer line.
    char buffer[64];
    const qsizetype room = std::min<qsizetype>(qsizetype(sizeof buffer), request_.size() + 1 - received_.size());
    const ssize_t got = ::recv(connection_.get(), buffer, size_t(room), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        close(); // the launch went, or the connection failed
        return;
    }
    received_.append(buffer, got);
    const qsizetype end = received_.indexOf('\n');
    if (end < 0) {
        if (received_.size() > request_.size())
            close();
        return;
    }
    const bool asked = received_.left(end + 1) == request_;
    // A fresh connection's buffer always has room for the short answer.
    if (asked)
        ::send(connection_.get(), answer_.constData(), size_t(answer_.size()), MSG_NOSIGNAL);
    close();
    if (asked)
        Q_EMIT this->asked();
}

void SingleInstanceCall::close()
{
    if (!connection_)
        return;
    notifier_.setEnabled(false);
    silence_.stop();
    connection_.reset();
    deleteLater();
}
