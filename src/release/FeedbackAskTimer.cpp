/*
 * Runs askIfDue on two separate clock timers, a single early one and one that check() renews after
 * each run that settles nothing. Both callbacks capture this, and the model is held weakly because
 * it may go first.
 */
#include "release/FeedbackAskTimer.h"

#include "cabinet/model/CabinetModel.h"
#include "release/FeedbackAsk.h"
#include "settings/Prefs.h"

FeedbackAskTimer::FeedbackAskTimer(CabinetModel& model, std::shared_ptr<ModelClock> clock,
                                   std::function<QDateTime()> now, double firstSeconds, double everySeconds)
    : model_(&model)
    , clock_(std::move(clock))
    , now_(std::move(now))
    , everySeconds_(everySeconds)
{
    // The first check stands apart from the repeating one: its result ends nothing.
    first_ = clock_->start(firstSeconds, [this] {
        if (model_)
            FeedbackAsk::askIfDue(*model_, now_());
        first_.reset();
    });
    // Counted from construction: with 20 and 1800 seconds, checks come at about 20, 1800 and 3600.
    schedule();
}

void FeedbackAskTimer::schedule()
{
    pending_ = clock_->start(everySeconds_, [this] { check(); });
}

void FeedbackAskTimer::check()
{
    if (!model_ || model_->prefs().feedbackAskDone() || FeedbackAsk::askIfDue(*model_, now_())) {
        pending_.reset();
        return;
    }
    schedule();
}
