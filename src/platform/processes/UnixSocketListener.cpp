/*
 * Keeps one listening socket and empties its queue whenever the event loop finds it readable,
 * handing each descriptor to the callback. Both a new listen and the destructor go through stop,
 * so one socket and its file exist at a time.
 */
#include "platform/processes/UnixSocketListener.h"

#include "platform/processes/UnixSocket.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

UnixSocketListener::UnixSocketListener(Accepted accepted, QObject* parent)
    : QObject(parent)
    , accepted_(std::move(accepted))
{
}

UnixSocketListener::~UnixSocketListener()
{
    stop();
}

bool UnixSocketListener::listen(const QString& path, int backlog)
{
    // The earlier listening ends even if the new path then fails.
    stop();
    socket_ = UnixSocket::listenAt(path, backlog);
    if (!socket_)
        return false;
    path_ = path;
    notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UnixSocketListener::acceptWaiting);
    return true;
}

void UnixSocketListener::stop()
{
    // The notifier must go before the descriptor it watches is closed. Without a socket there is
    // no file of ours to remove, so stop may be called again.
    notifier_.reset();
    if (!socket_)
        return;
    socket_.reset();
    ::unlink(QFile::encodeName(path_).constData());
}

void UnixSocketListener::acceptWaiting()
{
    for (;;) {
        OwnedFd connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection) {
            accepted_(std::move(connection));
            continue;
        }
        // An interrupted call, or a client that left before it was taken, says nothing about the
        // others in the queue.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            notifier_->setEnabled(false);
            // The waiting connection keeps the socket readable, hence the pause. With the notifier
            // as its context, the timer's call is dropped if stop deletes the notifier first.
            QTimer::singleShot(pauseWhenFull, notifier_.get(), [notifier = notifier_.get()] { notifier->setEnabled(true); });
        }
        return; // EAGAIN: none waits any more
    }
}
