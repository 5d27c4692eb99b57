/*
 * Holds a form's fields and stage, and turns them into one post at a time. The setters go through
 * assignChanged, post() trims and cuts what was written, and submit() moves the stage from sending
 * to sent or failed around the sender's reply. That wait may outlast the form, so submit() works
 * on copies made before it.
 */
#include "release/FeedbackFlow.h"

#include "platform/model/AssignChanged.h"

#include <QPointer>
#include <QTextBoundaryFinder>

FeedbackFlow::FeedbackFlow(const QString& email, const QString& source, QObject* parent)
    : FeedbackFlow(email, source, Feedback::Site::built(),
                   FeedbackSender::ephemeral(Feedback::endpoint(Feedback::Site::built())), Feedback::details(),
                   parent)
{
}

FeedbackFlow::FeedbackFlow(const QString& email, const QString& source, Feedback::Site site, FeedbackSender sender,
                           QString details, QObject* parent)
    : QObject(parent)
    , email_(email)
    , source_(source)
    , site_(std::move(site))
    , sender_(std::move(sender))
    , details_(std::move(details))
{
}

FeedbackFlow::~FeedbackFlow() = default;

void FeedbackFlow::setMessage(const QString& message)
{
    assignChanged(this, message_, message, &FeedbackFlow::messageChanged);
}

void FeedbackFlow::setEmail(const QString& email)
{
    assignChanged(this, email_, email, &FeedbackFlow::emailChanged);
}

void FeedbackFlow::setIncludeDetails(bool include)
{
    assignChanged(this, includeDetails_, include, &FeedbackFlow::includeDetailsChanged);
}

void FeedbackFlow::setStage(const Stage& stage)
{
    assignChanged(this, stage_, stage, &FeedbackFlow::stageChanged);
}

bool FeedbackFlow::canSend() const
{
    // A failed stage passes, so the same text can be sent again without an edit.
    return stage_.kind != Stage::sending && stage_.kind != Stage::sent && !message_.trimmed().isEmpty();
}

FeedbackPost FeedbackFlow::post() const
{
    // Trimming comes before the cut, so leading blanks do not use up the 5000 characters. A blank
    // address is left out of the post altogether rather than sent as empty text.
    FeedbackPost post{firstCharacters(message_.trimmed(), maxCharacters), std::nullopt, std::nullopt, source_};
    if (const QString email = email_.trimmed(); !email.isEmpty())
        post.email = email;
    if (includeDetails_)
        post.details = details_;
    return post;
}

QCoro::Task<> FeedbackFlow::submit()
{
    if (!canSend())
        co_return;
    setStage({Stage::sending, QString()});
    // What is sent is fixed now; the form may change or close while it goes.
    const FeedbackSender sender = sender_;
    const FeedbackPost sending = post();
    const std::function<void()> onSent = onSent_;
    // The form may be destroyed during the wait; after it, members are reached only through self,
    // and onSent is a local copy.
    QPointer<FeedbackFlow> self(this);
    const std::optional<FeedbackError> error = co_await sender.send(sending);
    if (!error) {
        if (self)
            self->setStage({Stage::sent, QString()});
        if (onSent)
            onSent();
        co_return;
    }
    if (self)
        self->setStage({Stage::failed, error->sentence()});
}

QString FeedbackFlow::firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int seen = 0; seen < count; ++seen) {
        if (graphemes.toNextBoundary() == -1)
            return text;
    }
    // Boundaries are UTF-16 positions, not counts of characters. For "a", "e" with a combining
    // accent, then "x", a count of 2 stops at position 3 and keeps the accent with its letter.
    return graphemes.position() == -1 ? text : text.left(graphemes.position());
}
