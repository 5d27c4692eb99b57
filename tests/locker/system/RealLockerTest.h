#pragma once

#include "MemorySecretStore.h"
#include "locker/Hdiutil.h"
#include "locker/LockerContext.h"
#include "locker/LockerPlaces.h"
#include "paths/Paths.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Real lockers (gocryptfs over FUSE through the disk-image tool) in a root of the test's own, the
// saved key kept in memory and the user's check answered at once. Each test starts with no locker.
class RealLockerTest : public ::testing::Test {
protected:
    RealLockerTest()
    {
        context.root = root_.path();
        context.keyring = store;
        context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
        context.tool = {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
    }

    void TearDown() override { Hdiutil::detachNow(context.tool, mountPoint()); }

    QString mountPoint() const { return LockerPlaces::mountPoint(context.root); }
    QString bundle() const { return LockerPlaces::bundle(context.root); }
    QString item() const { return Paths::keychainService(context.root) + QStringLiteral("/recovery-key"); }

private:
    QTemporaryDir root_;

protected:
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    LockerContext context;
};
