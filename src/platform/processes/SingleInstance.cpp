#include "platform/processes/SingleInstance.h"

#include "platform/files/FileError.h"
#include "platform/files/RuntimeFolder.h"
#include "platform/processes/SingleInstanceCall.h"
#include "platform/processes/UnixSocket.h"
#include "platform/processes/UnixSocketListener.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Between two tries of a later launch while the first copy starts or is busy.
constexpr int retryPauseMs = 50;

// Asks the copy listening at path to show itself; true when it answered before the deadline. Waits
// on one connection, so that a busy copy answers it once it is free; a connection refused or
// closed (that copy ended) answers false at once.
bool askToShow(const QString& path, const QDeadlineTimer& deadline)
{
    const OwnedFd fd = UnixSocket::connectTo(path);
    const QByteArray& message = SingleInstance::showMessage;
    if (!fd || ::send(fd.get(), message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && reply.size() < SingleInstance::answer.size()) {
        pollfd waiting {fd.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[8];
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        reply.append(buffer, got);
    }
    return reply == SingleInstance::answer;
}

} // namespace

namespace {

QString fallbackName()
{
    return QStringLiteral("tavelin-%1").arg(::getuid());
}

} // namespace

QString SingleInstance::fallbackFolder()
{
    return QDir::tempPath() + u'/' + fallbackName();
}

std::variant<SingleInstance::Place, SingleInstance::Failure> SingleInstance::place(const std::optional<QString>& root)
{
    std::optional<QString> folder = RuntimeFolder::base();
    if (!folder) {
        folder = RuntimeFolder::ensurePrivateIn(QDir::tempPath(), fallbackName());
        if (!folder)
            return Failure{QStringLiteral("Tavelin can't make sure it runs only once: %1 is not a private folder of "
                                          "yours. Remove it, or set XDG_RUNTIME_DIR.")
                               .arg(fallbackFolder())};
    }
    // The folder is the user's own; the root's hash keeps development copies apart.
    const QByteArray key = root ? QFile::encodeName(QDir::cleanPath(QDir(*root).absolutePath())) : QByteArray();
    const QString tag = key.isEmpty()
        ? QStringLiteral("main")
        : QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    const QString stem = QStringLiteral("%1/tavelin-%2-%3").arg(*folder).arg(::getuid()).arg(tag);
    return Place{stem + QStringLiteral(".lock"), stem + QStringLiteral(".socket")};
}

SingleInstance::Claim SingleInstance::claim(const Place& place, std::chrono::milliseconds patience)
{
    OwnedFd lock(::open(QFile::encodeName(place.lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock)
        return Failure{QStringLiteral("Tavelin couldn't open %1. %2").arg(place.lock, FileError::last().reason())};
    const QDeadlineTimer deadline(patience);
    for (;;) {
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<SingleInstance>(new SingleInstance(place, std::move(lock)));
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Failure{QStringLiteral("Tavelin couldn't lock %1. %2").arg(place.lock, FileError::last().reason())};
        if (askToShow(place.socket, deadline))
            return Reached{};
        if (deadline.hasExpired())
            return Failure{QStringLiteral("Tavelin is already running but didn't answer. Try again in a moment.")};
        ::poll(nullptr, 0, retryPauseMs);
    }
}

SingleInstance::SingleInstance(Place place, OwnedFd lock)
    : place_(std::move(place))
    , lock_(std::move(lock))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen()
{
    if (!listener_)
        listener_ = std::make_unique<UnixSocketListener>([this](OwnedFd connection) { accept(std::move(connection)); });
    // Whoever holds the lock listens: a socket here was left by a copy that ended.
    ::unlink(QFile::encodeName(place_.socket).constData());
    return listener_->listen(place_.socket, backlog);
}

void SingleInstance::accept(OwnedFd connection)
{
    if (!UnixSocket::peerIsThisUser(connection.get()))
        return; // closed unheard
    auto* call = new SingleInstanceCall(std::move(connection), showMessage, answer, silenceLimit, this);
    connect(call, &SingleInstanceCall::asked, this, &SingleInstance::activated);
}
