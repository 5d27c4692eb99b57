#include "AwaitTask.h"
#include "SampleKey.h"
#include "ScopedEnv.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerWatchdog.h"
#include "platform/processes/Pidfd.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/SessionProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString helper = QStringLiteral(TAVELIN_WATCHDOG_HELPER);

// A development root with an open locker in it and a handed-out copy in the runtime folder; the
// watchdog processes started by the tests inherit both through the environment.
class LockerWatchdogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("run/Tavelin-Handoff/copy")));
        QFile copy(handoff() + QStringLiteral("/copy/paper.txt"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        Paths::makeSupport(root);
        QDir().mkpath(LockerPlaces::mountPoint(root));
        awaitTask(Hdiutil::create(tool, LockerPlaces::bundle(root), sampleKey));
        awaitTask(Hdiutil::attach(tool, LockerPlaces::bundle(root), LockerPlaces::mountPoint(root), sampleKey));
        ASSERT_TRUE(LockerPlaces::isMounted(root));
    }
    void TearDown() override { Hdiutil::detachNow(tool, LockerPlaces::mountPoint(root)); }

    QString handoff() const { return temp.filePath(QStringLiteral("run/Tavelin-Handoff")); }

    // Polls the condition every 10 ms until it holds, at most the given time.
    static bool holdsWithin(std::chrono::milliseconds limit, const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    bool cleanedWithin(std::chrono::milliseconds limit) const
    {
        return holdsWithin(limit, [this] { return !LockerPlaces::isMounted(root) && !QFileInfo::exists(handoff()); });
    }

    // The kernel's record of the signals the process ignores ("SigIgn", one bit per signal).
    static quint64 ignoredSignals(pid_t pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigIgn:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16);
        }
        return 0;
    }

    static bool ignoresWithin(pid_t pid, std::initializer_list<int> signals, std::chrono::milliseconds limit)
    {
        quint64 wanted = 0;
        for (const int signal : signals)
            wanted |= quint64(1) << (signal - 1);
        return holdsWithin(limit, [&] { return (ignoredSignals(pid) & wanted) == wanted; });
    }

    QTemporaryDir temp;
    Paths::Root root = temp.filePath(QStringLiteral("root"));
    ScopedEnv rootEnv{"TAVELIN_ROOT", QFile::encodeName(*root)};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", QFile::encodeName(temp.filePath(QStringLiteral("run")))};
    const DiskImageTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
};

TEST_F(LockerWatchdogTest, AnApplicationKilledWhileTheLockerIsOpenLeavesItDetachedAndTheCopiesGone)
{
    QProcess application;
    application.start(helper, {QStringLiteral("--application")});
    ASSERT_TRUE(application.waitForReadyRead(10000));
    const qint64 watchdog = application.readLine().trimmed().toLongLong();
    ASSERT_GT(watchdog, 0) << "the application started no watchdog";
    const OwnedFd watchdogFd = Pidfd::open(pid_t(watchdog));
    ASSERT_TRUE(watchdogFd.valid());

    application.kill();
    application.waitForFinished();
    EXPECT_TRUE(cleanedWithin(2s));
    EXPECT_TRUE(Pidfd::awaitExit(watchdogFd.get(), 5s)) << "the watchdog stays after its work";
}

TEST_F(LockerWatchdogTest, InterruptAndHangUpDoNotEndItButTerminateEndsItWithoutCleaning)
{
    // This test's process is the watchdog's parent: the application it waits for.
    SessionProcess watchdog(helper, {LockerWatchdog::option, QString::number(::getpid())});
    // A signal sent before it sets its dispositions would end it by default, whatever the load.
    ASSERT_TRUE(ignoresWithin(watchdog.pid(), {SIGINT, SIGHUP}, 10s)) << "the watchdog never ignored them";
    ::kill(watchdog.pid(), SIGINT);
    ::kill(watchdog.pid(), SIGHUP);
    EXPECT_FALSE(watchdog.wait(300ms));
    EXPECT_TRUE(LockerPlaces::isMounted(root));

    ::kill(watchdog.pid(), SIGTERM);
    EXPECT_EQ(watchdog.wait(5s), 128 + SIGTERM);
    EXPECT_TRUE(LockerPlaces::isMounted(root));
    EXPECT_TRUE(QFileInfo::exists(handoff()));
}

