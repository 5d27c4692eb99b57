#include "AwaitTask.h"
#include "LockerImage.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

class LockerPlacesTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    Paths::Root root = temp.filePath(QStringLiteral("root"));
    Hdiutil::ScopedTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL)};
};

TEST_F(LockerPlacesTest, PlacesLieInTheSupportFolder)
{
    const QString support = Paths::support(root);
    EXPECT_EQ(LockerPlaces::bundle(root), support + QStringLiteral("/Locker.sparsebundle"));
    EXPECT_EQ(LockerPlaces::mountPoint(root), support + QStringLiteral("/Locker"));
    EXPECT_EQ(LockerPlaces::seal(root), support + QStringLiteral("/Locker.seal"));
}

TEST_F(LockerPlacesTest, MountedAndPrivateOnlyWhileAVolumeIsMountedThere)
{
    Paths::makeSupport(root);
    const QString mountPoint = LockerPlaces::mountPoint(root);
    EXPECT_FALSE(LockerPlaces::isMounted(root)) << "no folder";
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    ::chmod(QFile::encodeName(mountPoint).constData(), 0700);
    EXPECT_FALSE(LockerPlaces::isMounted(root));
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root)) << "a private empty folder is not a private volume";

    EXPECT_FALSE(LockerPlaces::bundleExists(root));
    awaitTask(Hdiutil::create(LockerPlaces::bundle(root), key));
    EXPECT_TRUE(LockerPlaces::bundleExists(root));
    awaitTask(Hdiutil::attach(LockerPlaces::bundle(root), mountPoint, key));
    EXPECT_TRUE(LockerPlaces::isMounted(root));
    ::chmod(QFile::encodeName(mountPoint).constData(), 0700);
    EXPECT_TRUE(LockerPlaces::mountIsPrivate(root));
    ::chmod(QFile::encodeName(mountPoint).constData(), 0750);
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root)) << "group bits";
    ::chmod(QFile::encodeName(mountPoint).constData(), 0701);
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root)) << "other bits";

    awaitTask(Hdiutil::detach(mountPoint, false));
    EXPECT_FALSE(LockerPlaces::isMounted(root));
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root));
}

} // namespace
