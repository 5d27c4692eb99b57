/*
 * Makes mocked desktop services send what the real ones would, over the same buses the watchers
 * listen to. Every public action ends in one blocking request through call, and those on the
 * session first ask sessionPath for its object. Lock goes to the session's own interface, while
 * the other actions use the mock's control interface to emit a signal or change a property.
 * Service names come from the watchers, so both sides agree on them.
 */
#include "platform/session/DesktopStandIns.h"

#include "platform/session/LogindWatcher.h"
#include "platform/session/ScreenSaverWatcher.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {

// The control interface that python-dbusmock adds to its objects. A real service does not have it,
// so requests to it fail there with an error text.
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
// The freedesktop screen saver, the first one the watcher listens to.
const ScreenSaverWatcher::Saver& screenSaver()
{
    // The reference points into the watcher's list, which must hold at least one entry.
    return ScreenSaverWatcher::knownSavers().front();
}
// A stand-in answers at once; a stuck one must not hold the harness for long.
constexpr int callTimeoutMs = 5000;

} // namespace

DesktopStandIns::DesktopStandIns(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionId)
    : systemBus_(std::move(systemBus))
    , sessionBus_(std::move(sessionBus))
    , sessionId_(std::move(sessionId))
{
}

DesktopStandIns DesktopStandIns::ofThisSession()
{
    return DesktopStandIns(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), LogindWatcher::defaultSessionId());
}

// An empty answer means success here and a text means failure. sessionPath is the other way round:
// its empty answer is the failure, with the text in `error`.
std::optional<QString> DesktopStandIns::call(const QDBusConnection& bus, const QString& service, const QString& path,
                                             const QString& interface, const QString& method,
                                             const QVariantList& arguments, QVariantList* reply)
{
    if (!bus.isConnected())
        return QStringLiteral("no bus for %1").arg(service);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Blocking runs no event loop, so watchers on this thread hear of the effect only after
    // control has returned to the loop.
    const QDBusMessage answer = bus.call(message, QDBus::Block, callTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("%1 %2: %3").arg(service, method, answer.errorMessage());
    if (reply)
        *reply = answer.arguments();
    return std::nullopt;
}

std::optional<QString> DesktopStandIns::sessionPath(QString& error) const
{
    QVariantList reply;
    if (const auto failed = call(systemBus_, LogindWatcher::service, LogindWatcher::managerPath, LogindWatcher::managerInterface,
                                 QStringLiteral("GetSession"), {sessionId_}, &reply)) {
        error = *failed;
        return std::nullopt;
    }
    if (reply.isEmpty()) {
        error = QStringLiteral("logind named no session %1").arg(sessionId_);
        return std::nullopt;
    }
    return reply.constFirst().value<QDBusObjectPath>().path();
}

std::optional<QString> DesktopStandIns::lockSession()
{
    QString error;
    const std::optional<QString> path = sessionPath(error);
    if (!path)
        return error;
    return call(systemBus_, LogindWatcher::service, *path, LogindWatcher::sessionInterface, QStringLiteral("Lock"), {});
}

std::optional<QString> DesktopStandIns::prepareForSleep(bool start)
{
    // EmitSignal takes the interface, the signal's name, its D-Bus signature and an array of
    // arguments. "b" stands for one boolean, so the inner list holds just that one and must stay a
    // list of its own.
    return call(systemBus_, LogindWatcher::service, LogindWatcher::managerPath, mockInterface, QStringLiteral("EmitSignal"),
                {LogindWatcher::managerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), QVariantList{start}});
}

std::optional<QString> DesktopStandIns::setSessionActive(bool active)
{
    QString error;
    const std::optional<QString> path = sessionPath(error);
    if (!path)
        return error;
    // The mock stores the new value and sends PropertiesChanged for it, which is the signal
    // LogindWatcher follows on this object.
    return call(systemBus_, LogindWatcher::service, *path, mockInterface, QStringLiteral("UpdateProperties"),
                {LogindWatcher::sessionInterface, QVariantMap{{QStringLiteral("Active"), active}}});
}

std::optional<QString> DesktopStandIns::setScreenSaverActive(bool active)
{
    // The saver's service name serves as the interface name as well.
    return call(sessionBus_, screenSaver().service, screenSaver().path, mockInterface, QStringLiteral("EmitSignal"),
                {screenSaver().service, QStringLiteral("ActiveChanged"), QStringLiteral("b"), QVariantList{active}});
}
