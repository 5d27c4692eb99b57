#include "desktop/DesktopPanel.h"

#include <QCloseEvent>

DesktopPanel::DesktopPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::NoDropShadowWindowHint)
{
    // The window's visual is chosen once: with alpha, so that a compositor starting later blends it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Tavelin"));
}

void DesktopPanel::setContent(QWidget* content)
{
    content_ = content;
    content_->setParent(this);
    content_->setGeometry(rect());
}

void DesktopPanel::resizeEvent(QResizeEvent*)
{
    if (content_)
        content_->setGeometry(rect());
}

// A close from the window system is the window manager's; the application's own close at quit is
// not spontaneous and goes through.
void DesktopPanel::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!event->spontaneous());
}
