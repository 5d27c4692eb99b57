#include "FakeTool.h"
#include "HdiutilFailureOf.h"
#include "LockerImage.h"
#include "SampleKey.h"
#include "locker/Hdiutil.h"
#include "platform/processes/ChildProcess.h"
#include "platform/volumes/MountTable.h"

#include "AwaitTask.h"
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

bool mounted(const QString& mountPoint)
{
    return MountTable::find(MountTable::read(), QFile::encodeName(mountPoint).toStdString()) != nullptr;
}

std::optional<Hdiutil::Failure> attachFailure(const LockerImage& image, const QString& password)
{
    try {
        awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), password));
    } catch (const Hdiutil::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

QByteArray procFile(const QString& pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid, QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The identifiers of running processes whose command name is one of these.
QStringList processesNamed(const QStringList& names)
{
    QStringList found;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString pid = it.next().section(u'/', -1);
        if (pid.toInt() > 0 && names.contains(QString::fromUtf8(procFile(pid, "comm").trimmed())))
            found.append(pid);
    }
    return found;
}

TEST(HdiutilFuse, CreateAttachWriteDetachAndAttachAgain)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    ASSERT_TRUE(mounted(image.mountPoint()));
    ASSERT_TRUE(image.write(QStringLiteral("paper.txt"), "kept inside"));
    EXPECT_EQ(Hdiutil::attachedDevices(image.tool(), image.bundle()), QStringList{image.mountPoint()});

    awaitTask(Hdiutil::detach(image.tool(), image.mountPoint(), false));
    EXPECT_FALSE(mounted(image.mountPoint()));
    EXPECT_FALSE(QFile::exists(image.mountPoint() + QStringLiteral("/paper.txt")));
    EXPECT_TRUE(Hdiutil::attachedDevices(image.tool(), image.bundle()).isEmpty());

    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    EXPECT_EQ(image.read(QStringLiteral("paper.txt")), QByteArray("kept inside"));
}

TEST(HdiutilFuse, TheListOfImagesCarriesPathsWithWhatXmlEscapesAsTheyAre)
{
    LockerImage image(QStringLiteral("a & <b> \"c\" 'd' \u00e9"));
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    EXPECT_EQ(Hdiutil::attachedDevices(image.tool(), image.bundle()), QStringList{image.mountPoint()});
}

TEST(HdiutilFuse, AWrongKeyIsRefusedAsTheWrongKey)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    const auto failure = attachFailure(image, QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, UserError::Kind::wrongKey);
    EXPECT_FALSE(mounted(image.mountPoint()));
    EXPECT_FALSE(attachFailure(image, sampleKey));
}

// Only a password the image refuses ends the tool with the wrong-password status, and only that
// status makes the application take the key for wrong; other failures stay what they are.
TEST(HdiutilFuse, OnlyARefusedPasswordExitsWithTheWrongPasswordStatus)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    const std::string mountPoint = QFile::encodeName(image.mountPoint()).toStdString();
    const std::string bundle = QFile::encodeName(image.bundle()).toStdString();
    const struct {
        const char* name;
        std::string mountPoint;
        std::string bundle;
        std::string password;
        int status;
    } cases[] = {
        {"a wrong password", mountPoint, bundle, "ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567", Hdiutil::wrongPasswordStatus},
        {"no image there", mountPoint, bundle + "-missing", sampleKey.toStdString(), 1},
        {"no mount point", mountPoint + "-missing", bundle, sampleKey.toStdString(), 1},
        {"a folder that is no image", mountPoint, QFile::encodeName(image.folder()).toStdString(), sampleKey.toStdString(), 1},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> attach{TAVELIN_HDIUTIL_TOOL, "attach", "-stdinpass", "-mountpoint", c.mountPoint, c.bundle};
        EXPECT_EQ(ChildProcess::run(attach, c.password, 60s).status, c.status) << c.name;
        try {
            awaitTask(Hdiutil::attach(image.tool(), QFile::decodeName(c.bundle.c_str()), QFile::decodeName(c.mountPoint.c_str()),
                                      QString::fromStdString(c.password)));
            ADD_FAILURE() << c.name << ": attached";
        } catch (const Hdiutil::Failure& failure) {
            EXPECT_EQ(failure.kind == UserError::Kind::wrongKey, c.status == Hdiutil::wrongPasswordStatus) << c.name;
        }
        EXPECT_FALSE(mounted(image.mountPoint())) << c.name;
    }
}

