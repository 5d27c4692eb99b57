#pragma once

#include "FakeTool.h"
#include "MemorySecretStore.h"
#include "TestRoot.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include <QDir>

#include <memory>
#include <stdexcept>
#include <optional>

// The locker's surroundings for one test: an empty support folder in this process's test root
// (with an image folder when the locker is to be set up already), the saved key in memory, the
// user's check answered at once, and a stand-in disk-image tool that succeeds unless told to
// fail. Everything the test swapped is put back at the end.
class LockerSandbox {
public:
    static inline const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

    explicit LockerSandbox(bool setUp)
    {
        testRoot();
        if (!isolated())
            throw std::logic_error("the support folder lies outside the test root");
        QDir(Paths::support()).removeRecursively();
        if (setUp) {
            Paths::makeSupport();
            QDir().mkpath(LockerPlaces::bundle());
            store->items.insert(Paths::keychainService() + QStringLiteral("/recovery-key"), key);
        }
        LockerKey::Keychain::setStore(store);
        LockerKey::setAuthenticate([](QString) -> QCoro::Task<> { co_return; });
        use(succeeding);
    }
    ~LockerSandbox()
    {
        LockerKey::setAuthenticate(nullptr);
        LockerKey::Keychain::setStore(nullptr);
    }
    LockerSandbox(const LockerSandbox&) = delete;
    LockerSandbox& operator=(const LockerSandbox&) = delete;

    // Every run of the tool from now on goes to this one.
    void use(const FakeTool& tool)
    {
        scoped_.reset();
        scoped_.emplace(tool.path());
    }

    // Whether the support folder lies inside the test root (checked before anything is removed).
    static bool isolated() { return Paths::support().startsWith(QDir(testRoot()).canonicalPath()); }

    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    FakeTool succeeding{{}};

private:
    std::optional<Hdiutil::ScopedTool> scoped_;
};
