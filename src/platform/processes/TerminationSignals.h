#pragma once

#include "platform/files/OwnedFd.h"

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the main thread: the handler only writes the
// signal's number into a pipe, which the event loop reads. One at a time per process; the
// former handlers come back when it goes.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::initializer_list<int> numbers, QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    void drain();

    OwnedFd reader_;
    OwnedFd writer_;
    QSocketNotifier* notifier_;
    std::vector<int> signals_;
};
