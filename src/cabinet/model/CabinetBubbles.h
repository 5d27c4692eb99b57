#pragma once

#include "cabinet/model/Bubble.h"
#include "platform/model/ModelClock.h"

#include <QObject>

#include <memory>
#include <optional>

// The speech bubbles over the cabinet: a standing prompt, and a timed message that covers it while
// it lasts. The clock times the messages. Main thread only.
class CabinetBubbles final : public QObject {
    Q_OBJECT

public:
    explicit CabinetBubbles(std::shared_ptr<ModelClock> clock, QObject* parent = nullptr);
    ~CabinetBubbles() override;

    const std::optional<Bubble>& prompt() const { return prompt_; }
    void setPrompt(const std::optional<Bubble>& prompt);
    const std::optional<Bubble>& message() const { return message_; }
    void setMessage(const std::optional<Bubble>& message);
    // The bubble on screen: the message when there is one, else the prompt.
    std::optional<Bubble> bubble() const { return message_ ? message_ : prompt_; }

    // Shows the text as the message for that many seconds; a later message replaces it.
    void say(const QString& text, double seconds);

Q_SIGNALS:
    void promptChanged();
    void messageChanged();
    // The bubble on screen changed.
    void bubbleChanged();

private:
    std::shared_ptr<ModelClock> clock_;
    std::optional<Bubble> prompt_;
    std::optional<Bubble> message_;
    std::unique_ptr<ModelClock::Timer> messageTimer_;
};
