#pragma once

#include "cabinet/model/Bubble.h"
#include "platform/model/ModelClock.h"
#include "release/FeedbackAskTimer.h"

#include <QDateTime>

#include <functional>
#include <memory>

class CabinetModel;

// The one-time question over the cabinet, 36 hours after the first launch, how Tavelin is going.
// Answering it either way, or sending any feedback, ends the asking for good.
namespace FeedbackAsk {

inline constexpr double dueAfterSeconds = 129600;
inline constexpr double firstCheckSeconds = 20;
inline constexpr double checkEverySeconds = 1800;

// The bubble, made once per process so its id stays the same for the run.
const Bubble& bubble();

// Unless the ask is done: a check 20 s from now, then every 1800 s until the bubble has shown or
// the ask is done. None when the ask was done before. now reads the date at each check.
std::unique_ptr<FeedbackAskTimer> watch(CabinetModel& model, std::shared_ptr<ModelClock> clock,
                                        std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc);

// Shows the bubble when the ask is not done, 36 hours have passed since the first launch and no
// prompt stands; true when it did.
bool askIfDue(CabinetModel& model, const QDateTime& now);

// Records the ask as done and takes its own bubble down; any other prompt stays.
void answered(CabinetModel& model);

} // namespace FeedbackAsk
