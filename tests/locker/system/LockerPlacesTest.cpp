/*
 * Checks where the locker's image, mount point and seal lie for a given root, which paths count as
 * inside the locker, and when its folder counts as mounted and private. The first two tests only
 * compare paths, while the last makes a real image and mounts it with the disk-image tool.
 */
#include "AwaitTask.h"
#include "LockerImage.h"
#include "SampleKey.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class LockerPlacesTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Built from temp, so temp has to stay declared above it: members are initialized in the order
    // of their declaration.
    Paths::Root root = temp.filePath(QStringLiteral("root"));
    const DiskImageTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
};

TEST_F(LockerPlacesTest, PlacesLieInTheSupportFolder)
{
    const QString support = Paths::support(root);
    EXPECT_EQ(LockerPlaces::bundle(root), support + QStringLiteral("/Locker.sparsebundle"));
    EXPECT_EQ(LockerPlaces::mountPoint(root), support + QStringLiteral("/Locker"));
    EXPECT_EQ(LockerPlaces::seal(root), support + QStringLiteral("/Locker.seal"));
}

TEST_F(LockerPlacesTest, OnlyPapersInsideTheMountPointAreInTheLocker)
{
    const QString mount = Paths::support(root) + QStringLiteral("/Locker");
    EXPECT_TRUE(LockerPlaces::contains(root, mount + QStringLiteral("/secret.pdf")));
    EXPECT_TRUE(LockerPlaces::contains(root, mount + QStringLiteral("/deep/er/secret.pdf")));
    EXPECT_FALSE(LockerPlaces::contains(root, mount));
    EXPECT_FALSE(LockerPlaces::contains(root, mount + u'/'));
    // Gives ".../Lockers/x.pdf", which begins with the mount point's text but lies in a sibling
    // folder, so a bare prefix comparison would wrongly accept it.
    EXPECT_FALSE(LockerPlaces::contains(root, mount + QStringLiteral("s/x.pdf")));
    EXPECT_FALSE(LockerPlaces::contains(root, Paths::tavelinFolder(root) + QStringLiteral("/Locker/x.pdf")));
    // The path begins with the mount point and a slash, yet ".." leads back out to the seal beside
    // it.
    EXPECT_FALSE(LockerPlaces::contains(root, mount + QStringLiteral("/../Locker.seal")));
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
    awaitTask(Hdiutil::create(tool, LockerPlaces::bundle(root), sampleKey));
    EXPECT_TRUE(LockerPlaces::bundleExists(root));
    awaitTask(Hdiutil::attach(tool, LockerPlaces::bundle(root), mountPoint, sampleKey));
    EXPECT_TRUE(LockerPlaces::isMounted(root));
    ::chmod(QFile::encodeName(mountPoint).constData(), 0700);
    // The volume now covers the folder, so this chmod and the next two change the volume's own
    // root. Mode 0700 passes, and a single extra bit for group or others is enough to fail.
    EXPECT_TRUE(LockerPlaces::mountIsPrivate(root));
    ::chmod(QFile::encodeName(mountPoint).constData(), 0750);
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root)) << "group bits";
    ::chmod(QFile::encodeName(mountPoint).constData(), 0701);
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root)) << "other bits";

    // Detached before the fixture ends, since temp deletes its folder then and the mount point
    // lies inside it.
    awaitTask(Hdiutil::detach(tool, mountPoint, false));
    EXPECT_FALSE(LockerPlaces::isMounted(root));
    EXPECT_FALSE(LockerPlaces::mountIsPrivate(root));
}

} // namespace
