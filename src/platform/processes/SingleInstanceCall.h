#pragma once

#include "platform/files/OwnedFd.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

// One later launch's connection to the running copy: reads its one line as it comes, answers a
// request to show, and closes. A connection that says anything else, more than that line, or
// nothing for too long is closed unanswered. Deletes itself once closed. Main thread only.
class SingleInstanceCall final : public QObject {
    Q_OBJECT

public:
    // The connection must be non-blocking.
    SingleInstanceCall(OwnedFd connection, QByteArray request, QByteArray answer, std::chrono::milliseconds silenceLimit,
                       QObject* parent);

Q_SIGNALS:
    // The launch asked the request and was answered.
    void asked();

private:
    void read();
    void close();

    OwnedFd connection_;
    QByteArray request_;
    QByteArray answer_;
    QByteArray received_;
    QSocketNotifier notifier_;
    QTimer silence_;
};
