/*
 * Writes a feedback post as JSON and reads it back under the same four keys. Reading is all or
 * nothing: a field of the wrong type rejects the whole object, while unknown keys are ignored.
 */
#include "release/FeedbackPost.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString keyMessage = QStringLiteral("message");
const QString keyEmail = QStringLiteral("email");
const QString keyDetails = QStringLiteral("details");
const QString keySource = QStringLiteral("source");

} // namespace

QByteArray FeedbackPost::toJson() const
{
    QJsonObject object{{keyMessage, message}, {keySource, source}};
    // Presence decides, not content: an email holding empty text is still written.
    if (email)
        object.insert(keyEmail, *email);
    if (details)
        object.insert(keyDetails, *details);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<FeedbackPost> FeedbackPost::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (!object.value(keyMessage).isString() || !object.value(keySource).isString())
        return std::nullopt;
    // The outer optional tells whether the field is acceptable, the inner one whether it is there.
    // A missing key gives an empty inner value; null or a number gives an empty outer one, and the
    // parse fails.
    auto optionalText = [&object](const QString& key) -> std::optional<std::optional<QString>> {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return std::optional<QString>();
        if (!value.isString())
            return std::nullopt;
        return std::optional<QString>(value.toString());
    };
    const auto email = optionalText(keyEmail);
    const auto details = optionalText(keyDetails);
    if (!email || !details)
        return std::nullopt;
    return FeedbackPost{object.value(keyMessage).toString(), *email, *details, object.value(keySource).toString()};
}
