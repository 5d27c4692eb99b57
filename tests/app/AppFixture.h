#pragma once

#include "app/AppDelegate.h"
#include "cabinet/model/CabinetModel.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "settings/Prefs.h"

#include "../locker/MemorySecretStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The application's delegate in a root of the test's own: settings and the locker's key in
// memory, the user's check answered at once, a clock moved by hand, and the end of the event loop
// written down instead of happening. The disk-image tool and the unmounting program are links the
// test may point elsewhere.
class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(const QString& tool = QStringLiteral("/bin/false"))
    {
        QFile::link(tool, toolLink());
        useUnmounter(QStringLiteral("/usr/bin/fusermount3"));
    }

    AppDelegate::Setup setup()
    {
        AppDelegate::Setup setup;
        setup.root = root.path();
        setup.prefs = &prefs;
        setup.clock = clock;
        setup.watchSystem = false;
        setup.site = site;
        setup.terminate = [this] {
            if (terminatedCheck)
                terminatedCheck();
            ++terminated;
        };
        setup.lockerContext = [this](LockerContext::Authenticate) { return context(); };
        return setup;
    }

    LockerContext context() const
    {
        LockerContext context;
        context.root = root.path();
        context.keyring = keys;
        context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
        context.tool = {toolLink(), std::nullopt};
        context.tool.fusermount = unmounterLink();
        return context;
    }

    // Points the locker's tool somewhere else, for the runs still to come.
    void useTool(const QString& tool) const
    {
        QFile::remove(toolLink());
        QFile::link(tool, toolLink());
        useUnmounter(QStringLiteral("/usr/bin/fusermount3"));
    }

    // Points the program that unmounts in a plain detach (which the application runs itself)
    // somewhere else.
    void useUnmounter(const QString& program) const
    {
        QFile::remove(unmounterLink());
        QFile::link(program, unmounterLink());
    }

    QString toolLink() const { return scratch.filePath(QStringLiteral("tool")); }
    QString unmounterLink() const { return scratch.filePath(QStringLiteral("fusermount")); }
    QString papers() const { return root.filePath(QStringLiteral("Tavelin")); }

    QTemporaryDir root;
    QTemporaryDir scratch;
    Prefs prefs{std::make_shared<MemoryDefaultsStore>()};
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    std::shared_ptr<MemorySecretStore> keys = std::make_shared<MemorySecretStore>();
    // A build that takes feedback by mail.
    Feedback::Site site{QString(), QStringLiteral("feedback@example.org")};
    int terminated = 0;
    // Runs when the quit terminates, to look at what it left.
    std::function<void()> terminatedCheck;
};
