/*
 * Filters the application's events and turns one particular harness event into a normal quit.
 */
#include "dev/QuitMonitor.h"

#include "dev/HarnessEvent.h"

#include <QCoreApplication>

QuitMonitor::QuitMonitor(QCoreApplication& app)
    : QObject(&app)
{
    app.installEventFilter(this);
}

bool QuitMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, since the cast is only valid for a HarnessEvent.
    if (event->type() == HarnessEvent::kind() && static_cast<const HarnessEvent*>(event)->subtype() == quitSubtype) {
        QCoreApplication::quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
