/*
 * Runs the blocking PAM check on a worker thread and turns its outcome into a plain return or an
 * exception on the awaiting side. The prompter's overload brackets that check with begin() and
 * end(), and lets a dismissal override whatever the check reported.
 */
#include "locker/Unlock.h"


#include <QCoroFuture>
#include <QtConcurrent>

namespace Unlock {
namespace {

Conversation conversationOf(std::shared_ptr<Prompter> prompter)
{
    // The shared pointer keeps the prompter alive as long as the worker may still ask. The reason
    // is dropped because begin() has already received it.
    return [prompter](const QString&, const PamAuthenticator::Prompt& prompt) { return prompter->answer(prompt); };
}

QCoro::Task<> awaitOutcome(QFuture<PamAuthenticator::Outcome> future)
{
    const PamAuthenticator::Outcome outcome = co_await future;
    switch (outcome) {
    case PamAuthenticator::Outcome::success:
        co_return;
    case PamAuthenticator::Outcome::cancelled:
        throw Cancelled();
    case PamAuthenticator::Outcome::failed:
        throw UserError(QStringLiteral("Your password wasn't accepted."), UserError::Kind::refused);
    case PamAuthenticator::Outcome::unavailable:
        break;
    }
    // Reached for unavailable and for any value the switch doesn't name, so an unexpected outcome
    // never counts as success.
    throw UserError(QStringLiteral("This computer can't check it's you right now."));
}

} // namespace

QCoro::Task<> authenticate(QString reason, std::shared_ptr<Prompter> prompter)
{
    if (!prompter) {
        // With no conversation the other overload reports unavailable, so this await throws the
        // "can't check" sentence.
        QCoro::Task<> unchecked = authenticate(reason, service, PamAuthenticator::currentUser(), nullptr);
        co_await unchecked;
        co_return;
    }
    // Must come before the check is created: the task starts at once, and its thread may ask for
    // an answer immediately.
    prompter->begin(reason);
    std::exception_ptr error;
    QCoro::Task<> check = authenticate(reason, service, PamAuthenticator::currentUser(), conversationOf(prompter));
    try {
        co_await check;
    } catch (...) {
        // Held back instead of thrown on, so that end() runs after a failure too.
        error = std::current_exception();
    }
    // Asked before the stored error: a dismissed check is reported as cancelled whether the
    // modules said yes, no or nothing.
    if (prompter->end())
        throw Cancelled();
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> authenticate(QString reason, QString service, QString user, Conversation conversation)
{
    // Not a coroutine: GCC 12 mishandles coroutine parameters captured by a lambda.
    if (!conversation || user.isEmpty())
        return awaitOutcome(QtFuture::makeReadyFuture(PamAuthenticator::Outcome::unavailable));
    // Captured by value, because the worker may still run after this function has returned and its
    // parameters are gone.
    return awaitOutcome(QtConcurrent::run([reason, service, user, conversation] {
        return PamAuthenticator::authenticate(service, user, [&](const PamAuthenticator::Prompt& prompt) {
            return conversation(reason, prompt);
        });
    }));
}

bool isCancel(const std::exception_ptr& error)
{
    // The type of an exception_ptr can only be learned by throwing it again; a null pointer skips
    // that and counts as no cancellation.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        // Any other failure is no cancellation.
    }
    return false;
}

} // namespace Unlock
