/*
 * Drives the papers panel, size and decorate steps of a scripted run against a live application,
 * and checks both the lines it writes and what it leaves behind. The fixture starts the
 * application before a test body begins; a test then shapes folders or wiring, and run() hands the
 * stretch a runner whose parts are looked up by label. Since run() blocks until the stretch ends,
 * checks made after it see the final state of folders, store and settings. The failure tests break
 * one thing beforehand and expect the stretch to report it and carry on.
 */
#include "AppFixture.h"

#include "app/HarnessParts.h"
#include "browser/BrowserController.h"
#include "browser/BrowserPanel.h"
#include "desktop/DesktopController.h"
#include "dev/Runner.h"
#include "dev/ScenarioPanel.h"
#include "dev/ScenarioSteps.h"
#include "files/ShelfStore.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

// Waits that run out ten times sooner than they say: each 50 ms poll takes 5 ms.
Runner::Pace quickPace()
{
    // Both functions hold this counter by shared pointer, so it outlives quickPace() and now sees
    // what sleep has added. It starts at zero and moves only by sleeping, so the counted time does
    // not depend on how busy the machine is.
    auto passed = std::make_shared<std::chrono::steady_clock::duration>();
    Runner::Pace pace;
    pace.now = [passed] { return std::chrono::steady_clock::time_point(*passed); };
    pace.sleep = [passed](std::chrono::milliseconds interval) -> QCoro::Task<> {
        // The real wait is a tenth, but the whole interval is counted after it: a 5 s limit polled
        // every 50 ms is reached after 100 polls and about half a second.
        co_await QCoro::sleepFor(interval / 10);
        *passed += interval;
    };
    return pace;
}

// The papers panel, sizes and decorate stretch over the live application in a root of its own.
class ScenarioPanelTest : public AppFixture {
protected:
    ScenarioPanelTest()
    {
        // The delegate member already exists when this body runs, so it can be started here.
        QDir().mkpath(out());
        delegate.start();
    }

    QString out() const { return scratch.filePath(QStringLiteral("out")); }

    // Runs the stretch to its end and returns its lines. Naming a label in missing makes the
    // lookup answer nullptr for it, as if the application lacked that part; other labels go
    // through harnessPart().
    QStringList run(Runner::Pace pace = {}, const QString& missing = {})
    {
        Runner runner(
            out(), root.path(),
            [this, missing](const QString& label) { return label == missing ? nullptr : harnessPart(delegate, label); },
            nullptr, std::move(pace));
        // Blocks here because the coroutine works on the local runner, which must not go before
        // the stretch is done.
        QCoro::waitFor(ScenarioPanel::run(runner));
        return runner.lines();
    }

    // A paper at the top of the papers folder, listed by the store before the stretch starts.
    void putAway(const QString& name)
    {
        QFile file(QDir(papers()).filePath(name));
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("wifi: on the router");
        // Closed before the reload, so the text is on disk when the store reads the folder.
        file.close();
        QCoro::waitFor(delegate.model()->shelf().reload(false));
    }

    QStringList binderNames() const
    {
        QStringList names;
        for (const Binder& binder : delegate.model()->shelf().binders())
            names.append(binder.name);
        return names;
    }

    AppDelegate delegate{setup()};
};

TEST_F(ScenarioPanelTest, EveryStepPassesInOrderAndTheLookIsPutBack)
{
    // The rename step needs this paper; without it that line is left out, as the next test shows.
    putAway(QStringLiteral("notes.txt"));

    const QStringList lines = run();

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("PASS  E11  papers panel opens"),
                         QStringLiteral("PASS  E11  panel: new binder “Medical”"),
                         QStringLiteral("PASS  E11  panel: renamed to “Health”"),
                         QStringLiteral("PASS  E11  panel: recoloured"),
                         QStringLiteral("PASS  E11  panel: drop into the open binder"),
                         QStringLiteral("PASS  E11  panel: removing the binder puts its paper back in the Inbox"),
                         QStringLiteral("PASS  E11  panel: rename keeps the extension (“Wi-Fi password.txt”)"),
                         QStringLiteral("PASS  E11  panel: a ninth binder is refused with a sentence"),
                         QStringLiteral("PASS  E12  size Small: window resizes, feet stay put"),
                         QStringLiteral("PASS  E12  size Large: window resizes, feet stay put"),
                         QStringLiteral("PASS  E12  size Medium: window resizes, feet stay put"),
                         QStringLiteral("PASS  E13  decorate menu: finish, light and plant change"),
                     }));
    for (const QString& snapshot : {QStringLiteral("01-size-small.png"), QStringLiteral("02-size-large.png"),
                                    QStringLiteral("03-size-medium.png"), QStringLiteral("04-decorated.png"),
                                    QStringLiteral("05-night.png")})
        EXPECT_TRUE(QFile::exists(QDir(out()).filePath(snapshot))) << snapshot.toStdString();

    EXPECT_TRUE(QFile::exists(QDir(papers()).filePath(QStringLiteral("Wi-Fi password.txt"))));
    EXPECT_TRUE(QFile::exists(QDir(papers()).filePath(QStringLiteral("Prescription.pdf"))));
    // Brings the store in line with the disk before the binder names are read.
    QCoro::waitFor(delegate.model()->shelf().reload(false));
    EXPECT_EQ(binderNames().size(), 8) << "the five starters and three to fill the shelf";
    EXPECT_FALSE(binderNames().contains(QStringLiteral("Health")));
    EXPECT_FALSE(delegate.browser()->panel().isVisible()) << "closed at the end";

    // The stretch went through three sizes and changed finish, light and plant; these are the
    // values it has to put back.
    EXPECT_EQ(prefs.size(), CabinetSize::medium);
    EXPECT_EQ(prefs.finish(), Finish::sage);
    EXPECT_EQ(prefs.lamp(), Lamp::amber);
    EXPECT_EQ(prefs.plant(), PlantKind::moneyPlant);
    EXPECT_EQ(prefs.lighting(), Lighting::automatic);
}

