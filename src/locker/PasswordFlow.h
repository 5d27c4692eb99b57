#pragma once

#include "platform/keyring/PamAuthenticator.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The state of the password dialog during one check of the user (a PAM conversation): why the
// locker asks, the modules' messages as they came, the question they wait on and the answer
// typed so far. The dialog shows while a check has something to show. The check itself runs on
// another thread; it hands each prompt here on the main thread with a reply to call. Main thread
// only; setters tell only of real changes.
class PasswordFlow final : public QObject {
    Q_OBJECT

public:
    using Kind = PamAuthenticator::Prompt::Kind;
    // Called exactly once per prompt: the answer (empty for a message), or none once dismissed.
    using Reply = std::function<void(std::optional<QString> answer)>;

    struct Message {
        Kind kind; // info or error
        QString text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    // What the modules wait for: their words ("Password: ") and whether the answer is hidden.
    struct Question {
        QString text;
        bool secret = true;
        friend bool operator==(const Question&, const Question&) = default;
    };

    explicit PasswordFlow(QObject* parent = nullptr);
    ~PasswordFlow() override;

    const QString& reason() const { return reason_; }
    const QList<Message>& messages() const { return messages_; }
    const std::optional<Question>& question() const { return question_; }
    const QString& typed() const { return typed_; }
    bool isShown() const { return shown_; }

    // A new check, with the reason the locker gives ("open the Locker"); nothing shows yet.
    void begin(const QString& reason);
    // One prompt of the check. A message is added and answered at once; a question waits for
    // OK or Cancel. Either brings the dialog up. Once dismissed, every prompt is answered none.
    void receive(const PamAuthenticator::Prompt& prompt, Reply reply);
    void setTyped(const QString& typed);
    // OK: answers the question with the typed text, which is then forgotten.
    void submit();
    // Cancel, Escape or the close button: the check becomes a cancellation.
    void cancel();
    // The check is over: the dialog goes and everything typed or told is forgotten. True when the
    // user dismissed it.
    bool end();

Q_SIGNALS:
    void reasonChanged();
    void messagesChanged();
    void questionChanged();
    void typedChanged();
    void shownChanged();

private:
    void answer(std::optional<QString> answer);
    void setReason(const QString& reason);
    void setMessages(QList<Message> messages);
    void setQuestion(std::optional<Question> question);
    void setShown(bool shown);

    QString reason_;
    QList<Message> messages_;
    std::optional<Question> question_;
    QString typed_;
    bool shown_ = false;
    bool dismissed_ = false;
    Reply pending_;
};
