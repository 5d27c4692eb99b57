#pragma once

#include "platform/keyring/PamAuthenticator.h"
#include "platform/model/UserError.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Checks that the person at the computer is the user before a saved key is read: a PAM
// conversation for the service "tavelin" (its file goes to /etc/pam.d), run off the main thread.
// The password dialog talks through the conversation callback.
namespace Unlock {

inline const QString service = QStringLiteral("tavelin");

// The user dismissed the prompt. Callers stay silent about it.
struct Cancelled : UserError {
    Cancelled()
        : UserError(QStringLiteral("cancelled"), Kind::cancelled)
    {
    }
};

// Answers one prompt of the conversation, with the reason the locker asked for ("open the
// Locker"); none when the user cancels. Called on the authentication's own thread.
using Conversation = std::function<std::optional<QString>(const QString& reason, const PamAuthenticator::Prompt& prompt)>;

// What shows a check to the user (the password dialog). begin() and end() run on the main thread
// around each check; answer() runs on the check's own thread for every prompt and message of it.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual void begin(const QString& reason) = 0;
    // The answer to a prompt (ignored for messages), or none once the user dismissed the check.
    virtual std::optional<QString> answer(const PamAuthenticator::Prompt& prompt) = 0;
    // The check is over. True when the user dismissed it meanwhile: a module that was still
    // waiting (a fingerprint reader) may have said yes since, and that must not count.
    virtual bool end() = 0;
};

// Checks the current user for the service "tavelin", shown through the prompter; without one,
// the user cannot be checked. Throws Cancelled, or UserError with the user's sentence when the
// check fails (kind refused) or cannot be made. Only an explicit success of the modules returns.
QCoro::Task<> authenticate(QString reason, std::shared_ptr<Prompter> prompter);

// The same with a given service, user and conversation (tests).
QCoro::Task<> authenticate(QString reason, QString service, QString user, Conversation conversation);

// True for a cancelled prompt.
bool isCancel(const std::exception_ptr& error);

} // namespace Unlock
