#include "platform/processes/LoadableModule.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QThread>

std::variant<QObject*, QString> loadModuleInstance(const QString& name, const QString& title, const QString& kind,
                                                   const std::function<bool(QObject*)>& fits)
{
    // Never unloaded: the object stays valid for the rest of the process.
    QPluginLoader loader(name);
    QObject* instance = loader.instance();
    if (!instance)
        return QStringLiteral("%1 could not be loaded: %2").arg(title, loader.errorString());
    if (!fits(instance))
        return QStringLiteral("%1 holds no %2.").arg(loader.fileName(), kind);
    // Loaded on a worker thread, which may end before the process does.
    if (QCoreApplication* application = QCoreApplication::instance(); application && instance->thread() != application->thread())
        instance->moveToThread(application->thread());
    return instance;
}
