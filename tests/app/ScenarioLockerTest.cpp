#include "AppFixture.h"

#include "app/HarnessParts.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetPointer.h"
#include "dev/HarnessEvent.h"
#include "dev/QuitMonitor.h"
#include "dev/Runner.h"
#include "dev/ScenarioLocker.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include "../locker/AwaitTask.h"

#include <QCoroTimer>
#include <QDir>
#include <QRegularExpression>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The locker's stretch over the live application, on a clock that moves by itself at each poll,
// so a wait that never comes true ends at once. The locker cannot be made here (the tool fails), so
// these runs take the stretch's failure branches.
class ScenarioLockerTest : public AppFixture {
protected:
    void TearDown() override
    {
        // The quit the stretch posts is not for this test process.
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), HarnessEvent::kind());
        delete Runner::quitMonitor.data();
    }

    std::unique_ptr<Runner> runnerFor(AppDelegate& delegate)
    {
        Runner::Pace pace;
        pace.now = [this] { return now; };
        pace.sleep = [this](std::chrono::milliseconds interval) -> QCoro::Task<> {
            now += interval;
            co_await QCoro::sleepFor(1ms); // the application's own work goes on between polls
        };
        QDir().mkpath(scratch.filePath(QStringLiteral("out")));
        return std::make_unique<Runner>(scratch.filePath(QStringLiteral("out")), root.path(),
                                        [&delegate](const QString& label) { return harnessPart(delegate, label); },
                                        nullptr, pace);
    }

    // The run's lines from the stretch's first line on.
    static QStringList run(Runner& runner)
    {
        awaitTask(ScenarioLocker::run(runner));
        return runner.lines();
    }

    std::chrono::steady_clock::time_point now;
};

// Writes down the subtype of every harness event it sees.
class SubtypeRecorder : public QObject {
public:
    QList<int> seen;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HarnessEvent::kind())
            seen.append(static_cast<const HarnessEvent*>(event)->subtype());
        return QObject::eventFilter(watched, event);
    }
};

// The lines one per row, readable when a comparison fails.
std::string text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// The id and name of each line, without its detail ("FAIL  E15  locker: open"), leaving out the
// lines that start with the given head: whatever their result, they are not what is looked at.
std::string heads(const QStringList& lines, const QString& unread = QStringLiteral("\n"))
{
    QStringList result;
    for (const QString& line : lines) {
        if (!line.mid(6).startsWith(unread))
            result.append(line.section(QStringLiteral("  \u2014 "), 0, 0));
    }
    return text(result);
}

TEST_F(ScenarioLockerTest, AFailedSetUpLeavesEveryLaterStepToFailWithoutAnErrorLine)
{
    AppDelegate delegate(setup());
    delegate.start();
    auto runner = runnerFor(delegate);
    const QStringList lines = run(*runner);

    ASSERT_GE(lines.size(), 14);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("FAIL  E14  locker: set up  \u2014 "))) << lines[0].toStdString();
    EXPECT_GT(lines[0].size(), QStringLiteral("FAIL  E14  locker: set up  \u2014 ").size()); // the error's sentence
    const QStringList expected{
        QStringLiteral("FAIL  E14  locker: set up"),
        QStringLiteral("FAIL  E15  locker: open"),
        QStringLiteral("FAIL  E15  locker: mounted privately (owners honoured, top folder 0700)"),
        QStringLiteral("FAIL  E15  locker: a watchdog stands by while it's open"),
        QStringLiteral("FAIL  E15  locker: papers inside the encrypted image"),
        QStringLiteral("FAIL  E15  locker: dragging a paper out hands over a copy outside the image"),
        QStringLiteral("FAIL  E16  locker: shutting the doors locks it"),
        QStringLiteral("FAIL  E16  locker: the handed-out copy still reads"),
        QStringLiteral("PASS  E16  locker: the watchdog stands down once it's locked"),
        QStringLiteral("FAIL  E17  locker: the screen locking locks it (logind Lock, real AutoLock)"),
        QStringLiteral("FAIL  E17  locker: the screen saver starting locks it (ScreenSaver ActiveChanged, real AutoLock)"),
        QStringLiteral("FAIL  E17  locker: the system going to sleep locks it (logind PrepareForSleep, real AutoLock)"),
        QStringLiteral("FAIL  E17  locker: another user taking the seat locks it (logind session no longer Active, real AutoLock)"),
        QStringLiteral("FAIL  E18  menu: Lock Locker locks it"),
        QStringLiteral("PASS  E19  Esc closes the doors"),
        QStringLiteral("NOTE  quitting with the locker open; the harness checks it's detached after exit"),
    };
    // Whether the view takes a drop onto a locker that is not open is the drop's own business.
    const QString drop = QStringLiteral("E15  locker: drop onto the open locker accepted");
    EXPECT_EQ(heads(lines.mid(0, lines.size() - 1), drop), text(expected));
    const int failed = int(lines.filter(QRegularExpression(QStringLiteral("^FAIL  "))).size());
    EXPECT_EQ(lines.last(), QStringLiteral("SUMMARY  %1 FAILED").arg(failed));
    EXPECT_EQ(runner->failures(), failed);
    // No paper reached the locker: empty details, and an empty list of its papers.
    EXPECT_EQ(lines[1].toStdString(), QStringLiteral("FAIL  E15  locker: open  \u2014 ").toStdString());
    EXPECT_EQ(lines[5].toStdString(), QStringLiteral("FAIL  E15  locker: papers inside the encrypted image  \u2014 []").toStdString());
    EXPECT_EQ(lines[6].toStdString(), QStringLiteral("FAIL  E15  locker: dragging a paper out hands over a copy outside the image  \u2014 ").toStdString());
    EXPECT_EQ(lines[8].toStdString(), QStringLiteral("FAIL  E16  locker: the handed-out copy still reads  \u2014 ").toStdString());
    // No desktop service on these buses: the auto-lock is never told, and each check says so.
    EXPECT_EQ(lines[10].toStdString(), QStringLiteral("FAIL  E17  locker: the screen locking locks it (logind Lock, real "
                                                      "AutoLock)  \u2014 the application hears no logind on the bus")
                                           .toStdString());
}

