#include "DiesWithTest.h"
#include "platform/files/OwnedFd.h"
#include "platform/processes/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>

namespace {

const QString probe = QStringLiteral(TAVELIN_INSTANCE_PROBE);

// Real launches of the probe, each a process of its own, in a runtime folder (or, without one, a
// temporary folder) of the test's own.
class SingleInstanceRunTest : public ::testing::TestWithParam<bool> {
protected:
    SingleInstanceRunTest()
    {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        if (withRuntimeFolder()) {
            QDir(temp.path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp.filePath(QStringLiteral("run")));
        }
    }

    ~SingleInstanceRunTest() override
    {
        for (auto& process : launches) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    static bool withRuntimeFolder() { return GetParam(); }

    QProcess& launch(const QStringList& arguments = {})
    {
        auto& process = *launches.emplace_back(std::make_unique<QProcess>());
        dieWithTest(process);
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(probe, arguments);
        return process;
    }

    // The first copy, once it listens.
    QProcess* startFirst(const QStringList& arguments = {})
    {
        QProcess& first = launch(arguments);
        if (!QTest::qWaitFor([&] { return first.canReadLine() || first.state() == QProcess::NotRunning; }, 30000))
            return nullptr;
        return first.readLine() == "first\n" ? &first : nullptr;
    }

    static bool finished(QProcess& process)
    {
        return process.state() == QProcess::NotRunning || process.waitForFinished(60000);
    }

    // What a launch printed by its end; empty when it did not end in time.
    static QString ended(QProcess& process)
    {
        if (!finished(process))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static int countLines(QProcess& process, const QByteArray& line)
    {
        int count = 0;
        while (process.canReadLine())
            count += process.readLine() == line ? 1 : 0;
        return count;
    }

    QString socketPath() const
    {
        const QString folder = withRuntimeFolder() ? temp.filePath(QStringLiteral("run")) : temp.path() + QStringLiteral("/tavelin-%1").arg(::getuid());
        return folder + QStringLiteral("/tavelin-%1-main.socket").arg(::getuid());
    }

    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> launches;
};

TEST_P(SingleInstanceRunTest, LaunchesAtTheSameMomentLeaveExactlyOneCopy)
{
    constexpr int count = 8;
    for (int i = 0; i < count; ++i)
        launch();
    QProcess* running = nullptr;
    int reached = 0;
    for (auto& process : launches) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return process->canReadLine() || process->state() == QProcess::NotRunning; }, 60000));
        const QByteArray said = process->readLine();
        if (said == "first\n") {
            EXPECT_EQ(running, nullptr) << "a second copy runs";
            running = process.get();
        } else {
            EXPECT_EQ(said, "reached\n");
            EXPECT_TRUE(finished(*process));
            EXPECT_EQ(process->exitCode(), 0);
            ++reached;
        }
    }
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(reached, count - 1);
    int shown = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown += countLines(*running, "shown\n")) == count - 1; }, 30000)) << shown;
    EXPECT_EQ(running->state(), QProcess::Running);
}

// Its main thread busy for 3 s, the first copy answers late: the later launch waits for it and never
// runs beside it.
TEST_P(SingleInstanceRunTest, ALaunchWhileTheFirstIsBusyWaitsForItsAnswer)
{
    QProcess* first = startFirst({QStringLiteral("--stall"), QStringLiteral("3000")});
    ASSERT_NE(first, nullptr);
    QProcess& later = launch();
    EXPECT_EQ(ended(later), QStringLiteral("reached\n"));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(socketPath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->canReadLine(); }, 30000));
    EXPECT_EQ(first->readLine(), "shown\n");

    // Once the first has ended, its socket is left but the next launch is the first.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_NE(startFirst(), nullptr);
}

// They queue up while the first copy is busy, and each gets its answer once it is free.
TEST_P(SingleInstanceRunTest, ManyLaunchesAtOnceAreAllAnswered)
{
    QProcess* first = startFirst({QStringLiteral("--stall"), QStringLiteral("3000")});
    ASSERT_NE(first, nullptr);
    constexpr int count = 100;
    for (int i = 0; i < count; ++i)
        launch();
    int reached = 0;
    for (std::size_t i = 1; i < launches.size(); ++i)
        reached += ended(*launches[i]) == QStringLiteral("reached\n") ? 1 : 0;
    EXPECT_EQ(reached, count);
    int shown = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown += countLines(*first, "shown\n")) == count; }, 30000)) << shown;
    EXPECT_EQ(first->state(), QProcess::Running);
}

// Connections that never speak are dropped after a short while: they hold no descriptor for long and
// keep no later launch from its answer.
TEST_P(SingleInstanceRunTest, SilentConnectionsAreDropped)
{
    QProcess* first = startFirst();
    ASSERT_NE(first, nullptr);
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(first->processId()));
    const auto open = [&] { return int(descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()); };
    const int before = open();

    constexpr int silent = 200;
    std::vector<OwnedFd> clients;
    const QByteArray path = QFile::encodeName(socketPath());
    for (int i = 0; i < silent; ++i) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        OwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        clients.push_back(std::move(fd));
    }
    // Each silent client sees the instance hang up: it took the connection and dropped it. (Counting
    // the instance's descriptors at their peak would race with the first drops on a loaded machine.)
    const auto hungUp = [](const OwnedFd& fd) {
        char byte = 0;
        return ::recv(fd.get(), &byte, 1, MSG_DONTWAIT) == 0;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(clients.begin(), clients.end(), hungUp); }, 30000))
        << "the connections were taken and dropped";
    EXPECT_TRUE(QTest::qWaitFor([&] { return open() <= before + 2; }, 30000)) << open() << " descriptors, " << before << " before";
    QProcess& later = launch();
    EXPECT_EQ(ended(later), QStringLiteral("reached\n"));
}

INSTANTIATE_TEST_SUITE_P(Folders, SingleInstanceRunTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RuntimeFolder" : "NoRuntimeFolder"; });

} // namespace
