/*
 * Turns a downloaded feed into a release or a sentence saying why there is none. read() works
 * inward: size, envelope, base64 fields, signature, and only then the signed JSON, ending at the
 * first step that fails. isNewer() is a separate question, so a release that reads well may still
 * be older than the running version.
 */
#include "release/UpdateFeed.h"

#include "release/FeedSignature.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVersionNumber>

namespace UpdateFeed {
namespace {

Failure malformed()
{
    return Failure{QStringLiteral("The update information couldn’t be read.")};
}

std::optional<QByteArray> base64(const QJsonValue& value)
{
    // A missing field is an undefined value, not a string, so it ends here too.
    if (!value.isString())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool isVersion(const QString& text)
{
    // The whole text: "$" alone would let a final line feed through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9}){0,3}")));
    // One to four parts of at most nine digits, so each part fits a 32-bit int: 1.4.0 passes,
    // 1.4.0-beta and 1..4 do not.
    return pattern.match(text).hasMatch();
}

} // namespace

Result read(const QByteArray& document, const QByteArray& publicKey)
{
    if (document.size() > sizeLimit)
        return malformed();
    const QJsonDocument envelope = QJsonDocument::fromJson(document);
    if (!envelope.isObject())
        return malformed();
    const auto payload = base64(envelope.object().value(QStringLiteral("payload")));
    const auto signature = base64(envelope.object().value(QStringLiteral("signature")));
    if (!payload || !signature)
        return malformed();
    if (!FeedSignature::verify(publicKey, *payload, *signature))
        return Failure{QStringLiteral("The update information isn’t signed by Tavelin’s key.")};
    const QJsonDocument release = QJsonDocument::fromJson(*payload);
    if (!release.isObject())
        return malformed();
    const QJsonValue version = release.object().value(QStringLiteral("version"));
    const QUrl page(release.object().value(QStringLiteral("page")).toString(), QUrl::StrictMode);
    // A valid signature does not excuse the content: the page must still be an https URL with a
    // host.
    if (!version.isString() || !isVersion(version.toString()) || !page.isValid() || page.scheme() != QStringLiteral("https")
        || page.host().isEmpty())
        return malformed();
    return Release{version.toString(), page};
}

bool isNewer(const QString& offered, const QString& running)
{
    // Parts compare as numbers, not as text, so 1.10.0 comes after 1.9.3.
    return QVersionNumber::fromString(offered) > QVersionNumber::fromString(running);
}

} // namespace UpdateFeed