TEST(HdiutilFuse, TheHelpSaysWhichOptionsAreHonouredAndWhichIgnored)
{
    const ChildProcess::Result help = ChildProcess::run({TAVELIN_HDIUTIL_TOOL, "--help"}, std::nullopt, 10s);
    EXPECT_EQ(help.status, 0);
    for (const char* line : {"accepted and ignored: -quiet, -type, -fs, -size, -volname",
                             "accepted and ignored: -nobrowse, -noautoopen, -noverify", "3 the password does not open the image"})
        EXPECT_THAT(help.output, ::testing::HasSubstr(line));
}

TEST(HdiutilFuse, CreatingOverAnExistingImageFailsAndLeavesItAlone)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    EXPECT_THROW(awaitTask(Hdiutil::create(image.tool(), image.bundle(), QStringLiteral("other"))), Hdiutil::Failure);
    EXPECT_FALSE(attachFailure(image, sampleKey));
}

TEST(HdiutilFuse, AFailedCreateRemovesWhatTheToolMade)
{
    LockerImage image;
    // gocryptfs takes passwords of at most 2048 bytes: its -init fails after the tool has made the
    // image's folder.
    EXPECT_THROW(awaitTask(Hdiutil::create(image.tool(), image.bundle(), QString(3000, u'A'))), Hdiutil::Failure);
    EXPECT_FALSE(QFileInfo::exists(image.bundle()));
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    EXPECT_TRUE(QFileInfo(image.bundle()).isDir());
}

// gocryptfs reads its password up to the first line feed, so "KEY\nmore" would make or open an
// image with "KEY". The tool refuses such a password before it makes or mounts anything, with a
// status of its own: a wrong password exits 3, input the tool does not take 2.
TEST(HdiutilFuse, APasswordThatIsNotOneLineIsRefusedBeforeAnythingIsMadeOrMounted)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    const std::string tool = TAVELIN_HDIUTIL_TOOL;
    const std::string fresh = QFile::encodeName(image.folder() + QStringLiteral("/Fresh.sparsebundle")).toStdString();
    const std::vector<std::string> create{tool, "create", "-encryption", "AES-256", "-stdinpass", fresh};
    const std::vector<std::string> attach{tool, "attach", "-stdinpass", "-mountpoint",
                                          QFile::encodeName(image.mountPoint()).toStdString(),
                                          QFile::encodeName(image.bundle()).toStdString()};

    const ChildProcess::Result wrong = ChildProcess::run(attach, "ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567", 60s);
    EXPECT_EQ(wrong.status, 3);
    EXPECT_THAT(wrong.errorOutput, ::testing::HasSubstr("Authentication"));

    const struct {
        const char* name;
        std::string password;
    } cases[] = {
        {"more text after a line feed", sampleKey.toStdString() + "\nmore text"},
        {"a line feed at the end", sampleKey.toStdString() + "\n"},
        {"a NUL character", sampleKey.toStdString() + std::string("\0more", 5)},
    };
    for (const auto& c : cases) {
        const ChildProcess::Result made = ChildProcess::run(create, c.password, 60s);
        EXPECT_EQ(made.status, 2) << c.name;
        EXPECT_THAT(made.errorOutput, ::testing::HasSubstr("line feed or a NUL character")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(fresh)))) << c.name;

        const ChildProcess::Result opened = ChildProcess::run(attach, c.password, 60s);
        EXPECT_EQ(opened.status, 2) << c.name;
        EXPECT_THAT(opened.errorOutput, ::testing::HasSubstr("line feed or a NUL character")) << c.name;
        EXPECT_FALSE(mounted(image.mountPoint())) << c.name;
        Hdiutil::detachNow(image.tool(), image.mountPoint());
    }
    EXPECT_FALSE(attachFailure(image, sampleKey)) << "the image opens with the key itself";
}

