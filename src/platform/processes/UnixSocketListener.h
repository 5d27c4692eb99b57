#pragma once

#include "platform/files/OwnedFd.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

// A Unix-domain socket listening at a path, handing each connection over as it comes (close-on-exec
// and non-blocking). Its file is removed when it stops. Main thread only.
class UnixSocketListener final : public QObject {
    Q_OBJECT

public:
    using Accepted = std::function<void(OwnedFd connection)>;

    explicit UnixSocketListener(Accepted accepted, QObject* parent = nullptr);
    ~UnixSocketListener() override;

    // Listens at path, which must be free, in place of any earlier listening (whose file goes);
    // the socket's file is open to this user alone. False when it cannot.
    bool listen(const QString& path, int backlog);

    // With no descriptor left to take a connection with, connections wait this long in the queue
    // instead of waking the loop over and over.
    static constexpr std::chrono::milliseconds pauseWhenFull{100};

private:
    void acceptWaiting();
    void stop();

    Accepted accepted_;
    QString path_;
    OwnedFd socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
