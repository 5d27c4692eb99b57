#include "platform/processes/LoadableModule.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QThread>
#include <QVariant>

namespace {

constexpr const char* fileProperty = "tavelinModuleFile";

} // namespace

std::variant<QObject*, QString> loadModuleInstance(const QString& name, const QString& title)
{
    // Never unloaded: the object stays valid for the rest of the process.
    QPluginLoader loader(name);
    QObject* instance = loader.instance();
    if (!instance)
        return QStringLiteral("%1 could not be loaded: %2").arg(title, loader.errorString());
    instance->setProperty(fileProperty, loader.fileName());
    // Loaded on a worker thread, which may end before the process does.
    if (QCoreApplication* application = QCoreApplication::instance(); application && instance->thread() != application->thread())
        instance->moveToThread(application->thread());
    return instance;
}

QString moduleFileOf(const QObject* instance)
{
    return instance->property(fileProperty).toString();
}
