#pragma once

#include "FakeTool.h"
#include "MemorySecretStore.h"
#include "locker/LockerContext.h"
#include "locker/LockerPlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The locker's surroundings for one test: a root of its own in a temporary folder (with an image
// folder when the locker is to be set up already), the saved key in memory, the user's check
// answered at once, and a stand-in disk-image tool that succeeds unless told to fail.
class LockerSandbox {
public:
    static inline const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

    explicit LockerSandbox(bool setUp)
    {
        context.root = root_.path();
        context.keyring = store;
        context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
        context.tool = {root_.filePath(QStringLiteral("tool")), std::nullopt};
        if (setUp) {
            Paths::makeSupport(context.root);
            QDir().mkpath(LockerPlaces::bundle(context.root));
            store->items.insert(item(), key);
        }
        use(succeeding);
    }
    LockerSandbox(const LockerSandbox&) = delete;
    LockerSandbox& operator=(const LockerSandbox&) = delete;

    // Every run of the context's tool from now on goes to this one, for lockers made before too.
    void use(const FakeTool& tool)
    {
        QFile::remove(context.tool.path);
        QFile::link(tool.path(), context.tool.path);
    }

    // The keyring item's key in the store.
    QString item() const { return Paths::keychainService(context.root) + QStringLiteral("/recovery-key"); }
    QString support() const { return Paths::support(context.root); }

private:
    QTemporaryDir root_;

public:
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    FakeTool succeeding{{}};
    LockerContext context;
};
