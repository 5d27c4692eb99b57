#pragma once

#include <QString>

#include <functional>
#include <optional>

// Checks that the person at the computer is the user, through a PAM conversation with the
// system's authentication modules. Blocks the calling thread for the whole conversation, so it
// runs off the main thread; the conversation callback is called on that thread.
class PamAuthenticator {
public:
    struct Prompt {
        enum class Kind {
            secret,  // ask for text without showing it (a password)
            visible, // ask for text shown as typed
            error,   // tell, no answer
            info,    // tell, no answer
        };
        Kind kind;
        QString text; // the module's own words, such as "Password: "
    };

    // Gives the answer to a prompt (ignored for error and info), or none when the user cancelled.
    using Conversation = std::function<std::optional<QString>(const Prompt&)>;

    enum class Outcome {
        success,     // authenticated, and the account may be used
        failed,      // the modules refused
        cancelled,   // the conversation answered none
        unavailable, // PAM could not be started for the service
    };

    // Success only when both authentication and the account check explicitly succeed.
    static Outcome authenticate(const QString& service, const QString& user, const Conversation& conversation);

    // The name of the user running this process; empty when it cannot be found.
    static QString currentUser();
};
