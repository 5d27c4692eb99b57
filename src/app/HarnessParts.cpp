/*
 * Compares the label exactly, case included, and returns the delegate's object without passing on
 * ownership. The includes supply the full classes, without which their pointers would not convert
 * to QObject*.
 */
#include "app/HarnessParts.h"

#include "app/AppDelegate.h"
#include "app/MenuBar.h"
#include "browser/BrowserController.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopController.h"
#include "locker/LockerSetupFlow.h"
#include "onboarding/WelcomeFlow.h"
#include "platform/session/SystemEvents.h"

#include <QWidget>

QObject* harnessPart(const AppDelegate& delegate, const QString& label)
{
    if (label == QStringLiteral("model"))
        return delegate.model();
    if (label == QStringLiteral("desktop"))
        return delegate.desktop();
    if (label == QStringLiteral("menuBar"))
        return delegate.menuBar();
    if (label == QStringLiteral("browser"))
        return delegate.browser();
    if (label == QStringLiteral("setupWindow"))
        return delegate.setupWindow();
    if (label == QStringLiteral("setupFlow"))
        return delegate.setupFlow();
    if (label == QStringLiteral("welcomeFlow"))
        return delegate.welcomeFlow();
    // This accessor yields a reference, so the label never gives null.
    if (label == QStringLiteral("systemEvents"))
        return &delegate.systemEvents();
    // An unknown label and an object not made yet look the same to the caller.
    return nullptr;
}