TEST_F(LockerWatchdogTest, AnIdentifierOfZeroOrLessOrNotItsParentClosesTheLockerAtOnceAndSignalsNobody)
{
    // A live process of this session that the watchdog could reach: it must be left untouched.
    SessionProcess bystander(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    for (const QString& pid : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-%1").arg(bystander.pid()),
                              QString::number(bystander.pid())}) {
        SCOPED_TRACE(pid.toStdString());
        if (!LockerPlaces::isMounted(root))
            awaitTask(Hdiutil::attach(tool, LockerPlaces::bundle(root), LockerPlaces::mountPoint(root), sampleKey));
        SessionProcess watchdog(helper, {LockerWatchdog::option, pid});
        EXPECT_EQ(watchdog.wait(10s), 0);
        EXPECT_FALSE(LockerPlaces::isMounted(root));
        EXPECT_TRUE(bystander.running());
    }
    bystander.terminate();
}

TEST_F(LockerWatchdogTest, AnApplicationThatHasAlreadyEndedIsCleanedUpAtOnce)
{
    SessionProcess ended(QStringLiteral("/bin/true"), {});
    ASSERT_EQ(ended.wait(5s), 0);
    SessionProcess watchdog(helper, {LockerWatchdog::option, QString::number(ended.pid())});
    EXPECT_EQ(watchdog.wait(10s), 0);
    EXPECT_FALSE(LockerPlaces::isMounted(root));
    EXPECT_FALSE(QFileInfo::exists(handoff()));
}

TEST_F(LockerWatchdogTest, AnApplicationKilledWhileTheLockerIsOpeningLeavesNothingMounted)
{
    Hdiutil::detachNow(tool, LockerPlaces::mountPoint(root));
    ASSERT_FALSE(LockerPlaces::isMounted(root));
    QProcess application;
    application.start(helper, {QStringLiteral("--opening")});
    ASSERT_TRUE(application.waitForStarted());
    // Killed while its tool attaches the image: the moment a crash would leave it mounted.
    const QString bundle = LockerPlaces::bundle(root);
    bool attaching = false;
    for (int i = 0; i < 500 && !attaching; ++i) {
        attaching = !ProcessTable::matching([&](const QStringList& arguments) {
                         return arguments.value(0) == tool.path && arguments.contains(QStringLiteral("attach"))
                             && arguments.contains(bundle);
                     }).empty();
        if (!attaching)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(attaching) << "the opening never reached its attach";
    application.kill();
    application.waitForFinished();
    EXPECT_TRUE(cleanedWithin(30s));
}

char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}

TEST_F(LockerWatchdogTest, AnIdentifierNamingAProcessYoungerThanTheWatchdogCountsAsTheApplicationGone)
{
    // The watchdog's process starts (as a shell that stops itself), then the process it will be
    // pointed at starts, then the shell goes on and becomes the watchdog: the identifier it gets
    // cannot be the application that started it, as a reused identifier could not.
    const QString pidFile = temp.filePath(QStringLiteral("pid"));
    SessionProcess watchdog(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("kill -STOP $$; exec \"$0\" --locker-watchdog \"$(cat \"$1\")\""),
                             helper, pidFile});
    ASSERT_TRUE(holdsWithin(5s, [&] { return processState(watchdog.pid()) == 'T'; }));
    std::this_thread::sleep_for(30ms); // a later clock tick
    SessionProcess younger(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(younger.pid()));
    file.close();
    ::kill(watchdog.pid(), SIGCONT);

    EXPECT_EQ(watchdog.wait(10s), 0);
    EXPECT_FALSE(LockerPlaces::isMounted(root));
    EXPECT_TRUE(younger.running());
    younger.terminate();
}

TEST(LockerWatchdog, OneChildAtATimeAndANewOneAfterStopping)
{
    EXPECT_FALSE(LockerWatchdog::ownExecutable()) << "only an executable named tavelin starts one";
    LockerWatchdog idle(LockerWatchdog::ownExecutable());
    idle.start();
    EXPECT_FALSE(idle.isRunning());

    LockerWatchdog watchdog(helper);
    watchdog.start();
    ASSERT_TRUE(watchdog.isRunning());
    const auto first = watchdog.childPid();
    watchdog.start();
    EXPECT_EQ(watchdog.childPid(), first);
    watchdog.stop();
    EXPECT_FALSE(watchdog.isRunning());
    watchdog.start();
    EXPECT_TRUE(watchdog.isRunning());
    EXPECT_NE(watchdog.childPid(), first);
    watchdog.stop();

    // A stopped child ends and is reaped, though nobody waits for it.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (::kill(pid_t(*first), 0) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(::kill(pid_t(*first), 0), 0) << "a stopped watchdog stays, or stays unreaped";
}

} // namespace
