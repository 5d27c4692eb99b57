#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QThreadPool;

// One inotify instance read on the main loop. Each wake-up reads every queued event and hands the
// batch to the handler in one call; the handler may destroy this object.
class Inotify final {
public:
    struct Event {
        int watch = -1; // -1 for a queue overflow
        quint32 mask = 0;
        QByteArray name;
    };
    using Handler = std::function<void(const QList<Event>&)>;

    // None when the system gives no inotify instance.
    static std::unique_ptr<Inotify> open(Handler handler);
    ~Inotify();
    Inotify(const Inotify&) = delete;
    Inotify& operator=(const Inotify&) = delete;

    // The watch descriptor, or -1 when the path cannot be watched.
    int add(const QString& path, quint32 mask);
    void remove(int watch);

    // Waits until every descriptor given up so far is closed: what measures a closing counts it.
    static void awaitClosing();

private:
    static QThreadPool& closingPool();
    Inotify(int fd, Handler handler);
    void readEvents();

    int fd_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
