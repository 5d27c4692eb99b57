#include "LockerImage.h"
#include "SampleKey.h"
#include "platform/files/NewFile.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The locker's volume (FUSE) has no unnamed files: a new paper is made under its name there, and
// still never replaces one.
TEST(NewFileOnVolume, WritesThePaperAndNeverReplacesOne)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    const QString path = image.mountPoint() + QStringLiteral("/paper.txt");

    EXPECT_EQ(NewFile::write(path, "kept inside"), std::nullopt);
    EXPECT_EQ(image.read(QStringLiteral("paper.txt")), QByteArray("kept inside"));

    const std::optional<FileError> again = NewFile::write(path, "other bytes");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code(), EEXIST);
    EXPECT_EQ(image.read(QStringLiteral("paper.txt")), QByteArray("kept inside"));
}

} // namespace
