/*
 * Builds the web addresses, the mail and the system line for feedback from a Site and the system's
 * description, keeping nothing between calls. Both web addresses come from siteUrl, and a missing
 * field of the system line is filled by orUnknown. compose joins the pieces: it hands the
 * workspace a mailto URL carrying the line from details() and touches the clipboard only when that
 * does not open.
 */
#include "release/Feedback.h"

#include "BuildConfig.h"
#include "platform/desktop/Workspace.h"

#include <QClipboard>
#include <QUrlQuery>

namespace {

QUrl siteUrl(const Feedback::Site& site, const QString& path)
{
    if (!site.posts())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Strict mode rejects a host with characters no host name may hold instead of repairing it;
    // the URL is then invalid and the caller gets an empty one.
    url.setHost(site.host, QUrl::StrictMode);
    url.setPath(path);
    return url.isValid() ? url : QUrl();
}

QString orUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

} // namespace

namespace Feedback {

Site Site::built()
{
    return {QString::fromUtf8(BuildConfig::siteHost), QString::fromUtf8(BuildConfig::contactAddress)};
}

QUrl endpoint(const Site& site)
{
    return siteUrl(site, QStringLiteral("/api/feedback"));
}

QUrl supportPage(const Site& site)
{
    return siteUrl(site, QStringLiteral("/support"));
}

QString details(const QString& version, const QString& build, const SystemInfo& system)
{
    QString os = orUnknown(system.name);
    if (!system.version.isEmpty())
        os += u' ' + system.version;
    // One arg call fills all four places at once, so a "%1" inside a system name stays as it is.
    return QStringLiteral("Tavelin %1 (%2) · %3 · %4")
        .arg(orUnknown(version), orUnknown(build), os, orUnknown(system.architecture));
}

QString details()
{
    return details(QString::fromUtf8(BuildConfig::version), QString::fromUtf8(BuildConfig::buildNumber),
                   SystemInfo::current());
}

QString chip()
{
    return orUnknown(SystemInfo::current().architecture);
}

QUrl mailURL(const Site& site, const QString& details)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(site.contactAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tavelin feedback"));
    // The blank lines leave room to write above the dash.
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("\n\n\n—\n") + details);
    url.setQuery(query);
    return url;
}

bool compose(const Site& site, Workspace& workspace, QClipboard& clipboard)
{
    if (workspace.openChecked(mailURL(site, details())))
        return true;
    clipboard.clear();
    clipboard.setText(site.contactAddress);
    return false;
}

} // namespace Feedback