TEST(HdiutilFuse, ABusyVolumeDetachesOnlyByForceAndItsOpenFilesGoDead)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    ASSERT_TRUE(image.write(QStringLiteral("open.txt"), "secret words"));
    const int fd = ::open(QFile::encodeName(image.mountPoint() + QStringLiteral("/open.txt")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);

    // The application detaches plainly by itself, the tool when asked on its command line: both
    // refuse a volume in use, in the same words, and it stays mounted.
    const QString sentence =
        QStringLiteral("detach failed - Resource busy: %1 is in use").arg(QFileInfo(image.mountPoint()).canonicalFilePath());
    const auto here = failureOf([&] { awaitTask(Hdiutil::detach(image.tool(), image.mountPoint(), false)); });
    ASSERT_TRUE(here);
    EXPECT_EQ(here->message, sentence);
    const ChildProcess::Result tool = ChildProcess::run(
        {TAVELIN_HDIUTIL_TOOL, "detach", "-quiet", QFile::encodeName(image.mountPoint()).toStdString()}, std::nullopt, 60s);
    EXPECT_EQ(tool.status, 1);
    EXPECT_EQ(tool.errorOutput, "hdiutil: " + sentence.toStdString() + "\n");
    EXPECT_TRUE(mounted(image.mountPoint()));

    awaitTask(Hdiutil::detach(image.tool(), image.mountPoint(), true));
    EXPECT_FALSE(mounted(image.mountPoint()));
    char buffer[32];
    EXPECT_LT(::pread(fd, buffer, sizeof buffer, 0), 0) << "an open file stays readable after a forced detach";
    ::close(fd);
    EXPECT_TRUE(processesNamed({QStringLiteral("gocryptfs")}).isEmpty() || !mounted(image.mountPoint()));
}

// A plain detach runs the unmounting program of the tool's settings on the mount itself, with
// "--" before the path, and never the tool; each way the program can fail has its own sentence.
TEST(HdiutilFuse, APlainDetachRunsTheUnmounterOnTheMountAndSaysHowItFailed)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    const QString mountPoint = QFileInfo(image.mountPoint()).canonicalFilePath();
    const struct {
        const char* name;
        FakeTool::Behaviour behaviour;
        QString sentence;
    } cases[] = {
        {"busy", {1, "", "fusermount3: failed to unmount x: Device or resource busy\n", false},
         QStringLiteral("detach failed - Resource busy: %1 is in use").arg(mountPoint)},
        {"another error", {1, "", "fusermount3: not allowed\nsecond line\n", false},
         QStringLiteral("detach failed - fusermount3: not allowed; second line")},
        {"silent failure", {9, "", "", false}, QStringLiteral("detach failed - fusermount3 exited with status 9")},
        {"success that left it mounted", {0, "", "", false}, QStringLiteral("detach failed - %1 is still mounted").arg(mountPoint)},
        {"hung", {0, "", "", true}, QStringLiteral("detach failed - fusermount3 did not finish in time")},
    };
    for (const auto& c : cases) {
        FakeTool toolStandIn({});
        FakeTool unmounter(c.behaviour);
        // A limit only where it is to pass, long enough for a busy machine to start the script, which
        // records its call before it hangs.
        DiskImageTool tool{toolStandIn.path(), c.behaviour.hang ? std::optional(5s) : std::nullopt};
        tool.fusermount = unmounter.path();
        const auto failure = failureOf([&] { awaitTask(Hdiutil::detach(tool, mountPoint, false)); });
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->message, c.sentence) << c.name;
        ASSERT_EQ(unmounter.calls().size(), 1) << c.name;
        EXPECT_EQ(unmounter.calls()[0].arguments, (QStringList{"-u", "--", mountPoint})) << c.name;
        EXPECT_TRUE(toolStandIn.calls().isEmpty()) << c.name;
        EXPECT_TRUE(mounted(mountPoint)) << c.name;
    }
}