TEST_F(ScenarioLockerTest, ASetUpFailureThatRepeatsTheKeyNeverPutsItInTheReport)
{
    // A tool that answers with the password it was given.
    const QString tool = scratch.filePath(QStringLiteral("echoing-tool"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"bad password: $(cat)\" >&2\nexit 1\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    useTool(tool);
    AppDelegate delegate(setup());
    delegate.start();
    auto runner = runnerFor(delegate);
    const QStringList lines = run(*runner);

    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("FAIL  E14  locker: set up  \u2014 bad password: [recovery key]")))
        << lines[0].toStdString();
    const QRegularExpression keyGroups(QStringLiteral("[A-HJ-NP-Z2-9]{5}-?[A-HJ-NP-Z2-9]{5}"));
    QFile report(QDir(runner->out()).filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(report.readAll()).contains(keyGroups));
}

TEST_F(ScenarioLockerTest, AnOpeningThatThrowsSkipsToTheNextStepWithTheErrorsSentence)
{
    // An image without a saved key: the locker is locked at launch and every opening throws.
    QDir().mkpath(LockerPlaces::bundle(root.path()));
    AppDelegate delegate(setup());
    delegate.start();
    ASSERT_EQ(delegate.model()->locker().state(), Locker::State::locked);
    auto runner = runnerFor(delegate);
    const QStringList lines = run(*runner);

    const QString noKey = LockerKey::NeedsRecoveryKey::sentence(LockerKey::NeedsRecoveryKey::Why::noKey);
    const QStringList expected{
        QStringLiteral("FAIL  E15  locker: open  \u2014 ") + noKey,
        QStringLiteral("FAIL  E17  locker: reopen  \u2014 ") + noKey,
        QStringLiteral("FAIL  E18  locker: reopen  \u2014 ") + noKey,
        QStringLiteral("PASS  E19  Esc closes the doors"),
        QStringLiteral("FAIL  E20  locker: reopen before quit  \u2014 ") + noKey,
        QStringLiteral("SUMMARY  5 FAILED"),
    };
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("FAIL  E14  locker: set up  \u2014 ")));
    EXPECT_EQ(text(lines.mid(1)), text(expected));
    EXPECT_TRUE(delegate.model()->doors().state() == DoorState::closed);
}

TEST_F(ScenarioLockerTest, WithAPaperSelectedTheOneEscapeOnlyDeselects)
{
    QDir().mkpath(LockerPlaces::bundle(root.path()));
    AppDelegate delegate(setup());
    delegate.start();
    const QString paper = QDir(papers()).filePath(QStringLiteral("Lease.txt"));
    QFile file(paper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    delegate.model()->pointer().setSelected(paper);
    auto runner = runnerFor(delegate);
    const QStringList lines = run(*runner);

    EXPECT_TRUE(lines.contains(QStringLiteral("FAIL  E19  Esc closes the doors  \u2014 "))) << text(lines);
    EXPECT_EQ(lines.last(), QStringLiteral("SUMMARY  6 FAILED"));
    EXPECT_EQ(delegate.model()->pointer().selected(), std::nullopt);
    EXPECT_TRUE(delegate.model()->doors().isOpen());
}

TEST_F(ScenarioLockerTest, WithoutACabinetModelEachGroupFailsOnceAndTheSummaryCountsTheWholeRun)
{
    QDir().mkpath(scratch.filePath(QStringLiteral("out")));
    Runner runner(scratch.filePath(QStringLiteral("out")), root.path(), [](const QString&) { return nullptr; }, nullptr);
    runner.check(QStringLiteral("E13"), QStringLiteral("an earlier stretch"), false); // counted in the summary too
    const QStringList lines = run(runner).mid(1);

    const QString missing = QStringLiteral("  \u2014 the harness found no cabinet model");
    const QStringList expected{
        QStringLiteral("FAIL  E14  locker: set up") + missing,
        QStringLiteral("FAIL  E15  locker: open") + missing,
        QStringLiteral("FAIL  E17  locker: the screen locking locks it (logind Lock, real AutoLock)") + missing,
        QStringLiteral("FAIL  E18  menu: Lock Locker locks it") + missing,
        QStringLiteral("FAIL  E19  Esc closes the doors") + missing,
        QStringLiteral("FAIL  E20  locker: reopen before quit") + missing,
        QStringLiteral("SUMMARY  7 FAILED"),
    };
    EXPECT_EQ(text(lines), text(expected));
    EXPECT_FALSE(Runner::quitMonitor.isNull());
}

TEST_F(ScenarioLockerTest, TheReportIsOnDiskAndTheQuitIsPostedBehindIt)
{
    AppDelegate delegate(setup());
    delegate.start();
    auto runner = runnerFor(delegate);
    const QStringList lines = run(*runner);

    QFile report(QDir(runner->out()).filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList written = QString::fromUtf8(report.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(text(written), text(lines));
    EXPECT_FALSE(Runner::quitMonitor.isNull());

    // Without the monitor in the way, the waiting event shows itself: the quit's subtype, to the application.
    delete Runner::quitMonitor.data();
    SubtypeRecorder recorder;
    QCoreApplication::instance()->installEventFilter(&recorder);
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), HarnessEvent::kind());
    EXPECT_EQ(recorder.seen, QList<int>{QuitMonitor::quitSubtype});
}

} // namespace
