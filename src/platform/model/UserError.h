#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// A failure the user is told of in a sentence of its own, shown as it is. Every error that
// carries such a sentence is one, so a single catch finds them all; kind says what sort of
// failure it is for callers that act on that rather than on the sentence.
class UserError : public std::runtime_error {
public:
    enum class Kind {
        failed,           // the operation could not be carried out
        refused,          // what the user gave was not taken: a name, one binder too many, a password
        wrongKey,         // a key was tried on the locker's image and did not open it
        needsRecoveryKey, // the saved key cannot be used; the recovery key is asked for
        cancelled,        // the user dismissed a prompt; nothing is said about it
    };

    explicit UserError(const QString& message, Kind kind = Kind::failed);

    QString message;
    Kind kind;

    // The sentence for any failure: a UserError's own, the text of any other exception, and a
    // plain "Something went wrong." for the rest.
    static QString sentenceOf(const std::exception_ptr& error);
};
