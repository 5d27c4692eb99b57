/*
 * Checks that one copy at a time holds a place, which is a lock and a socket derived from the user
 * and a root. A claim gives an instance that owns the lock, word that a running copy was reached,
 * or a failure with a sentence. The instance answers others after listen has been called and while
 * its thread's event loop runs, so the tests make the later claim in a second thread. Other tests
 * put links, plain files and dead sockets in the way, or write to the socket by hand.
 */
#include "ScopedEnv.h"
#include "platform/processes/SingleInstance.h"
#include "platform/processes/UnixSocket.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Place = SingleInstance::Place;
using Failure = SingleInstance::Failure;

class SingleInstanceTest : public ::testing::Test {
protected:
    // Declared before runtimeEnv, whose initializer reads its path. Members are destroyed in
    // reverse, so the override goes before the folder is deleted.
    QTemporaryDir runtime;
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};

    // Returns a value, so it can't use ASSERT: a failed place is recorded as a test failure and
    // the caller goes on with empty paths.
    static Place placeOf(const std::optional<QString>& root)
    {
        const auto place = SingleInstance::place(root);
        EXPECT_TRUE(std::holds_alternative<Place>(place));
        return std::holds_alternative<Place>(place) ? std::get<Place>(place) : Place{};
    }

    // Claims without waiting. Null stands for both other outcomes, reached and failed, so a test
    // that must tell them apart calls claim itself. The caller owns the result, and destroying it
    // frees the lock.
    static std::unique_ptr<SingleInstance> first(const Place& place)
    {
        auto claim = SingleInstance::claim(place, 0ms);
        return std::holds_alternative<std::unique_ptr<SingleInstance>>(claim)
            ? std::move(std::get<std::unique_ptr<SingleInstance>>(claim))
            : nullptr;
    }

    // Whether a later launch, in a thread of its own as it would be in a process of its own,
    // reaches the copy at place while this thread's event loop answers.
    static bool laterLaunchReaches(const Place& place)
    {
        // Written by the other thread and read here after wait() has returned, so it needs no lock
        // of its own.
        bool reached = false;
        QEventLoop loop;
        std::unique_ptr<QThread> later(QThread::create([&] {
            reached = std::holds_alternative<SingleInstance::Reached>(SingleInstance::claim(place, 10s));
            // Queued, so quit runs in the loop's own thread. If the claim ends before exec()
            // starts, the event stays pending and still ends the loop, where a direct quit() would
            // be lost and exec() would hang.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        }));
        later->start();
        loop.exec();
        // The loop can end while the thread is still finishing, and destroying a running QThread
        // aborts the process.
        later->wait();
        return reached;
    }
};

TEST_F(SingleInstanceTest, TheLockAndSocketArePerUserAndPerRootInTheRuntimeFolder)
{
    const Place plain = placeOf(std::nullopt);
    const Place one = placeOf(QStringLiteral("/tmp/one"));
    // The same root as the one before but for its trailing slash; both must lead to one socket, or
    // two copies could run on one root.
    const Place same = placeOf(QStringLiteral("/tmp/one/"));
    const Place two = placeOf(QStringLiteral("/tmp/two"));
    EXPECT_TRUE(plain.socket.startsWith(runtime.path() + QStringLiteral("/tavelin-%1-").arg(::getuid())));
    EXPECT_TRUE(plain.lock.startsWith(runtime.path() + QStringLiteral("/tavelin-%1-").arg(::getuid())));
    EXPECT_NE(plain.lock, plain.socket);
    EXPECT_NE(plain.socket, one.socket);
    EXPECT_NE(one.socket, two.socket);
    EXPECT_EQ(one.socket, same.socket);
}

// Without a runtime folder (a su shell, cron, some display managers) a folder of our own stands in.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderOfOurOwnIsMadeInTheTemporaryFolder)
{
    QTemporaryDir temporary;
    ScopedEnv none{"XDG_RUNTIME_DIR", std::nullopt};
    // Moves the temporary folder for this test, so the fallback is created inside a folder that is
    // deleted afterwards.
    ScopedEnv tmp{"TMPDIR", QFile::encodeName(temporary.path())};
    const QString folder = temporary.filePath(QStringLiteral("tavelin-%1").arg(::getuid()));
    EXPECT_EQ(SingleInstance::fallbackFolder(), folder);

    const Place place = placeOf(std::nullopt);
    EXPECT_EQ(QFileInfo(place.socket).path(), folder);
    EXPECT_EQ(QFileInfo(place.lock).path(), folder);
    struct stat info {};
    // lstat doesn't follow links, so a link to a folder would fail the next check.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask keeps the setuid, setgid and sticky bits too, so the mode has to be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_NE(first(place), nullptr);
}

// One thing standing where the fallback folder goes. The name becomes the test's suffix and is
// also compared in the test to decide on skipping, so a new name for NotOurs has to be changed in
// both places.
struct RefusedFolder {
    const char* name;
    // Puts something that is not a private folder of ours where the folder goes.
    std::function<bool(const QString& folder, const QString& elsewhere)> plant;
};

class RefusedFallbackTest : public ::testing::TestWithParam<RefusedFolder> {};

// Plants the obstacle, notes its mode and owner, asks for a place and expects a failure that names
// the folder. The second lstat then shows that the obstacle was neither repaired nor replaced.
TEST_P(RefusedFallbackTest, IsRefusedWithASentenceAndLeftAlone)
{
    if (::geteuid() != 0 && GetParam().name == std::string("NotOurs"))
        GTEST_SKIP() << "giving a folder away needs root";
    QTemporaryDir temporary;
    ScopedEnv none{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnv tmp{"TMPDIR", QFile::encodeName(temporary.path())};
    const QString folder = SingleInstance::fallbackFolder();
    const QString elsewhere = temporary.filePath(QStringLiteral("elsewhere"));
    // The link's target is itself a private folder of ours, so a check that followed the link
    // would accept it. The refusal has to come from the link.
    ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
    ASSERT_TRUE(GetParam().plant(folder, elsewhere));
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &before), 0);

    const auto place = SingleInstance::place(std::nullopt);
    ASSERT_TRUE(std::holds_alternative<Failure>(place));
    EXPECT_TRUE(std::get<Failure>(place).sentence.contains(folder)) << std::get<Failure>(place).sentence.toStdString();
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &after), 0);
    // Tightening the mode of the 0755 folder, or taking over the foreign one, would show up here.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Nothing was created through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedFallbackTest,
    ::testing::Values(RefusedFolder{"ALink",
                                    [](const QString& folder, const QString& elsewhere) {
                                        return QFile::link(elsewhere, folder);
                                    }},
                      RefusedFolder{"NotOurs",
                                    [](const QString& folder, const QString&) {
                                        const QByteArray path = QFile::encodeName(folder);
                                        return ::mkdir(path.constData(), 0700) == 0 && ::chown(path.constData(), 65534, 65534) == 0;
                                    }},
                      RefusedFolder{"OpenToOthers",
                                    [](const QString& folder, const QString&) {
                                        const QByteArray path = QFile::encodeName(folder);
                                        // The mode given to mkdir is cut by the umask while
                                        // chmod's isn't, so the folder ends up 0755 under any
                                        // umask.
                                        return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), 0755) == 0;
                                    }},
                      RefusedFolder{"AFile",
                                    [](const QString& folder, const QString&) {
                                        QFile file(folder);
                                        // Opening for writing creates an empty file, which is
                                        // enough to take the name.
                                        return file.open(QIODevice::WriteOnly);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, ALaterLaunchReachesTheFirstWhichIsAskedToShowItself)
{
    const Place place = placeOf(std::nullopt);
    const auto running = first(place);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->listen());
    // Attached before the later launch, as a spy counts just the signals sent after it was made.
    QSignalSpy activated(running.get(), &SingleInstance::activated);

    EXPECT_TRUE(laterLaunchReaches(place));
    EXPECT_EQ(activated.count(), 1);
}

