/*
 * Decides when the feedback question appears and when it is over. watch hands out a timer that
 * calls askIfDue until the bubble is placed or the ask is done, and answered ends it through the
 * flag in Prefs that the other functions read first.
 */
#include "release/FeedbackAsk.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "settings/Prefs.h"

namespace FeedbackAsk {

const Bubble& bubble()
{
    static const Bubble made = Bubble::make(QStringLiteral("You’ve had Tavelin for a couple of days. How’s it going?"),
                                            {{QStringLiteral("feedback"), QStringLiteral("Tell us"), true},
                                             {QStringLiteral("feedbackLater"), QStringLiteral("Not now"), false}});
    return made;
}

std::unique_ptr<FeedbackAskTimer> watch(CabinetModel& model, std::shared_ptr<ModelClock> clock,
                                        std::function<QDateTime()> now)
{
    if (model.prefs().feedbackAskDone())
        return nullptr;
    return std::make_unique<FeedbackAskTimer>(model, std::move(clock), std::move(now), firstCheckSeconds,
                                              checkEverySeconds);
}

bool askIfDue(CabinetModel& model, const QDateTime& now)
{
    const Prefs& prefs = model.prefs();
    if (prefs.feedbackAskDone())
        return false;
    // A clock set back before the first launch gives a negative span: not due.
    if (prefs.firstUsed().secsTo(now) < dueAfterSeconds)
        return false;
    // A standing prompt is never replaced; false here lets the repeating check try again later.
    CabinetBubbles& bubbles = model.bubbles();
    if (bubbles.prompt())
        return false;
    bubbles.setPrompt(bubble());
    return true;
}

void answered(CabinetModel& model)
{
    // The flag is set whatever prompt stands, so feedback sent from elsewhere ends the asking too.
    // Comparing ids keeps another prompt from being taken down.
    model.prefs().setFeedbackAskDone(true);
    CabinetBubbles& bubbles = model.bubbles();
    if (bubbles.prompt() && bubbles.prompt()->id == bubble().id)
        bubbles.setPrompt(std::nullopt);
}

} // namespace FeedbackAsk
