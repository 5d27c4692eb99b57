/*
 * Drives a started application through a Runner and judges the outcome by files on disk and pixels
 * in saved images. Each test starts its delegate first, then builds a runner whose lookup resolves
 * labels to that delegate's live objects. Test papers are made and dropped through the runner, and
 * an accepted one is expected under its own name in the fixture's papers folder.
 */
#include "AppFixture.h"

#include "app/HarnessParts.h"
#include "app/MenuBar.h"
#include "desktop/DesktopController.h"
#include "dev/Runner.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// The runner over the live application: scripted drops go through its own drag handlers and filing,
// snapshots draw its own cabinet.
class HarnessLiveTest : public AppFixture {
protected:
    QString filed(const QString& name) const { return QDir(papers()).filePath(name); }
};

TEST_F(HarnessLiveTest, ACopyOnlyDropCopiesAndAnyOtherDropMoves)
{
    AppDelegate delegate(setup());
    delegate.start();
    // The lookup holds the delegate by reference, so the delegate is declared before the runner
    // and outlives it.
    Runner runner(scratch.filePath(QStringLiteral("out")), root.path(),
                  [&delegate](const QString& label) { return harnessPart(delegate, label); }, nullptr);
    ASSERT_NE(runner.part<CabinetModel>(QStringLiteral("model")), nullptr);
    // The tray menu follows once the panel is on screen.
    ASSERT_TRUE(QCoro::waitFor(runner.wait(10, [&] { return delegate.menuBar() != nullptr; })));
    ASSERT_NE(runner.part<MenuBar>(QStringLiteral("menuBar")), nullptr);
    EXPECT_EQ(runner.part<CabinetModel>(QStringLiteral("desktop")), nullptr); // another type answers nothing

    const QString kept = runner.make(QStringLiteral("kept.txt"), QStringLiteral("x"));
    EXPECT_TRUE(runner.drop({QUrl::fromLocalFile(kept)}, Runner::doors.center(), true));
    // An accepted drop need not have filed its paper yet, so the test polls for the file while
    // waitFor keeps the event loop running.
    EXPECT_TRUE(QCoro::waitFor(runner.wait(10, [&] { return QFile::exists(filed(QStringLiteral("kept.txt"))); })));
    EXPECT_TRUE(QFile::exists(kept));

    const QString moved = runner.make(QStringLiteral("moved.txt"), QStringLiteral("x"));
    EXPECT_TRUE(runner.drop({QUrl::fromLocalFile(moved)}, Runner::doors.center(), false));
    EXPECT_TRUE(QCoro::waitFor(runner.wait(10, [&] { return QFile::exists(filed(QStringLiteral("moved.txt"))); })));
    EXPECT_FALSE(QFile::exists(moved));
}

TEST_F(HarnessLiveTest, ADropBesideTheCabinetIsRefused)
{
    AppDelegate delegate(setup());
    delegate.start();
    Runner runner(scratch.filePath(QStringLiteral("out")), root.path(),
                  [&delegate](const QString& label) { return harnessPart(delegate, label); }, nullptr);
    const QString paper = runner.make(QStringLiteral("paper.txt"), QStringLiteral("x"));
    // A copy-only drop would leave the source in place even if accepted, so the refusal shows in
    // the false answer and the missing filed copy.
    EXPECT_FALSE(runner.drop({QUrl::fromLocalFile(paper)}, QPointF(10, 600), true));
    EXPECT_TRUE(QFile::exists(paper));
    EXPECT_FALSE(QFile::exists(filed(QStringLiteral("paper.txt"))));
}

TEST_F(HarnessLiveTest, ASnapshotIsTheLiveCabinetAtTwicePanelSizeOverThePaperBackdrop)
{
    AppDelegate delegate(setup());
    delegate.start();
    const QString out = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    Runner runner(out, root.path(), [&delegate](const QString& label) { return harnessPart(delegate, label); }, nullptr);
    // Snapshots are numbered in the order taken: this one becomes 01-launch.png and the next
    // 02-after.png.
    runner.snap(QStringLiteral("launch"));
    runner.snap(QStringLiteral("after"));

    // A medium cabinet: 560 x 0.65 by 650 x 0.65 + 84 points, two pixels per point.
    const QImage first(QDir(out).filePath(QStringLiteral("01-launch.png")));
    ASSERT_FALSE(first.isNull());
    // 364 points wide gives 728 pixels; 506.5 points high gives 1013, the half point coming out
    // whole when doubled.
    EXPECT_EQ(first.size(), QSize(728, 1013));
    // The corner pixel shows the backdrop; rgb() reports full opacity, so only the three colour
    // channels are compared.
    EXPECT_EQ(first.pixelColor(0, 0).rgb(), QColor(244, 240, 233).rgb());
    EXPECT_TRUE(QFile::exists(QDir(out).filePath(QStringLiteral("02-after.png"))));
}

} // namespace
