#pragma once

#include "release/Feedback.h"
#include "release/FeedbackPost.h"
#include "release/FeedbackSender.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

// The state of one feedback form: what the user writes, the reply address, whether the system
// line goes along, and how far sending got. Turns them into a FeedbackPost and sends it. Setters
// tell observers only of real changes. Main thread only.
class FeedbackFlow final : public QObject {
    Q_OBJECT

public:
    // How far sending got; failed carries the sentence shown.
    struct Stage {
        enum Kind { writing, sending, sent, failed };
        Kind kind = writing;
        QString text;

        friend bool operator==(const Stage&, const Stage&) = default;
    };

    static constexpr int maxCharacters = 5000;

    // A form for the build's web site, posting with a sender of its own, with this system's line.
    FeedbackFlow(const QString& email, const QString& source, QObject* parent = nullptr);
    FeedbackFlow(const QString& email, const QString& source, Feedback::Site site, FeedbackSender sender,
                 QString details, QObject* parent = nullptr);
    ~FeedbackFlow() override;

    const QString& message() const { return message_; }
    void setMessage(const QString& message);
    const QString& email() const { return email_; }
    void setEmail(const QString& email);
    bool includeDetails() const { return includeDetails_; }
    void setIncludeDetails(bool include);
    const Stage& stage() const { return stage_; }
    // Shows a stage without posting anything (pictures of the form in each stage).
    void setStage(const Stage& stage);
    const QString& source() const { return source_; }
    const Feedback::Site& site() const { return site_; }
    // The system line this form would attach.
    const QString& details() const { return details_; }

    // Runs once after a successful post, also when the flow itself is gone by then.
    void setOnSent(std::function<void()> onSent) { onSent_ = std::move(onSent); }

    // A message with more than blanks, and no post under way or done; failed counts as writing.
    bool canSend() const;
    // What Send would post now.
    FeedbackPost post() const;

    // Posts once: does nothing unless canSend(); the outcome is the new stage. While it waits the
    // stage is sending, which keeps a second submit out.
    QCoro::Task<> submit();

    // The text cut to its first count user-perceived characters.
    static QString firstCharacters(const QString& text, int count);

Q_SIGNALS:
    void messageChanged();
    void emailChanged();
    void includeDetailsChanged();
    void stageChanged();

private:
    QString message_;
    QString email_;
    bool includeDetails_ = true;
    Stage stage_;
    QString source_;
    Feedback::Site site_;
    FeedbackSender sender_;
    QString details_;
    std::function<void()> onSent_;
};
