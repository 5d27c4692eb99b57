#include "app/HarnessParts.h"

#include "app/AppDelegate.h"
#include "app/MenuBar.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopController.h"

#include <QWidget>

QObject* harnessPart(const AppDelegate& delegate, const QString& label)
{
    if (label == QStringLiteral("model"))
        return delegate.model();
    if (label == QStringLiteral("desktop"))
        return delegate.desktop();
    if (label == QStringLiteral("menuBar"))
        return delegate.menuBar();
    if (label == QStringLiteral("setupWindow"))
        return delegate.setupWindow();
    return nullptr;
}
