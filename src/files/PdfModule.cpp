#include "files/PdfModule.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QThread>

#include <cstdio>

PdfModule::PdfModule(QString name)
    : loading_(std::make_shared<Loading>())
{
    loading_->name = std::move(name);
}

std::variant<const PdfPageReader*, QString> PdfModule::load(const QString& module)
{
    // Never unloaded: the reader stays valid for the rest of the process.
    QPluginLoader loader(module);
    QObject* instance = loader.instance();
    if (!instance)
        return QStringLiteral("The PDF module could not be loaded: %1").arg(loader.errorString());
    const auto* reader = qobject_cast<PdfPageReader*>(instance);
    if (!reader)
        return QStringLiteral("%1 holds no PDF page reader.").arg(loader.fileName());
    // Loaded on a worker thread, which may end before the process does.
    if (QCoreApplication* application = QCoreApplication::instance(); application && instance->thread() != application->thread())
        instance->moveToThread(application->thread());
    return reader;
}

const PdfPageReader* PdfModule::reader() const
{
    Loading& loading = *loading_;
    std::call_once(loading.once, [&loading] {
        const std::variant<const PdfPageReader*, QString> loaded = load(loading.name);
        if (const auto* failure = std::get_if<QString>(&loaded)) {
            // Said once: every PDF is shown by its details from now on.
            std::fprintf(stderr, "%s\n", failure->toLocal8Bit().constData());
            return;
        }
        loading.reader = std::get<const PdfPageReader*>(loaded);
    });
    return loading.reader;
}
