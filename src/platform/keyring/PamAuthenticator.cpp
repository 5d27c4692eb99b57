/*
 * Runs one PAM transaction and turns its result into an Outcome. authenticate() registers
 * converse() as the callback, and PAM passes it the Context that leads to the caller's
 * Conversation. Context lives on authenticate()'s stack, which is long enough because pam_end()
 * comes before the return.
 */
#include "platform/keyring/PamAuthenticator.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

struct Context {
    const PamAuthenticator::Conversation* conversation;
    bool cancelled = false;
};

PamAuthenticator::Prompt::Kind kindOf(int style)
{
    switch (style) {
    case PAM_PROMPT_ECHO_OFF:
        return PamAuthenticator::Prompt::Kind::secret;
    case PAM_PROMPT_ECHO_ON:
        return PamAuthenticator::Prompt::Kind::visible;
    case PAM_ERROR_MSG:
        return PamAuthenticator::Prompt::Kind::error;
    default:
        return PamAuthenticator::Prompt::Kind::info;
    }
}

// Accepts a half-filled array, in which the entries not yet answered are null, and overwrites each
// reply before freeing it.
void freeResponses(pam_response* responses, int count)
{
    for (int i = 0; i < count; ++i) {
        if (responses[i].resp) {
            ::explicit_bzero(responses[i].resp, std::strlen(responses[i].resp));
            std::free(responses[i].resp);
        }
    }
    std::free(responses);
}

int converse(int count, const pam_message** messages, pam_response** answer, void* data)
{
    auto* context = static_cast<Context*>(data);
    if (count <= 0 || count > PAM_MAX_NUM_MSG || !context->conversation || !*context->conversation)
        return PAM_CONV_ERR;
    // Zeroed memory matters: error and info messages keep a null reply, and freeResponses() relies
    // on it after an early exit.
    auto* responses = static_cast<pam_response*>(std::calloc(std::size_t(count), sizeof(pam_response)));
    if (!responses)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const PamAuthenticator::Prompt prompt{kindOf(messages[i]->msg_style), QString::fromUtf8(messages[i]->msg)};
        std::optional<QString> reply = (*context->conversation)(prompt);
        if (!reply) {
            // PAM is told only of a conversation error, so this flag is what lets authenticate()
            // tell a cancel from a refusal.
            context->cancelled = true;
            freeResponses(responses, count);
            return PAM_CONV_ERR;
        }
        if (prompt.kind == PamAuthenticator::Prompt::Kind::secret || prompt.kind == PamAuthenticator::Prompt::Kind::visible) {
            QByteArray bytes = reply->toUtf8();
            // PAM releases the replies with free(), so they must come from malloc's family, not
            // from Qt or new.
            responses[i].resp = ::strdup(bytes.constData());
            bytes.fill('\0');
            reply->fill(u'\0');
            if (!responses[i].resp) {
                freeResponses(responses, count);
                return PAM_BUF_ERR;
            }
        }
    }
    *answer = responses;
    return PAM_SUCCESS;
}

} // namespace

PamAuthenticator::Outcome PamAuthenticator::authenticate(const QString& service, const QString& user,
                                                         const Conversation& conversation)
{
    Context context{&conversation};
    const pam_conv pamConversation{converse, &context};
    pam_handle_t* handle = nullptr;
    if (::pam_start(service.toUtf8().constData(), user.toUtf8().constData(), &pamConversation, &handle) != PAM_SUCCESS)
        return Outcome::unavailable;
    int status = ::pam_authenticate(handle, 0);
    // The account check replaces the status, so a right password on an account that may not be
    // used ends as failed.
    if (status == PAM_SUCCESS)
        status = ::pam_acct_mgmt(handle, 0);
    ::pam_end(handle, status);
    if (context.cancelled)
        return Outcome::cancelled;
    return status == PAM_SUCCESS ? Outcome::success : Outcome::failed;
}

QString PamAuthenticator::currentUser()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with found null, so both are tested. The name
    // points into buffer and is copied before that goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromUtf8(found->pw_name);
}
