/*
 * Keeps the state of one check and at most one reply that is still owed. begin() resets
 * everything, receive() takes the prompts in turn, submit() or cancel() settles the waiting
 * question, and end() clears up and reports a dismissal. Apart from the destructor, a waiting
 * reply is called only through answer().
 */
#include "locker/PasswordFlow.h"

#include "platform/model/AssignChanged.h"

PasswordFlow::PasswordFlow(QObject* parent)
    : QObject(parent)
{
}

PasswordFlow::~PasswordFlow()
{
    // A check still waiting on the dialog hears a cancellation, never silence.
    if (pending_)
        std::exchange(pending_, nullptr)(std::nullopt);
}

void PasswordFlow::begin(const QString& reason)
{
    // A question left from an earlier check is answered none before the new one starts.
    answer(std::nullopt);
    dismissed_ = false;
    setReason(reason);
    setMessages({});
    setTyped(QString());
    setShown(false);
}

void PasswordFlow::receive(const PamAuthenticator::Prompt& prompt, Reply reply)
{
    if (dismissed_) {
        reply(std::nullopt);
        return;
    }
    if (prompt.kind == Kind::info || prompt.kind == Kind::error) {
        QList<Message> messages = messages_;
        messages.append(Message{prompt.kind, prompt.text.trimmed()});
        setMessages(std::move(messages));
        setShown(true);
        // Empty text, not none: none would count as a cancellation.
        reply(QString());
        return;
    }
    // A question that is still waiting is answered none before its reply is replaced, so no reply
    // is dropped uncalled.
    answer(std::nullopt);
    pending_ = std::move(reply);
    setTyped(QString());
    setQuestion(Question{prompt.text.trimmed(), prompt.kind == Kind::secret});
    setShown(true);
}

void PasswordFlow::setTyped(const QString& typed)
{
    assignChanged(this, typed_, typed, &PasswordFlow::typedChanged);
}

void PasswordFlow::submit()
{
    if (!pending_)
        return;
    // Copied first, because the next line clears typed_.
    QString typed = typed_;
    setTyped(QString());
    answer(std::move(typed));
}

void PasswordFlow::cancel()
{
    // Set before the reply is called, since the reply can lead to another prompt, which must find
    // the check dismissed.
    dismissed_ = true;
    setTyped(QString());
    answer(std::nullopt);
    setShown(false);
}

bool PasswordFlow::end()
{
    answer(std::nullopt);
    setTyped(QString());
    setMessages({});
    setShown(false);
    // Reading the flag also resets it, so a second end() returns false.
    return std::exchange(dismissed_, false);
}

// Takes the question down, then calls the reply. The exchange empties pending_ before the call, so
// a reply that comes back into the flow cannot be called twice.
void PasswordFlow::answer(std::optional<QString> answer)
{
    setQuestion(std::nullopt);
    if (pending_)
        std::exchange(pending_, nullptr)(std::move(answer));
}

void PasswordFlow::setReason(const QString& reason)
{
    assignChanged(this, reason_, reason, &PasswordFlow::reasonChanged);
}

void PasswordFlow::setMessages(QList<Message> messages)
{
    assignChanged(this, messages_, std::move(messages), &PasswordFlow::messagesChanged);
}

void PasswordFlow::setQuestion(std::optional<Question> question)
{
    assignChanged(this, question_, std::move(question), &PasswordFlow::questionChanged);
}

void PasswordFlow::setShown(bool shown)
{
    assignChanged(this, shown_, shown, &PasswordFlow::shownChanged);
}
