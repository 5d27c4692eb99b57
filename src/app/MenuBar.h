#pragma once

#include "platform/desktop/ColorScheme.h"

#include <QObject>

#include <memory>

class CabinetModel;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu, built afresh from the model each time it opens. Made once at
// start-up and kept for the life of the process. Where no tray exists the same rows end the
// cabinet's context menu. Its icon follows the desktop's colour scheme, which tells the panel's
// colour better than anything else the application can read.
class MenuBar final : public QObject {
    Q_OBJECT
    // The tray icon, for the harness, which finds it by name.
    Q_PROPERTY(QObject* item READ item CONSTANT)

public:
    MenuBar(CabinetModel& model, ColorScheme& scheme, QObject* parent = nullptr);
    ~MenuBar() override;

    QSystemTrayIcon& trayIcon() const { return *tray_; }
    QMenu& menu() const { return *menu_; }
    QObject* item() const;

    // The menu brought up to date before it shows: patched in place, or rebuilt when its rows
    // changed in number or nesting.
    void menuNeedsUpdate();

private:
    void showIcon(bool dark);

    CabinetModel& model_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};
