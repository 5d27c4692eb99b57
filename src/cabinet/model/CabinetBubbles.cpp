#include "cabinet/model/CabinetBubbles.h"

#include "platform/model/AssignChanged.h"

CabinetBubbles::CabinetBubbles(std::shared_ptr<ModelClock> clock, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
{
    connect(this, &CabinetBubbles::messageChanged, this, &CabinetBubbles::bubbleChanged);
    // The prompt shows only while no message covers it.
    connect(this, &CabinetBubbles::promptChanged, this, [this] {
        if (!message_)
            Q_EMIT bubbleChanged();
    });
}

CabinetBubbles::~CabinetBubbles() = default;

void CabinetBubbles::setPrompt(const std::optional<Bubble>& prompt)
{
    assignChanged(this, prompt_, prompt, &CabinetBubbles::promptChanged);
}

void CabinetBubbles::setMessage(const std::optional<Bubble>& message)
{
    assignChanged(this, message_, message, &CabinetBubbles::messageChanged);
}

void CabinetBubbles::say(const QString& text, double seconds)
{
    const Bubble bubble = Bubble::make(text);
    setMessage(bubble);
    // One live timer: the previous message's goes, and this one clears only its own message.
    messageTimer_ = clock_->start(seconds, [this, id = bubble.id] {
        if (message_ && message_->id == id)
            setMessage(std::nullopt);
    });
}
