/*
 * Exercises Runner and ScriptedDrag: report lines, snapshots, made files, waiting, menu lookup,
 * crash lines and drops. The fixture gives a runner that writes its report to a folder in a
 * temporary directory and prints to a temporary file, so a test can compare the lines in memory,
 * the report on disk and the printed text. Waiting runs on a clock handed to the constructor, so
 * the timing cases need no real delay. Menu lookup, snapshot names, crash lines and panel geometry
 * are static functions, checked without a runner.
 */
#include "dev/Runner.h"
#include "platform/model/UserError.h"

#include <QAction>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace std::chrono_literals;

// A report that can't be opened reads as "<missing>", which keeps it apart from one that exists
// but is empty.
QString reportOf(const Runner& runner)
{
    QFile file(QDir(runner.out()).filePath(QStringLiteral("report.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// What went to standard output, read back from a temporary file.
QString printed(std::FILE* file)
{
    // The stream was last written to, so it has to be flushed and moved back to the start before
    // it can be read.
    std::fflush(file);
    std::rewind(file);
    QByteArray text;
    char buffer[256];
    // Ends at the first read of zero bytes. Only the n bytes just read are appended, since the
    // buffer isn't null-terminated and the last read is usually shorter.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, qsizetype(n));
    return QString::fromUtf8(text);
}

// Each test gets its own folder, output file and runner, so reports and step numbers don't carry
// over from one test to the next.
struct RunnerFixture : testing::Test {
    QTemporaryDir folder;
    std::FILE* output = std::tmpfile();
    std::unique_ptr<Runner> runner;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(output, nullptr);
        QDir(folder.path()).mkpath(QStringLiteral("out"));
        // The first folder takes the report and snapshots; the second is the root under which the
        // fake Desktop lies. The nullptr stands where a drop test passes its target lookup.
        runner = std::make_unique<Runner>(folder.filePath(QStringLiteral("out")), folder.path(), nullptr, output);
    }
    void TearDown() override { std::fclose(output); }
};

TEST_F(RunnerFixture, EachLineKindHasItsFormAndOnlyChecksArePrinted)
{
    // The detail is passed as a function so that it is built only for a failed check. This flag
    // would turn true if the passing check called it.
    bool detailMade = false;
    runner->check(QStringLiteral("E01"), QStringLiteral("cabinet shows"), true, [&] {
        detailMade = true;
        return QStringLiteral("unused");
    });
    runner->check(QStringLiteral("E02"), QStringLiteral("drop taken"), false, [] { return QStringLiteral("(1.0, 2.0)"); });
    runner->check(QStringLiteral("E03"), QStringLiteral("no detail"), false);
    runner->note(QStringLiteral("a free text"));
    runner->add(QStringLiteral("PERF idle.cpu 0.05"));
    runner->flush();

    EXPECT_FALSE(detailMade);
    // Only the two failed checks count; the note and the added line leave the number alone.
    EXPECT_EQ(runner->failures(), 2);
    // A failed check keeps the dash and the space after it even when it has no detail, so the E03
    // line ends in a space.
    const QStringList lines{QStringLiteral("PASS  E01  cabinet shows"), QStringLiteral("FAIL  E02  drop taken  \u2014 (1.0, 2.0)"),
                            QStringLiteral("FAIL  E03  no detail  \u2014 "), QStringLiteral("NOTE  a free text"),
                            QStringLiteral("PERF idle.cpu 0.05")};
    EXPECT_EQ(runner->lines(), lines);
    EXPECT_EQ(reportOf(*runner), lines.join(u'\n') + u'\n');
    // The first three lines are the checks. The note and the PERF line reach the report but not
    // standard output.
    EXPECT_EQ(printed(output), lines.mid(0, 3).join(u'\n') + u'\n');
}

// The report is read between the calls, not just at the end, so a run that stops halfway still
// leaves its checks and notes on disk.
TEST_F(RunnerFixture, TheReportHoldsEveryLineSoFarAfterEachCheckAndNote)
{
    runner->check(QStringLiteral("E01"), QStringLiteral("one"), true);
    EXPECT_EQ(reportOf(*runner), QStringLiteral("PASS  E01  one\n"));
    runner->note(QStringLiteral("two"));
    EXPECT_EQ(reportOf(*runner), QStringLiteral("PASS  E01  one\nNOTE  two\n"));
    // A line added by itself waits for the next flush.
    runner->add(QStringLiteral("CRASH  three"));
    EXPECT_EQ(reportOf(*runner), QStringLiteral("PASS  E01  one\nNOTE  two\n"));
    runner->flush();
    EXPECT_EQ(reportOf(*runner), QStringLiteral("PASS  E01  one\nNOTE  two\nCRASH  three\n"));
}

TEST_F(RunnerFixture, ANewRunRewritesTheReportFromScratch)
{
    runner->note(QStringLiteral("first run"));
    // The second runner shares the output folder of the first, so the report with "first run" is
    // already there when it writes.
    Runner again(runner->out(), folder.path(), nullptr, output);
    again.check(QStringLiteral("E01"), QStringLiteral("second run"), true);
    EXPECT_EQ(reportOf(again), QStringLiteral("PASS  E01  second run\n"));
}

// The step goes up even when there is nothing to picture: two calls with the same name give step 2
// and no PNG.
TEST_F(RunnerFixture, SnapshotsAreNumberedAcrossTheRunEvenWithoutACabinet)
{
    runner->snap(QStringLiteral("launch"));
    runner->snap(QStringLiteral("launch"));
    EXPECT_EQ(runner->step(), 2);
    EXPECT_TRUE(QDir(runner->out()).entryList({QStringLiteral("*.png")}).isEmpty());
}

// The number is padded to two digits but never cut, so 1 becomes 01 while 100 keeps its three
// digits.
TEST(RunnerSnapshotName, TwoDigitsAtLeastThenTheName)
{
    EXPECT_EQ(Runner::snapshotName(1, QStringLiteral("launch")), QStringLiteral("01-launch.png"));
    EXPECT_EQ(Runner::snapshotName(13, QStringLiteral("locker-open")), QStringLiteral("13-locker-open.png"));
    EXPECT_EQ(Runner::snapshotName(100, QStringLiteral("x")), QStringLiteral("100-x.png"));
}

TEST_F(RunnerFixture, MakeWritesTheTextOnTheFakeDesktopWithItsFolders)
{
    EXPECT_EQ(runner->desk(), folder.filePath(QStringLiteral("Desktop")));
    // Neither Desktop nor Trip exists yet; make has to create both before it can write the file,
    // and it answers with the full path.
    const QString path = runner->make(QStringLiteral("Trip/plan.txt"), QStringLiteral("x"));
    EXPECT_EQ(path, folder.filePath(QStringLiteral("Desktop/Trip/plan.txt")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("x"));
}

// A clock moved by hand: each pause moves it on by the pause.
struct ManualPace {
    std::chrono::steady_clock::time_point now{};
    int sleeps = 0;

    // Both functions hold a pointer to this object, so it must outlive the runner that uses them.
    // The pause finishes without suspending, so a wait of any length ends at once in real time.
    Runner::Pace pace()
    {
        return {[this] { return now; }, [this](std::chrono::milliseconds interval) -> QCoro::Task<> {
                    ++sleeps;
                    now += interval;
                    co_return;
                }};
    }
};

struct WaitCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    double seconds;
    int trueFromLook; // the look (1-based) from which the condition holds; 0 for never
    bool answer;
    int looks;
    int sleeps;
};

class RunnerWait : public testing::TestWithParam<WaitCase> {};

TEST_P(RunnerWait, LooksEveryFiftyMillisecondsAndOnceMoreAfterTheDeadline)
{
    const WaitCase& c = GetParam();
    QTemporaryDir folder;
    // Declared before the runner, so it is destroyed after it.
    ManualPace clock;
    Runner runner(folder.path(), folder.path(), nullptr, nullptr, clock.pace());
    int looks = 0;
    // waitFor blocks until the coroutine is done and hands back its result, which lets a plain
    // test function check it.
    const bool answer = QCoro::waitFor(runner.wait(c.seconds, [&] {
        ++looks;
        // The first half makes 0 mean never; without it, looks >= 0 would hold at the first look.
        return c.trueFromLook > 0 && looks >= c.trueFromLook;
    }));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(clock.sleeps, c.sleeps);
}

// With 0.2 seconds the looks fall at 0, 50, 100, 150 and 200 ms, which makes five looks and four
// pauses. The look at the deadline still counts, so a condition that holds only from the fifth
// look answers true. A time-out of zero leaves one look and no pause.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerWait,
                         testing::Values(WaitCase{"AlreadyTrue", 1, 1, true, 1, 0},
                                         WaitCase{"TrueAtTheThirdLook", 1, 3, true, 3, 2},
                                         WaitCase{"NeverTrue", 0.2, 0, false, 5, 4},
                                         WaitCase{"TrueOnlyAtTheLastLook", 0.2, 5, true, 5, 4},
                                         WaitCase{"ZeroTimeOutLooksOnce", 0, 0, false, 1, 0},
                                         WaitCase{"ZeroTimeOutTrue", 0, 1, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MenuCase {
    const char* name;
    QStringList path;
    const char* found; // the found item's text; nullptr for none
};

class RunnerMenuItem : public testing::TestWithParam<MenuCase> {};

// Each title in the path must match a whole item text, case included, and every title but the last
// must lead into a submenu. Anything else, an empty path too, finds nothing.
TEST_P(RunnerMenuItem, FollowsExactTitlesIntoSubmenus)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Show Tavelin"));
    QMenu* moveTo = menu.addMenu(QStringLiteral("Move to"));
    moveTo->addAction(QStringLiteral("Tax"));
    moveTo->addAction(QStringLiteral("Work"));
    menu.addAction(QStringLiteral("Work")); // the same title at the top level is not the submenu's

    const QAction* item = Runner::menuItem(menu.actions(), GetParam().path);
    // The null check comes first because a null text must not reach the comparison below.
    if (!GetParam().found) {
        EXPECT_EQ(item, nullptr);
        return;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8(GetParam().found));
    // Two items are called Work, so the text alone can't tell them apart. A path of two titles
    // must end at the one inside the submenu.
    if (GetParam().path.size() == 2) {
        EXPECT_TRUE(moveTo->actions().contains(item));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RunnerMenuItem,
                         testing::Values(MenuCase{"IntoTheSubmenu", {QStringLiteral("Move to"), QStringLiteral("Work")}, "Work"},
                                         MenuCase{"TheSubmenuItself", {QStringLiteral("Move to")}, "Move to"},
                                         MenuCase{"CaseDiffersAtTheTop", {QStringLiteral("move to"), QStringLiteral("Work")}, nullptr},
                                         MenuCase{"CaseDiffersBelow", {QStringLiteral("Move to"), QStringLiteral("work")}, nullptr},
                                         MenuCase{"PrefixIsNotATitle", {QStringLiteral("Move")}, nullptr},
                                         MenuCase{"BelowAnItemWithoutSubmenu", {QStringLiteral("Show Tavelin"), QStringLiteral("Work")}, nullptr},
                                         MenuCase{"EmptyPath", {}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second title differs in case, so the lookup gives nullptr. Firing that does nothing, and the
// count stays at 1.
TEST(RunnerMenuItem, AFoundItemFiresAsAClickWould)
{
    QMenu menu;
    int fired = 0;
    QObject::connect(menu.addAction(QStringLiteral("Lock Now")), &QAction::triggered, [&] { ++fired; });
    Runner::fire(Runner::menuItem(menu.actions(), {QStringLiteral("Lock Now")}));
    Runner::fire(Runner::menuItem(menu.actions(), {QStringLiteral("Lock now")}));
    EXPECT_EQ(fired, 1);
}

TEST(RunnerCrash, AFailureLineNeverShowsTheRecoveryKey)
{
    // Six groups joined by dashes. The cases below give it once in this form and once in lower
    // case without dashes, and both must be replaced.
    const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");
    const struct {
        QString sentence;
        QString line;
    } cases[] = {
        {QStringLiteral("The disk image couldn't be made."), QStringLiteral("CRASH  couldn't open the locker: The disk image couldn't be made.")},
        {QStringLiteral("gocryptfs: bad password ") + key, QStringLiteral("CRASH  couldn't open the locker: gocryptfs: bad password [recovery key]")},
        {QStringLiteral("read abcdefghjklmnpqrstuvwxyz234567 from stdin"),
         QStringLiteral("CRASH  couldn't open the locker: read [recovery key] from stdin")},
    };
    // crashFailure takes an exception pointer, so each sentence is wrapped in a UserError without
    // being thrown here. The sentence is streamed to show which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(Runner::crashFailure(std::make_exception_ptr(UserError(c.sentence)), key), c.line) << c.sentence.toStdString();
}

// A design point is scaled and then moved down by the 84-point band. At 0.65 the panel is 650 *
// 0.65 + 84 = 506.5 high, and the doors' centre lies at 506.5 - 203.45 = 303.05 from its top. The
// height is compared with a tolerance because the sums aren't exact in binary.
TEST(RunnerDrop, DesignPointsLandInThePanelBelowTheBubbleBand)
{
    // The doors' centre on a medium cabinet: 203.45 above the bottom of a 506.5-point panel.
    const QPointF doors = Runner::panelPoint(Runner::doors.center(), 0.65);
    EXPECT_DOUBLE_EQ(doors.x(), 182);
    EXPECT_NEAR(650 * 0.65 + 84 - doors.y(), 203.45, 1e-9);
    EXPECT_EQ(Runner::locker.center(), QPointF(348, 335));
    EXPECT_EQ(Runner::plant.center(), QPointF(208, 60));
}

TEST(RunnerDrop, CopyOnlyOffersCopyingAndEveryDragHasItsOwnData)
{
    EXPECT_EQ(ScriptedDrag::mask(true), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(ScriptedDrag::mask(false), Qt::CopyAction | Qt::MoveAction);
    const auto fill = [](QMimeData& data) { data.setText(QStringLiteral("note")); };
    const ScriptedDrag first(ScriptedDrag::mask(true), fill);
    const ScriptedDrag second(ScriptedDrag::mask(true), fill);
    // Both drags are alive here, so different addresses prove that they don't share one data
    // object. The second still has its text, so fill ran for it as well.
    EXPECT_NE(&first.data(), &second.data());
    EXPECT_EQ(second.data().text(), QStringLiteral("note"));
}

TEST(RunnerDrop, NothingToDropOnRefusesTheDrop)
{
    QTemporaryDir folder;
    // The lookup finds no object for any name, so the drop has no receiver and must answer false.
    Runner runner(folder.path(), folder.path(), [](const QString&) -> QObject* { return nullptr; }, nullptr);
    EXPECT_FALSE(runner.drop({QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.txt")))}, Runner::doors.center(), true));
}

} // namespace
