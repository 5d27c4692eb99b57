#include "dev/E2ERun.h"

#include "SampleKey.h"

#include "locker/AwaitTask.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "locker/MemorySecretStore.h"
#include "locker/system/LockerImage.h"
#include "platform/volumes/MountTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool mounted(const QString& mountPoint)
{
    return MountTable::find(MountTable::read(), QFile::encodeName(mountPoint).toStdString()) != nullptr;
}

// A marked scratch root and a home folder beside it, and the harness's preparation over them with
// the real disk-image tool.
class HarnessPrepareLocker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        QDir(base.path()).mkpath(QStringLiteral("home"));
        QDir(base.path()).mkpath(QStringLiteral("scratch"));
        QFile marker(root() + QStringLiteral("/.tavelin-scratch"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    void TearDown() override
    {
        // A locker the preparation failed to detach must not outlive the test.
        const QString inside = base.filePath(QStringLiteral("scratch/Application Support/Tavelin/Locker"));
        if (mounted(inside))
            Hdiutil::detachNow(LockerImage::tool(), inside);
    }

    QString root() const { return base.filePath(QStringLiteral("scratch")); }

    void prepare()
    {
        LockerContext context;
        context.root = root();
        context.keyring = std::make_shared<MemorySecretStore>();
        context.tool = LockerImage::tool();
        const auto prepared = E2E::prepare(E2E::Mode::full, QStringLiteral("--e2e"), base.filePath(QStringLiteral("out")),
                                           context, base.filePath(QStringLiteral("home")));
        ASSERT_TRUE(std::holds_alternative<E2E::Run>(prepared));
    }

    QTemporaryDir base;
};

TEST_F(HarnessPrepareLocker, AUsersOpenLockerReachedThroughALinkStaysOpen)
{
    LockerImage users; // the user's own support folder, outside the root, with the locker open
    awaitTask(Hdiutil::create(users.tool(), users.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(users.tool(), users.bundle(), users.mountPoint(), sampleKey));
    ASSERT_TRUE(users.write(QStringLiteral("passport.pdf"), "private"));
    QDir(root()).mkpath(QStringLiteral("Application Support"));
    ASSERT_TRUE(QFile::link(users.folder() + QStringLiteral("/Application Support"),
                            root() + QStringLiteral("/Application Support/Tavelin")));
    ASSERT_EQ(LockerPlaces::mountPoint(root()), users.mountPoint()) << "the link leads to the user's locker";

    prepare();
    EXPECT_TRUE(mounted(users.mountPoint()));
    EXPECT_EQ(users.read(QStringLiteral("passport.pdf")), QByteArray("private"));
    EXPECT_TRUE(QFileInfo::exists(users.bundle()));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/Application Support/Tavelin"))) << "the link itself goes";
}

TEST_F(HarnessPrepareLocker, ALockerLeftOpenInsideTheRootIsDetached)
{
    Paths::makeSupport(root());
    const QString mountPoint = LockerPlaces::mountPoint(root());
    QDir().mkpath(mountPoint);
    awaitTask(Hdiutil::create(LockerImage::tool(), LockerPlaces::bundle(root()), sampleKey));
    awaitTask(Hdiutil::attach(LockerImage::tool(), LockerPlaces::bundle(root()), mountPoint, sampleKey));
    ASSERT_TRUE(mounted(mountPoint));

    prepare();
    EXPECT_FALSE(mounted(mountPoint));
    EXPECT_FALSE(QFileInfo::exists(Paths::support(root())));
}

} // namespace
