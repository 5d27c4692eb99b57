/*
 * Checks the parts behind the cabinet pictures within the test process: reading the scale from
 * text, the sample papers and binders, the pixel size of a rendered scene, and the record of which
 * pictures reached the disk. The scale cases run as a table through one parameterised test, while
 * the others build their own fixtures or scratch folder. No test leaves state for another, so they
 * may run in any order.
 */
#include "dev/CabinetShots.h"
#include "dev/SceneShot.h"
#include "dev/ShotFixtures.h"
#include "dev/ShotList.h"
#include "locker/LockerPlaces.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>


#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row of the table: the text handed to scaleFrom and the scale expected back, which is 2
// wherever the text is refused.
struct ScaleCase {
    const char* text;
    double scale;
};

class ShotScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ShotScale, OnlyAWholeFiniteNumberUpToEightCounts)
{
    EXPECT_DOUBLE_EQ(CabinetShots::scaleFrom(GetParam().text), GetParam().scale);
}

// The whole text must be the number, so a space before or after it, or a trailing letter, gives 2.
// The upper bound is inclusive: 8 is kept and 8.01 becomes 2. Zero, negatives, infinity and NaN
// also fall back, while fractions such as 0.25 are kept.
INSTANTIATE_TEST_SUITE_P(Values, ShotScale,
                         testing::Values(ScaleCase{"3", 3}, ScaleCase{"1.5", 1.5}, ScaleCase{"8", 8}, ScaleCase{"0.25", 0.25},
                                         ScaleCase{"", 2}, ScaleCase{" 3", 2}, ScaleCase{"3 ", 2}, ScaleCase{"3x", 2},
                                         ScaleCase{"inf", 2}, ScaleCase{"nan", 2}, ScaleCase{"0", 2}, ScaleCase{"-1", 2},
                                         ScaleCase{"1e6", 2}, ScaleCase{"8.01", 2}, ScaleCase{"0x2", 2}));

TEST(ShotFixtures, SamplePapersAreDatedByPositionAndFoldersHaveNoExtension)
{
    const ShotFixtures fixtures = ShotFixtures::make(QStringLiteral("/nonexistent-root"));
    // Stops here on a wrong count, because first() and last() below need a list that isn't empty.
    ASSERT_EQ(fixtures.manyPapers.size(), 34);
    EXPECT_EQ(fixtures.manyPapers.first().name, QStringLiteral("Letter 1.docx"));
    EXPECT_EQ(fixtures.manyPapers.last().name, QStringLiteral("Folder 34"));
    QList<int> folders;
    for (qsizetype p = 0; p < fixtures.manyPapers.size(); ++p) {
        // Positions count from 1, as in the papers' names: index 3 is recorded as 4, and index 33
        // as 34, matching "Folder 34".
        if (fixtures.manyPapers.at(p).kind == FileKind::folder)
            folders.append(int(p) + 1);
    }
    EXPECT_EQ(folders, (QList<int>{4, 9, 14, 19, 24, 29, 34}));
    ASSERT_EQ(fixtures.tenPapers.size(), 10);
    EXPECT_EQ(fixtures.tenPapers.at(5).kind, FileKind::folder); // "Insurance"
    EXPECT_EQ(fixtures.tenPapers.at(9).path, QStringLiteral("/tmp/tavelin-preview/Lease.pages"));

    // After the new-since instant of 1.5 s come exactly the papers at positions 2 and later.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC);
    QStringList newer;
    for (const ShelfFile& file : fixtures.fourPapers) {
        if (file.added > since)
            newer.append(file.name);
    }
    EXPECT_EQ(newer, (QStringList{QStringLiteral("Offer letter.docx"), QStringLiteral("IMG_2041.jpg")}));

    // The added slash makes the paper lie inside the mount point; a sibling folder whose name
    // merely begins the same would not pass.
    for (const ShelfFile& file : fixtures.lockerPapers)
        EXPECT_TRUE(file.path.startsWith(LockerPlaces::mountPoint(QStringLiteral("/nonexistent-root")) + u'/')) << file.path.toStdString();
    QStringList binders;
    // Name, colour, number of files and creation second in one string, so "Tax 0 4 1" is colour 0
    // with four files, created one second after the epoch.
    for (const Binder& binder : fixtures.binders)
        binders.append(QStringLiteral("%1 %2 %3 %4").arg(binder.name).arg(binder.color).arg(binder.files.size()).arg(binder.created.toSecsSinceEpoch()));
    EXPECT_EQ(binders, (QStringList{QStringLiteral("IDs 4 2 0"), QStringLiteral("Tax 0 4 1"), QStringLiteral("Bills 1 0 2"),
                                    QStringLiteral("Work 2 1 3"), QStringLiteral("Home 3 7 4")}));
    EXPECT_EQ(fixtures.binders.at(1).files.at(1).path, QStringLiteral("/tmp/tavelin-preview/Tax/ITR-V.pdf"));
}

TEST(SceneShot, ALargeShotIsItsPanelSizeAtTheScale)
{
    const ShotFixtures fixtures = ShotFixtures::make(std::nullopt);
    const QImage at3 = SceneShot::render({.name = QStringLiteral("x")}, fixtures.binders, 3);
    // 448 x 604 points at 3 pixels a point.
    EXPECT_EQ(at3.size(), QSize(1344, 1812));
    const QImage small = SceneShot::render({.name = QStringLiteral("x"), .size = CabinetSize::small}, fixtures.binders, 2);
    EXPECT_EQ(small.size(), QSize(560, 818));
}

// A picture is listed once it is on disk; one that cannot be written is said with its path and
// counted, never listed.
TEST(ShotList, ListsOnlyWhatWasWritten)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);

    ShotList good(scratch.path());
    EXPECT_EQ(good.write(image, QStringLiteral("one")), PngWrite::written);
    // An image without data is neither listed nor counted as a failure, which the checks below
    // rely on.
    EXPECT_EQ(good.write(QImage(), QStringLiteral("none")), PngWrite::noData);
    EXPECT_EQ(good.written(), QStringList{scratch.filePath(QStringLiteral("one.png"))});
    EXPECT_EQ(good.failures(), 0);
    EXPECT_EQ(QImage(scratch.filePath(QStringLiteral("one.png"))).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral("none.png"))));

    // A file where the folder should be: the write fails whoever runs the test.
    QFile blocker(scratch.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ShotList bad(scratch.filePath(QStringLiteral("blocked/out")));
    // Capturing has to begin before the write, since the failure is reported on stderr during that
    // call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(bad.write(image, QStringLiteral("one")), PngWrite::failed);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(bad.pathOf(QStringLiteral("one")).toStdString()), std::string::npos) << said;
    EXPECT_TRUE(bad.written().isEmpty());
    EXPECT_EQ(bad.failures(), 1);
}

} // namespace
