/*
 * Shows timed messages and handles the buttons on bubbles. A message and a prompt are held
 * separately: the four known ids answer a prompt and record that in the settings, while any other
 * id only dismisses the message.
 */
#include "cabinet/model/CabinetModel.h"

#include "settings/Prefs.h"

void CabinetModel::say(const QString& text, double seconds)
{
    const Bubble bubble = Bubble::make(text);
    setMessage(bubble);
    // One live timer: the previous message's goes, and this one clears only its own message.
    messageTimer_ = clock_->start(seconds, [this, id = bubble.id] {
        // A message dismissed early leaves this empty, and the timer then has nothing to clear.
        if (message_ && message_->id == id)
            setMessage(std::nullopt);
    });
}

void CabinetModel::bubbleAction(const QString& id)
{
    if (id == u"setUpLocker") {
        setPrompt(std::nullopt);
        prefs_.setLockerOfferDone(true);
        if (actions_)
            actions_->showLockerSetup();
    } else if (id == u"later") {
        setPrompt(std::nullopt);
        prefs_.setLockerOfferDone(true);
    } else if (id == u"feedback") {
        setPrompt(std::nullopt);
        prefs_.setFeedbackAskDone(true);
        if (actions_)
            actions_->showFeedback(QStringLiteral("ask"));
    } else if (id == u"feedbackLater") {
        setPrompt(std::nullopt);
        prefs_.setFeedbackAskDone(true);
    } else {
        setMessage(std::nullopt);
    }
}
