#pragma once

#include "files/PutAway.h"
#include "platform/drops/PromiseReceiver.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>

// Receives promised files into a hidden staging folder inside the destination, waits until
// every promised file has been reported or the deadline has passed, then moves what came into
// the destination and removes the staging folder. Made on the main thread while the drop is
// handled; the sources are asked at once.
class PromiseDelivery {
public:
    static constexpr std::chrono::milliseconds defaultDeadline = std::chrono::seconds(60);

    PromiseDelivery(QList<std::shared_ptr<PromiseReceiver>> receivers, QString folder,
                    std::chrono::milliseconds deadline = defaultDeadline);
    ~PromiseDelivery();
    PromiseDelivery(const PromiseDelivery&) = delete;
    PromiseDelivery& operator=(const PromiseDelivery&) = delete;

    // "<folder>/.tavelin-incoming-<UUID>": hidden, so no shelf ever shows it.
    QString staging() const;
    // Reports that end the wait: each receiver's promised types, a receiver naming none as one.
    int expected() const;

    // Once the wait has ended: the delivered files moved into the folder (under free names,
    // with put-away's rules), or the one problem of a delivery that brought nothing. Only files
    // lying directly in the staging folder are filed; the staging folder is removed in any case.
    QCoro::Task<PutAway::Outcome> outcome();

private:
    struct State;
    std::shared_ptr<State> state_;
};
