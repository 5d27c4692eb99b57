#include "RenderRun.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList pageNames{QStringLiteral("1-meet"),   QStringLiteral("2-put-away"), QStringLiteral("3-put-away-done"),
                            QStringLiteral("4-take-out"), QStringLiteral("5-locker"), QStringLiteral("6-yours")};

struct Appearance {
    QString suffix;
    // The tour's paper and its stage's wall at the top and the bottom, as 0xRRGGBB.
    quint32 paper;
    quint32 wallTop;
    quint32 wallBottom;
};

const QList<Appearance> appearances{{QString(), 0xF4F0E9, 0xEFE9DF, 0xE0D8CB},
                                    {QStringLiteral("-dark"), 0x1F1B17, 0x2B2622, 0x1A1714}};

} // namespace

// One run into a scratch folder: every page of the tour as the whole window (820 x 520 points) and
// as its stage alone (404 x 488 points), both at 2 pixels a point, light first, then dark.
TEST(WelcomeShotsRun, WritesEveryPageInBothAppearancesAndPrintsTheWindows)
{
    QTemporaryDir temp;
    const RenderRun run = RenderRun::in(temp.path(), {QStringLiteral("--welcome-shots"), QStringLiteral("tour")});
    const QDir folder(temp.filePath(QStringLiteral("tour")));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());

    QStringList windows;
    for (const Appearance& look : appearances)
        for (const QString& page : pageNames)
            windows.append(folder.filePath(page + look.suffix + QStringLiteral(".png")));
    EXPECT_EQ(run.outLines(), windows) << "only the windows are listed, in page order, light first";
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 24);

    for (const Appearance& look : appearances) {
        for (const QString& page : pageNames) {
            const std::string shot = (page + look.suffix).toStdString();
            const QImage window(folder.filePath(page + look.suffix + QStringLiteral(".png")));
            const QImage stage(folder.filePath(QStringLiteral("stage-") + page + look.suffix + QStringLiteral(".png")));
            ASSERT_EQ(window.size(), QSize(1640, 1040)) << shot;
            ASSERT_EQ(stage.size(), QSize(808, 976)) << shot;
            // The window's margin is the tour's paper; the stage's rounded corner is left clear.
            EXPECT_LE(distance(window.pixelColor(8, 8), hex(look.paper)), 1) << shot;
            EXPECT_EQ(stage.pixelColor(0, 0).alpha(), 0) << shot;
        }
        // The wall behind the demo cabinet, 3 points in from the stage's left edge (clear of its
        // 1-point outline), 20 and 468 points down the 488-point gradient.
        const QImage locker(folder.filePath(QStringLiteral("stage-5-locker") + look.suffix + QStringLiteral(".png")));
        EXPECT_LE(distance(locker.pixelColor(6, 40), mixed(look.wallTop, look.wallBottom, 20.5 / 488)), 2) << look.paper;
        EXPECT_LE(distance(locker.pixelColor(6, 936), mixed(look.wallTop, look.wallBottom, 468.5 / 488)), 2) << look.paper;

        // Before and after the sample paper is put away: the same page, not the same picture.
        for (const QString& prefix : {QString(), QStringLiteral("stage-")}) {
            const QImage before(folder.filePath(prefix + QStringLiteral("2-put-away") + look.suffix + QStringLiteral(".png")));
            const QImage after(folder.filePath(prefix + QStringLiteral("3-put-away-done") + look.suffix + QStringLiteral(".png")));
            EXPECT_NE(before, after) << prefix.toStdString() << look.paper;
        }
    }
}