TEST_F(ScenarioPanelTest, WithoutNotesThereIsNoRenameLine)
{
    const QStringList lines = run();

    EXPECT_EQ(lines.filter(QStringLiteral("rename keeps the extension")), QStringList{});
    EXPECT_EQ(lines.filter(QStringLiteral("FAIL")), QStringList{});
    // The twelve lines of the full run less the rename line.
    EXPECT_EQ(lines.size(), 11);
}

TEST_F(ScenarioPanelTest, WithAFullShelfNoBinderIsAddedAndTheNinthIsRefused)
{
    // Three folders join the five starter binders to fill the shelf: 5 + 3 = 8.
    for (const char* name : {"X1", "X2", "X3"}) {
        const QString folder = QDir(papers()).filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        // The file closes at the end of the pass, so the three are written out before the reload.
        QFile colour(QDir(folder).filePath(QStringLiteral(".binder")));
        ASSERT_TRUE(colour.open(QIODevice::WriteOnly));
        colour.write(R"({"color":5})");
    }
    QCoro::waitFor(delegate.model()->shelf().reload(false));
    ASSERT_EQ(binderNames().size(), 8);

    // Every binder step waits in vain.
    const QStringList lines = run(quickPace());

    // value() gives an empty string past the end, so a list that is too short fails the comparison
    // instead of stopping the test program.
    EXPECT_EQ(lines.value(0), QStringLiteral("PASS  E11  papers panel opens"));
    EXPECT_EQ(lines.value(1), QStringLiteral("FAIL  E11  panel: new binder “Medical”  \u2014 The top shelf holds 8 binders."));
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS  E11  panel: a ninth binder is refused with a sentence")));
    QCoro::waitFor(delegate.model()->shelf().reload(false));
    EXPECT_EQ(binderNames().size(), 8) << "no filler";
}

TEST_F(ScenarioPanelTest, FeetThatMoveFailTheSizeWithTheFrameAndTheExpectedSize)
{
    // Something lifts the panel by 5 points after every resize.
    QWidget* panel = delegate.desktop()->panel();
    // Queued, so the lift runs only once control is back in the event loop, after the directly
    // connected receivers of the same signal have done their part.
    QObject::connect(
        &prefs, &Prefs::sizeChanged, panel, [panel] { panel->move(panel->x(), panel->y() - 5); }, Qt::QueuedConnection);
    // Read before the run, while the window still has its first size. The bottom of a QRectF is
    // top plus height, where a QRect gives one less; the sum below relies on that.
    const QRectF start(panel->frameGeometry());

    const QStringList sizes = run().filter(QStringLiteral("E12"));

    ASSERT_EQ(sizes.size(), 3);
    // The small window is centred on the old one, and 140 is half its width of 280. Its foot
    // should stay, so its top is the old bottom less 409, and the lift takes off 5 more: a bottom
    // of 1000 gives 1000 - 5 - 409 = 586.
    EXPECT_EQ(sizes[0], QStringLiteral("FAIL  E12  size Small: window resizes, feet stay put  \u2014 (%1, %2, 280.0, 409.0) vs (280.0, 409.0)")
                            .arg(ScenarioSteps::decimal(std::round(start.center().x() - 140)),
                                 ScenarioSteps::decimal(start.bottom() - 5 - 409)));
    // The position is left open here; the verdict, the width and the height are what counts.
    EXPECT_TRUE(sizes[1].startsWith(QStringLiteral("FAIL  E12  size Large: window resizes, feet stay put  \u2014 (")));
    EXPECT_TRUE(sizes[1].endsWith(QStringLiteral(", 448.0, 604.0) vs (448.0, 604.0)")));
    // The expected height is 506.5, but a window has whole pixels and comes out 507 high.
    EXPECT_TRUE(sizes[2].endsWith(QStringLiteral(", 364.0, 507.0) vs (364.0, 506.5)")));
}

TEST_F(ScenarioPanelTest, WithoutABrowserOneLineAndTheSizesFollow)
{
    // Nothing answers the cabinet's request for the papers panel.
    delegate.model()->setActions(nullptr);

    const QStringList lines = run();

    // Stops the test on a shorter list, since the lines are read by index next.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("FAIL  E11  papers panel controller  \u2014 "));
    EXPECT_EQ(lines[1], QStringLiteral("PASS  E12  size Small: window resizes, feet stay put"));
    // One line stands for the whole group: without the panel its steps are not tried one by one.
    EXPECT_EQ(lines.filter(QStringLiteral("E11")).size(), 1);
    EXPECT_EQ(binderNames().size(), 5) << "no binder was made";
}

TEST_F(ScenarioPanelTest, WithoutTheCabinetModelEachGroupFailsOnce)
{
    // Only the lookup of this label fails; the application itself still has its model.
    const QStringList lines = run({}, QStringLiteral("model"));

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("FAIL  E11  papers panel controller  \u2014 "),
                         QStringLiteral("FAIL  E12  size Small: window resizes, feet stay put  \u2014 the harness found no cabinet model"),
                         QStringLiteral("FAIL  E13  decorate menu: finish, light and plant change  \u2014 the harness found no cabinet model"),
                     }));
    // No size step got as far as changing the setting.
    EXPECT_EQ(prefs.size(), CabinetSize::medium);
}

} // namespace
