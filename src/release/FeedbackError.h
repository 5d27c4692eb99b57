#pragma once

#include <QString>

// Why a piece of feedback did not go, as the user reads it. Only three outcomes are told apart;
// the network's own error is never kept or shown.
struct FeedbackError {
    enum class Kind { refused, busy, unreachable };

    Kind kind = Kind::unreachable;
    QString text; // what the web site said, for refused

    static inline const QString refusedSentence =
        QStringLiteral("The website couldn’t take this feedback. Try making it shorter.");
    static inline const QString busySentence =
        QStringLiteral("That’s a lot of feedback at once. Try again in a minute.");
    static inline const QString unreachableSentence =
        QStringLiteral("Tavelin couldn’t send it. Check your internet connection and try again, or email us instead.");
    // A web site's own text is cut to about this many characters.
    static constexpr int maxServerCharacters = 300;

    // A refusal with the web site's text made fit to show: plain text with its control characters
    // removed and cut to about 300 characters; a blank text gives the fixed sentence, so a refusal
    // never shows an empty line.
    static FeedbackError refused(const QString& serverText);
    static FeedbackError refused() { return {Kind::refused, refusedSentence}; }
    static FeedbackError busy() { return {Kind::busy, QString()}; }
    static FeedbackError unreachable() { return {Kind::unreachable, QString()}; }

    QString sentence() const;

    friend bool operator==(const FeedbackError&, const FeedbackError&) = default;
};
