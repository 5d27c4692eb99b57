#include "locker/Unlock.h"

#include "locker/Hdiutil.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace Unlock {
namespace {

Conversation& installed()
{
    static Conversation conversation;
    return conversation;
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
        throw Hdiutil::Failure(QStringLiteral("Your password wasn't accepted."));
    case PamAuthenticator::Outcome::unavailable:
        break;
    }
    throw Hdiutil::Failure(QStringLiteral("This computer can't check it's you right now."));
}

} // namespace

void setConversation(Conversation conversation)
{
    installed() = std::move(conversation);
}

QCoro::Task<> authenticate(QString reason)
{
    return authenticate(std::move(reason), service, PamAuthenticator::currentUser(), installed());
}

QCoro::Task<> authenticate(QString reason, QString service, QString user, Conversation conversation)
{
    // Not a coroutine: GCC 12 mishandles coroutine parameters captured by a lambda.
    if (!conversation || user.isEmpty())
        return awaitOutcome(QtFuture::makeReadyFuture(PamAuthenticator::Outcome::unavailable));
    return awaitOutcome(QtConcurrent::run([reason, service, user, conversation] {
        return PamAuthenticator::authenticate(service, user, [&](const PamAuthenticator::Prompt& prompt) {
            return conversation(reason, prompt);
        });
    }));
}

bool isCancel(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace Unlock