// The mount is looked up by its folder resolved first, then by the whole path resolved: a link
// to the folder above and a link to the mount point itself both reach it.
TEST(HdiutilFuse, APlainDetachFindsTheMountThroughLinks)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    const QString folderLink = image.folder() + QStringLiteral("/folder link");
    const QString mountLink = image.folder() + QStringLiteral("/mount link");
    ASSERT_TRUE(QFile::link(image.folder() + QStringLiteral("/Application Support"), folderLink));
    ASSERT_TRUE(QFile::link(image.mountPoint(), mountLink));
    for (const QString& path : {folderLink + QStringLiteral("/Locker"), mountLink}) {
        awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
        ASSERT_TRUE(mounted(image.mountPoint()));
        awaitTask(Hdiutil::detach(image.tool(), path, false));
        EXPECT_FALSE(mounted(image.mountPoint())) << path.toStdString();
    }
}

TEST(HdiutilFuse, AStaleMountOfAKilledDaemonStillCountsAndIsCleanedUp)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    for (const QString& pid : processesNamed({QStringLiteral("gocryptfs")})) {
        if (procFile(pid, "cmdline").contains(QFile::encodeName(image.mountPoint())))
            ::kill(pid.toInt(), SIGKILL);
    }
    // The mount stays in the table after its daemon is gone; wait until the daemon is.
    for (int i = 0; i < 100; ++i) {
        if (::access(QFile::encodeName(image.mountPoint()).constData(), F_OK) != 0 && errno == ENOTCONN)
            break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(mounted(image.mountPoint()));
    EXPECT_EQ(Hdiutil::attachedDevices(image.tool(), image.bundle()), QStringList{image.mountPoint()});

    Hdiutil::detachNow(image.tool(), image.mountPoint());
    EXPECT_FALSE(mounted(image.mountPoint()));
    EXPECT_FALSE(attachFailure(image, sampleKey)) << "the image opens again after the clean-up";
}

TEST(HdiutilFuse, TheLockerOpensWithPlainGocryptfsAndTheRecoveryKeyTyped)
{
    LockerImage image;
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    ASSERT_TRUE(image.write(QStringLiteral("note.txt"), "hello"));
    awaitTask(Hdiutil::detach(image.tool(), image.mountPoint(), false));

    // What a user types at gocryptfs's prompt ends with a line feed.
    const auto result = ChildProcess::run({"/usr/bin/gocryptfs", "-q", "--", QFile::encodeName(image.bundle()).toStdString(),
                                           QFile::encodeName(image.mountPoint()).toStdString()},
                                          (sampleKey + u'\n').toStdString(), 60s);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(image.read(QStringLiteral("note.txt")), QByteArray("hello"));
}

// Reads the command line and environment of every run of the tool and of gocryptfs while an
// image is made and opened, looking for the key.
TEST(HdiutilFuse, TheKeyNeverAppearsInAChildsArgumentsOrEnvironmentNorInAnError)
{
    LockerImage image;
    std::atomic<bool> done = false;
    std::atomic<int> seen = 0;
    std::atomic<bool> leaked = false;
    const QByteArray secret = sampleKey.toUtf8();
    std::thread watcher([&] {
        while (!done) {
            for (const QString& pid : processesNamed({QStringLiteral("tavelin-hdiutil"), QStringLiteral("gocryptfs")})) {
                const QByteArray cmdline = procFile(pid, "cmdline");
                const QByteArray environ = procFile(pid, "environ");
                if (cmdline.isEmpty())
                    continue;
                ++seen;
                if (cmdline.contains(secret) || environ.contains(secret))
                    leaked = true;
            }
        }
    });
    awaitTask(Hdiutil::create(image.tool(), image.bundle(), sampleKey));
    awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint(), sampleKey));
    const auto wrong = attachFailure(image, QStringLiteral("QQQQQ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    std::this_thread::sleep_for(50ms); // the daemon now serves the mount
    done = true;
    watcher.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_FALSE(leaked.load());
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->message.contains(QStringLiteral("QQQQQ")));

    awaitTask(Hdiutil::detach(image.tool(), image.mountPoint(), false));
    try {
        awaitTask(Hdiutil::attach(image.tool(), image.bundle(), image.mountPoint() + QStringLiteral("-missing"), sampleKey));
        FAIL() << "attached to a missing folder";
    } catch (const Hdiutil::Failure& failure) {
        EXPECT_FALSE(failure.message.contains(sampleKey));
    }
}

} // namespace
