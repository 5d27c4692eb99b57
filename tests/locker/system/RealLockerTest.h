#pragma once

#include "MemorySecretStore.h"
#include "TestRoot.h"
#include "app/Paths.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include <QCoro/QCoroTask>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// Real lockers (gocryptfs over FUSE through the disk-image tool) in this process's test root, the
// saved key kept in memory and the user's check answered at once. Each test starts with no locker.
class RealLockerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(testRoot().isEmpty());
        ASSERT_TRUE(Paths::support().startsWith(QDir(testRoot()).canonicalPath())) << "outside the test root";
        Hdiutil::detachNow(LockerPlaces::mountPoint());
        QDir(Paths::support()).removeRecursively();
        LockerKey::Keychain::setStore(store);
        LockerKey::setAuthenticate([](QString) -> QCoro::Task<> { co_return; });
    }

    void TearDown() override
    {
        Hdiutil::detachNow(LockerPlaces::mountPoint());
        LockerKey::setAuthenticate(nullptr);
        LockerKey::Keychain::setStore(nullptr);
    }

    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    Hdiutil::ScopedTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL)};
};
