#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

// The root object of the module found under that name, kept loaded and living on the main thread;
// or the sentence saying why it could not be had: "<title> could not be loaded: <reason>", or
// "<file> holds no <kind>." when the object is not what fits says.
std::variant<QObject*, QString> loadModuleInstance(const QString& name, const QString& title, const QString& kind,
                                                   const std::function<bool(QObject*)>& fits);

// One of Tavelin's modules, found by Qt's plugin search (beside the running executable, or in a
// folder added to QCoreApplication's library paths), holding one object of the given interface.
// What a module links is loaded with it, on first use instead of at every start. Nothing is loaded
// until the object is first asked for; copies share that one loading. A module is never unloaded:
// its object stays valid for the rest of the process.
template <typename Interface>
class LoadableModule {
public:
    // title names the module in sentences ("The PDF module"), kind its object ("PDF page reader").
    LoadableModule(QString name, QString title, QString kind)
        : loading_(std::make_shared<Loading>())
    {
        loading_->name = std::move(name);
        loading_->title = std::move(title);
        loading_->kind = std::move(kind);
    }

    // The object, loaded on the first call from any thread and kept; null when the module cannot
    // be loaded, which is said once on standard error.
    const Interface* object() const
    {
        Loading& loading = *loading_;
        std::call_once(loading.once, [&loading] {
            const auto loaded = load(loading.name, loading.title, loading.kind);
            if (const auto* failure = std::get_if<QString>(&loaded)) {
                std::fprintf(stderr, "%s\n", failure->toLocal8Bit().constData());
                return;
            }
            loading.object = std::get<const Interface*>(loaded);
        });
        return loading.object;
    }

    // The module's object, or the sentence saying why it could not be had. The module stays loaded.
    static std::variant<const Interface*, QString> load(const QString& name, const QString& title, const QString& kind)
    {
        const std::variant<QObject*, QString> instance =
            loadModuleInstance(name, title, kind, [](QObject* object) { return qobject_cast<Interface*>(object) != nullptr; });
        if (const auto* failure = std::get_if<QString>(&instance))
            return *failure;
        return qobject_cast<Interface*>(std::get<QObject*>(instance));
    }

private:
    struct Loading {
        QString name;
        QString title;
        QString kind;
        std::once_flag once;
        const Interface* object = nullptr;
    };
    std::shared_ptr<Loading> loading_;
};

