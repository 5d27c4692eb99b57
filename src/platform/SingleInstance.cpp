/*
 * Lets a later launch hand over to the copy already running, through a local socket whose name
 * depends on the user and the root. The launch side is reachRunning(), which sends one line and
 * waits for one line back. The running side is listen(), after which accept() filters connections
 * by user and read() answers them. Both sides must agree on `showMessage` and `answer`, newline
 * included, since each reads whole lines.
 */
#include "platform/SingleInstance.h"

#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Whether the peer of the connected socket runs as this user.
bool sameUser(const QLocalSocket& socket)
{
    // The kernel fills in these credentials, so the peer cannot choose what they say.
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

} // namespace

std::optional<QString> SingleInstance::socketPath(const std::optional<QString>& root)
{
    const auto base = RuntimeFolder::base();
    if (!base)
        return std::nullopt;
    // The runtime folder is the user's own; the root's hash keeps development copies apart.
    const QByteArray key = root ? QFile::encodeName(QDir::cleanPath(QDir(*root).absolutePath())) : QByteArray();
    // The tag is 16 hex digits, the first 8 bytes of the hash. "main" holds letters that are not
    // hex digits, so no root can produce it.
    const QString tag = key.isEmpty()
        ? QStringLiteral("main")
        : QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return QStringLiteral("%1/tavelin-%2-%3.socket").arg(*base).arg(::getuid()).arg(tag);
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , path_(std::move(socketPath))
    , server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::reachRunning(int milliseconds) const
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(milliseconds))
        return false;
    socket.write(showMessage);
    if (!socket.waitForBytesWritten(milliseconds))
        return false;
    // The answer may come in pieces. The time given applies to each wait, not to the whole call.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(milliseconds))
            return false;
    }
    return socket.readLine() == answer;
}

bool SingleInstance::listen()
{
    if (server_->listen(path_))
        return true;
    // A socket left by a copy that died: nobody answers on it, so it is ours to replace.
    if (server_->serverError() == QAbstractSocket::AddressInUseError && !reachRunning(500)) {
        QLocalServer::removeServer(path_);
        return server_->listen(path_);
    }
    return false;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(*socket)) {
            socket->abort();
            // Needed besides the connection above, as abort() need not emit disconnected() when
            // the peer has already gone.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // The message may have arrived before readyRead was connected, and no further signal would
        // announce it.
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // The message is 5 bytes with its newline, so 6 bytes without one cannot become it.
        if (socket->bytesAvailable() > showMessage.size())
            socket->abort();
        return;
    }
    const bool asked = socket->readLine() == showMessage;
    if (asked) {
        socket->write(answer);
        socket->flush();
    }
    socket->disconnectFromServer();
    // The signal comes last, so slow listeners do not hold up the answer to the waiting launch.
    if (asked)
        Q_EMIT activated();
}
