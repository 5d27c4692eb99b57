#pragma once

#include "platform/desktop/Workspace.h"

#include <QDBusConnection>

// Opening through QDesktopServices (the desktop's portal or xdg-open), revealing through the
// file manager's org.freedesktop.FileManager1.ShowItems on the session bus, falling back to
// opening the item's folder when no file manager answers.
class DesktopWorkspace final : public Workspace {
public:
    explicit DesktopWorkspace(QDBusConnection bus = QDBusConnection::sessionBus());

    void open(const QUrl& url) override;
    bool openChecked(const QUrl& url) override;
    void reveal(const QString& path) override;

    // The process-wide instance on the session bus.
    static DesktopWorkspace& shared();

private:
    QDBusConnection bus_;
};
