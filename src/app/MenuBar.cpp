#include "app/MenuBar.h"

#include "app/StatusIcon.h"
#include "desktop/MenuContent.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

namespace {

// The tray's own colours are unknown; the application's palette follows the desktop's style.
bool darkStyle()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

MenuBar::MenuBar(CabinetModel& model, QObject* parent)
    : QObject(parent), model_(model), menu_(std::make_unique<QMenu>()), tray_(std::make_unique<QSystemTrayIcon>())
{
    updateIcon();
    tray_->setToolTip(QStringLiteral("Tavelin"));
    MenuContent::fill(*menu_, MenuContent::general(model_));
    connect(menu_.get(), &QMenu::aboutToShow, this, &MenuBar::menuNeedsUpdate);
    tray_->setContextMenu(menu_.get());
    // A plain click opens the menu too, as the context click does.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    // The application hears of a new palette (a switch of the desktop's style).
    qApp->installEventFilter(this);
    tray_->show();
}

MenuBar::~MenuBar()
{
    qApp->removeEventFilter(this);
}

QObject* MenuBar::item() const
{
    return tray_.get();
}

void MenuBar::menuNeedsUpdate()
{
    MenuContent::refresh(*menu_, MenuContent::general(model_));
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        updateIcon();
    return QObject::eventFilter(watched, event);
}

void MenuBar::updateIcon()
{
    tray_->setIcon(StatusIcon::icon(darkStyle()));
}
