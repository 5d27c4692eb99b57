#include "platform/model/BootTimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace {

double read(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// The kernel's own account of a timer descriptor ("clockid: 7" is CLOCK_BOOTTIME).
QString fdinfo(int fd)
{
    QFile file(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST(BootTimer, ReadsTheClockThatCountsThroughSleep)
{
    const double before = read(CLOCK_BOOTTIME);
    const double now = BootTimer::now();
    const double after = read(CLOCK_BOOTTIME);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Never behind the monotonic clock, which stops while the computer sleeps.
    EXPECT_GE(BootTimer::now() + 1e-6, read(CLOCK_MONOTONIC));
}

TEST(BootTimer, IsArmedOnThatClockAtItsDeadline)
{
    bool fired = false;
    const BootTimer timer(BootTimer::now() + 3600, [&] { fired = true; });
    ASSERT_GE(timer.fd(), 0);
    const QString info = fdinfo(timer.fd());
    EXPECT_TRUE(info.contains(QStringLiteral("clockid: %1").arg(CLOCK_BOOTTIME))) << info.toStdString();
    // Still about an hour to go.
    const qsizetype at = info.indexOf(QStringLiteral("it_value: ("));
    ASSERT_GE(at, 0) << info.toStdString();
    const long seconds = info.mid(at + 11).section(u',', 0, 0).toLong();
    EXPECT_GT(seconds, 3590);
    EXPECT_LE(seconds, 3600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fired);
}

TEST(BootTimer, ADeadlinePassedWhileAsleepFallsDueOnWaking)
{
    // As after a suspend longer than the time left: due at the next turn of the event loop.
    int fired = 0;
    const BootTimer timer(BootTimer::now() - 5, [&] { ++fired; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 1000));
    QTest::qWait(10);
    EXPECT_EQ(fired, 1) << "runs once";
}

TEST(BootTimer, DroppingItCancelsAndItsJobMayDropIt)
{
    bool cancelledRan = false;
    auto cancelled = std::make_unique<BootTimer>(BootTimer::now(), [&] { cancelledRan = true; });
    cancelled.reset();

    std::unique_ptr<BootTimer> own;
    bool ran = false;
    own = std::make_unique<BootTimer>(BootTimer::now(), [&] {
        ran = true;
        own.reset();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 1000));
    EXPECT_EQ(own, nullptr);
    QTest::qWait(10);
    EXPECT_FALSE(cancelledRan);
}

} // namespace
