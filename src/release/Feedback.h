#pragma once

#include "platform/desktop/SystemInfo.h"

#include <QString>
#include <QUrl>

class QClipboard;
class Workspace;

// The outward side of feedback: the web site's addresses, the line describing the running system
// and the fallback to the user's mail app. Keeps no state.
namespace Feedback {

// Where feedback goes: the maker's web site and contact address, fixed when the application is
// built. Either may be empty: without a host nothing is posted and the form offers mail only;
// without an address no text invites the user to write.
struct Site {
    QString host;
    QString contactAddress;

    // The build's own.
    static Site built();
    bool posts() const { return !host.isEmpty(); }
    // Whether feedback can reach the maker at all, posted or mailed; without, nothing asks for it.
    bool takesFeedback() const { return posts() || !contactAddress.isEmpty(); }
    friend bool operator==(const Site&, const Site&) = default;
};

// https://<host>/api/feedback; empty without a host.
QUrl endpoint(const Site& site);
// https://<host>/support; empty without a host.
QUrl supportPage(const Site& site);

// "Tavelin <version> (<build>) · <system name and version> · <architecture>", an empty version or
// build written as "?".
QString details(const QString& version, const QString& build, const SystemInfo& system);
// The running application's and system's.
QString details();
// The processor part of the line: the machine's architecture.
QString chip();

// mailto:<address> with the subject "Tavelin feedback" and a body that ends with the details.
QUrl mailURL(const Site& site, const QString& details);

// Opens a new mail in the user's mail app; when nothing opens it, the clipboard holds the contact
// address instead (and nothing else). True when the mail app opened.
bool compose(const Site& site, Workspace& workspace, QClipboard& clipboard);

} // namespace Feedback
