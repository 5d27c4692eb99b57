#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One piece of feedback as the web site takes it: a compact JSON object with "message" and
// "source" always, "email" and "details" only when present (never null).
struct FeedbackPost {
    QString message;
    std::optional<QString> email;
    std::optional<QString> details;
    QString source; // "settings", "menu" or "ask"

    QByteArray toJson() const;
    // The same object back; none when it is not one or lacks a text "message" or "source".
    static std::optional<FeedbackPost> fromJson(const QByteArray& json);

    friend bool operator==(const FeedbackPost&, const FeedbackPost&) = default;
};
