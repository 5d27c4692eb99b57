/*
 * Checks the socket path, the handshake between a running instance and a later launch, and the
 * takeover of a leftover socket file. Each test gets its own runtime folder through
 * XDG_RUNTIME_DIR, so a copy running on the same desktop is never reached. The first instance must
 * be listening before the later one tries, and its event loop must run to answer.
 */
#include "ScopedEnv.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
};

TEST_F(SingleInstanceTest, TheSocketIsPerUserAndPerRootInTheRuntimeFolder)
{
    const auto plain = SingleInstance::socketPath(std::nullopt);
    const auto one = SingleInstance::socketPath(QStringLiteral("/tmp/one"));
    // Differs from the root above only by the trailing slash and must give the same socket.
    const auto same = SingleInstance::socketPath(QStringLiteral("/tmp/one/"));
    const auto two = SingleInstance::socketPath(QStringLiteral("/tmp/two"));
    ASSERT_TRUE(plain && one && two && same);
    EXPECT_TRUE(plain->startsWith(runtime.path() + QStringLiteral("/tavelin-%1-").arg(::getuid())));
    EXPECT_NE(*plain, *one);
    EXPECT_NE(*one, *two);
    EXPECT_EQ(*one, *same);

    ScopedEnv none{"XDG_RUNTIME_DIR", std::nullopt};
    EXPECT_FALSE(SingleInstance::socketPath(std::nullopt));
}

// The later launch runs in a thread of its own, as it would in a process of its own, while the
// first one's event loop answers.
TEST_F(SingleInstanceTest, ALaterLaunchReachesTheFirstWhichIsAskedToShowItself)
{
    const QString path = *SingleInstance::socketPath(std::nullopt);
    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy activated(&first, &SingleInstance::activated);

    bool reached = false;
    QEventLoop loop;
    QThread* later = QThread::create([&] {
        reached = SingleInstance(path).reachRunning(5000);
        // Queued, so the quit is handled by the loop's own thread once exec() runs; a launch that
        // finishes early cannot have its quit lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    later->start();
    loop.exec();
    // The loop can end while the thread is still returning, so the wait comes before the thread is
    // deleted and the flag is read.
    later->wait();
    delete later;
    EXPECT_TRUE(reached);
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(SingleInstanceTest, NobodyListeningMeansNoneRunsAndAStaleSocketIsTakenOver)
{
    const QString path = *SingleInstance::socketPath(QStringLiteral("/tmp/stale"));
    EXPECT_FALSE(SingleInstance(path).reachRunning(200));

    QFile stale(path); // what a copy that died leaves: a file nobody answers on
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance instance(path);
    EXPECT_TRUE(instance.listen());
    // Masks out the owner's bits: neither group nor others may read or write the socket.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

} // namespace
