#include "platform/files/Inotify.h"

#include <QFile>
#include <QSocketNotifier>
#include <QThreadPool>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

std::unique_ptr<Inotify> Inotify::open(Handler handler)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<Inotify>(new Inotify(fd, std::move(handler)));
}

Inotify::Inotify(int fd, Handler handler)
    : fd_(fd)
    , handler_(std::move(handler))
    , notifier_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
{
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
}

Inotify::~Inotify()
{
    notifier_.reset();
    // Closing an inotify descriptor waits for the kernel to retire its watches, often several
    // milliseconds: threads of their own do it, so that stopping a watch (as every closing of the
    // locker does, just before its unmount) holds neither the caller nor the shared workers the
    // unmount then runs on.
    closingPool().start([fd = fd_] { ::close(fd); });
}

QThreadPool& Inotify::closingPool()
{
    static QThreadPool closing;
    return closing;
}

void Inotify::awaitClosing()
{
    closingPool().waitForDone();
}

int Inotify::add(const QString& path, quint32 mask)
{
    return ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask);
}

void Inotify::remove(int watch)
{
    ::inotify_rm_watch(fd_, watch);
}

void Inotify::readEvents()
{
    QList<Event> events;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* raw = reinterpret_cast<const inotify_event*>(buffer + offset);
            Event event;
            event.watch = raw->wd;
            event.mask = raw->mask;
            if (raw->len > 0)
                event.name = QByteArray(raw->name);
            events.append(std::move(event));
            offset += ssize_t(sizeof(inotify_event) + raw->len);
        }
    }
    if (events.isEmpty())
        return;
    const Handler handler = handler_; // the handler may delete this object: call a copy, touch nothing after
    handler(events);
}