// The lock decides: a held lock with no answer is never taken over, its socket never removed.
TEST_F(SingleInstanceTest, AHeldLockWithoutAnAnswerEndsTheLaterLaunchAndLeavesTheSocket)
{
    const Place place = placeOf(QStringLiteral("/tmp/busy"));
    // Holds the lock but never calls listen, so a later claim finds the place taken and gets no
    // answer.
    const auto running = first(place);
    ASSERT_NE(running, nullptr);
    QFile socket(place.socket); // a socket nobody answers on yet
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    // Claims directly, since first() would turn the failure and its sentence into null. The wait
    // is short because the whole of it is expected to pass.
    const auto later = SingleInstance::claim(place, 300ms);
    ASSERT_TRUE(std::holds_alternative<Failure>(later));
    EXPECT_EQ(std::get<Failure>(later).sentence,
              QStringLiteral("Tavelin is already running but didn't answer. Try again in a moment."));
    EXPECT_TRUE(QFileInfo::exists(place.socket));
}

// A copy that ended leaves its socket but not its lock: the next launch is the first and listens.
TEST_F(SingleInstanceTest, AStaleSocketIsReplacedByTheLaunchThatTakesTheLock)
{
    const Place place = placeOf(QStringLiteral("/tmp/stale"));
    // Takes the place and gives it up at once, as a copy that ran and ended. The plain file made
    // next plays the socket it left.
    first(place).reset();
    QFile stale(place.socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const auto instance = first(place);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->listen());
    // Masks out the owner's bits: whatever those are, group and others may neither read nor write.
    EXPECT_EQ(QFileInfo(place.socket).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    // This claim comes from the same process as the first, so the lock has to exclude a second
    // claim and not just a second process.
    EXPECT_EQ(first(place), nullptr) << "the lock is held while the first runs";
}

// Only a copy that crashed leaves its socket behind.
TEST_F(SingleInstanceTest, ACopyThatEndsTakesItsSocketWithIt)
{
    const Place place = placeOf(QStringLiteral("/tmp/ending"));
    {
        // The inner scope ends the copy before the checks below, which expect both the socket gone
        // and the lock free.
        const auto running = first(place);
        ASSERT_NE(running, nullptr);
        ASSERT_TRUE(running->listen());
        EXPECT_TRUE(QFileInfo::exists(place.socket));
    }
    EXPECT_FALSE(QFileInfo::exists(place.socket));
    EXPECT_NE(first(place), nullptr);
}

// A copy that crashed leaves a real socket nobody listens on, and its lock free.
TEST_F(SingleInstanceTest, ASocketLeftByACrashedCopyIsReplacedAndTheNewCopyAnswers)
{
    const Place place = placeOf(QStringLiteral("/tmp/crashed"));
    // The listener isn't kept, so it is gone after this statement while its socket file stays. The
    // two checks that follow confirm that state before the claim is tried.
    ASSERT_TRUE(UnixSocket::listenAt(place.socket, 1));
    ASSERT_TRUE(QFileInfo::exists(place.socket));
    ASSERT_FALSE(UnixSocket::connectTo(place.socket)) << "nobody listens there any more";

    const auto instance = first(place);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->listen());
    QSignalSpy activated(instance.get(), &SingleInstance::activated);
    EXPECT_TRUE(laterLaunchReaches(place));
    EXPECT_EQ(activated.count(), 1);
}

