/*
 * Signals keep one tray icon and one menu current: a change of scheme swaps the icon, and
 * aboutToShow refreshes the rows from the model. The model is held by reference and must outlive
 * this object.
 */
#include "app/MenuBar.h"

#include "app/StatusIcon.h"
#include "desktop/MenuContent.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

MenuBar::MenuBar(CabinetModel& model, ColorScheme& scheme, QObject* parent)
    : QObject(parent), model_(model), menu_(std::make_unique<QMenu>()), tray_(std::make_unique<QSystemTrayIcon>())
{
    // The signal tells only of later changes, so the first icon is set here.
    showIcon(scheme.isDark());
    connect(&scheme, &ColorScheme::changed, this, &MenuBar::showIcon);
    tray_->setToolTip(QStringLiteral("Tavelin"));
    MenuContent::fill(*menu_, MenuContent::general(model_));
    connect(menu_.get(), &QMenu::aboutToShow, this, &MenuBar::menuNeedsUpdate);
    tray_->setContextMenu(menu_.get());
    // A plain click opens the menu too, as the context click does.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    tray_->show();
}

// tray_ is declared after menu_ and so destroyed first, which keeps it from pointing at a deleted
// menu.
MenuBar::~MenuBar() = default;

QObject* MenuBar::item() const
{
    return tray_.get();
}

void MenuBar::menuNeedsUpdate()
{
    MenuContent::refresh(*menu_, MenuContent::general(model_));
}

void MenuBar::showIcon(bool dark)
{
    tray_->setIcon(StatusIcon::icon(dark));
}
