#pragma once

#include <QObject>

#include <memory>

class CabinetModel;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu, built afresh from the model each time it opens. Made once at
// start-up and kept for the life of the process. Where no tray exists the same rows end the
// cabinet's context menu.
class MenuBar final : public QObject {
    Q_OBJECT
    // The tray icon, for the harness, which finds it by name.
    Q_PROPERTY(QObject* item READ item CONSTANT)

public:
    explicit MenuBar(CabinetModel& model, QObject* parent = nullptr);
    ~MenuBar() override;

    QSystemTrayIcon& trayIcon() const { return *tray_; }
    QMenu& menu() const { return *menu_; }
    QObject* item() const;

    // The menu brought up to date before it shows: patched in place, or rebuilt when its rows
    // changed in number or nesting.
    void menuNeedsUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();

    CabinetModel& model_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};
