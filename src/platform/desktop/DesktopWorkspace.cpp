/*
 * Hands URLs to QDesktopServices and asks the file manager over D-Bus to show an item. That
 * request does not block: reveal() returns while a watcher waits for the reply, and an error
 * reply, a timeout included, opens the containing folder instead. Without a bus connection there
 * is nothing to wait for, so the folder opens at once.
 */
#include "platform/desktop/DesktopWorkspace.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

// D-Bus activation of a file manager can take a few seconds; past that the folder opens instead.
constexpr int revealTimeoutMs = 5000;

void openFolderOf(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

DesktopWorkspace::DesktopWorkspace(QDBusConnection bus)
    : bus_(std::move(bus))
{
}

DesktopWorkspace& DesktopWorkspace::shared()
{
    static DesktopWorkspace workspace;
    return workspace;
}

void DesktopWorkspace::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

bool DesktopWorkspace::openChecked(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void DesktopWorkspace::reveal(const QString& path)
{
    if (!bus_.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Owned by the application, so a watcher still waiting at exit goes with it; otherwise the
    // handler below deletes it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, revealTimeoutMs), QCoreApplication::instance());
    // The path is captured by value because reveal() has returned by the time this runs.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, path] {
        if (watcher->isError())
            openFolderOf(path);
        watcher->deleteLater();
    });
}
