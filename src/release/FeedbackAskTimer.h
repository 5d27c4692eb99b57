#pragma once

#include "platform/model/ModelClock.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class CabinetModel;

// The feedback ask's checks on the model clock: one after a short wait, then one at each interval
// until a check shows the bubble or finds the ask done. Dropping it stops the checks.
class FeedbackAskTimer final {
public:
    FeedbackAskTimer(CabinetModel& model, std::shared_ptr<ModelClock> clock, std::function<QDateTime()> now,
                     double firstSeconds, double everySeconds);

    // Whether a check is still to come.
    bool isActive() const { return static_cast<bool>(pending_); }

private:
    void schedule();
    void check();

    QPointer<CabinetModel> model_;
    std::shared_ptr<ModelClock> clock_;
    std::function<QDateTime()> now_;
    double everySeconds_;
    std::unique_ptr<ModelClock::Timer> first_;
    std::unique_ptr<ModelClock::Timer> pending_;
};