// One way of speaking to the socket and what should come of it. The name is the test's suffix.
struct Caller {
    const char* name;
    QByteArray says;
    // Whether it closes its side once it has said it.
    bool hangsUp;
    // What it hears before the copy closes the connection, and whether the copy shows itself.
    QByteArray hears;
    bool shows;
};

// Adds the parameter to the existing fixture, so these tests share its runtime folder and helpers.
class SingleInstanceCallerTest : public SingleInstanceTest, public ::testing::WithParamInterface<Caller> {};

// Only the one line asks; whatever a caller says or keeps back, the copy closes its connection in
// time and answers a later launch meanwhile.
TEST_P(SingleInstanceCallerTest, OnlyTheRequestIsAnsweredAndNoCallerHoldsUpAnother)
{
    const Caller& caller = GetParam();
    const Place place = placeOf(std::nullopt);
    const auto running = first(place);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->listen());
    QSignalSpy activated(running.get(), &SingleInstance::activated);

    // Connected before the later launch, so this caller is already there, perhaps silent, when the
    // other one asks. The kernel queues the connection until the copy's event loop gets to it.
    const OwnedFd connection = UnixSocket::connectTo(place.socket);
    ASSERT_TRUE(connection);
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program. For the caller that says nothing, both sides of the comparison
    // are 0.
    ASSERT_EQ(::send(connection.get(), caller.says.constData(), size_t(caller.says.size()), MSG_NOSIGNAL), caller.says.size());
    // Closes the sending side alone, so an answer can still be read.
    if (caller.hangsUp)
        ::shutdown(connection.get(), SHUT_WR);
    EXPECT_TRUE(laterLaunchReaches(place));

    QByteArray heard;
    // Polled until the connection is closed. Bytes received are kept and polling goes on; 0 is the
    // orderly end, EAGAIN and EINTR mean try again, and another error, such as a reset, counts as
    // closed. It mustn't block, because the copy answers from this same thread.
    const auto closed = [&] {
        char buffer[16];
        const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0)
            heard.append(buffer, got);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    };
    // qWaitFor runs the event loop between polls, which the copy needs in order to read, answer
    // and close.
    ASSERT_TRUE(QTest::qWaitFor(closed, 30000)) << "the copy closes every connection";
    EXPECT_EQ(heard, caller.hears);
    // The later launch accounts for one activation, and a caller with the right line for one more:
    // 2 for "show\n", 1 for "hide\n".
    EXPECT_EQ(activated.count(), caller.shows ? 2 : 1);
}

// The request is "show" with its newline, five bytes. "showshow" is longer and has no newline,
// "sho" ends before the line does, and a second "show\n" on the same connection earns neither
// another "ok\n" nor another activation.
INSTANTIATE_TEST_SUITE_P(
    Callers, SingleInstanceCallerTest,
    ::testing::Values(Caller{"Show", "show\n", false, "ok\n", true},
                      Caller{"ShowAndHangUp", "show\n", true, "ok\n", true},
                      Caller{"TwoLines", "show\nshow\n", false, "ok\n", true},
                      Caller{"AnotherLine", "hide\n", false, "", false},
                      Caller{"TooLongForALine", "showshow", false, "", false},
                      Caller{"HalfALineThenGone", "sho", true, "", false},
                      Caller{"Nothing", "", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
