/*
 * Checks that a sample cabinet keeps its locker under the root of the previews, away from the home
 * folder, and that building it leaves nothing on disk there.
 */
#include "desktop/SampleCabinet.h"

#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(SampleCabinet, ItsLockerLiesUnderTheRootOfThePreviews)
{
    SampleCabinet::Setup setup;
    setup.lockerState = Locker::State::unlocked;
    const SampleCabinet cabinet(setup);
    const Locker& locker = cabinet.model().locker();
    EXPECT_TRUE(locker.isPreview());
    EXPECT_TRUE(cabinet.model().shelf().isPreview());
    EXPECT_EQ(locker.context().root, Paths::previewRoot());
    const QString previews = *Paths::previewRoot();
    // The added slash demands a place inside the root: /a/bc starts with /a/b, but not with /a/b/.
    EXPECT_TRUE(locker.mountPoint().startsWith(previews + u'/')) << locker.mountPoint().toStdString();
    EXPECT_FALSE(previews.startsWith(QDir::homePath() + u'/')) << "never below the user's home folder";
    EXPECT_NE(Paths::previewRoot(), Paths::devRoot());
    EXPECT_TRUE(QDir(previews).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "nothing is made there";
}
