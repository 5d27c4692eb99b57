/*
 * Checks what Hdiutil asks of the disk-image tool and how it reads the answers. Most tests put a
 * recording script in the tool's place, call Hdiutil, and then look at the recorded runs, the
 * returned output or the failure thrown. Others feed text straight into the message filter and the
 * property-list reader. A plain detach is expected to start no program at all, and the last test
 * examines the built tool itself.
 */
#include "FakeTool.h"
#include "HdiutilFailureOf.h"
#include "SampleKey.h"
#include "locker/Hdiutil.h"

#include "AwaitTask.h"
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <system_error>

using namespace std::chrono_literals;

namespace {

// These paths are only passed along and compared as text in the tests with a recording tool, so
// nothing has to exist there.
const QString bundle = QStringLiteral("/data/Tavelin/Locker.sparsebundle");
const QString mountPoint = QStringLiteral("/data/Tavelin/Locker");

TEST(Hdiutil, CommandLinesAndPasswordsReachTheToolExactly)
{
    FakeTool fake({});
    // The second field is the deadline for a run; nullopt leaves it without one.
    const DiskImageTool tool{fake.path(), std::nullopt};
    awaitTask(Hdiutil::create(tool, bundle, sampleKey));
    awaitTask(Hdiutil::attach(tool, bundle, mountPoint, sampleKey));
    // The last argument asks for a forced detach, which goes through the tool. With false no run
    // would be recorded, and the count of five below would not hold.
    awaitTask(Hdiutil::detach(tool, mountPoint, true));
    Hdiutil::detachNow(tool, mountPoint);
    Hdiutil::attachedDevices(tool, bundle);

    const QList<FakeTool::Call> calls = fake.calls();
    ASSERT_EQ(calls.size(), 5);
    const QStringList create{"create", "-quiet", "-type", "SPARSEBUNDLE", "-fs", "APFS", "-size", "50g",
                             "-encryption", "AES-256", "-stdinpass", "-volname", "Locker", bundle};
    const QStringList attach{"attach", "-stdinpass", "-nobrowse", "-noautoopen", "-noverify", "-owners", "on",
                             "-mountpoint", mountPoint, bundle};
    EXPECT_EQ(calls[0].arguments, create);
    EXPECT_EQ(calls[1].arguments, attach);
    EXPECT_EQ(calls[2].arguments, (QStringList{"detach", "-quiet", mountPoint, "-force"}));
    EXPECT_EQ(calls[3].arguments, (QStringList{"detach", "-quiet", mountPoint}));
    EXPECT_EQ(calls[4].arguments, (QStringList{"info", "-plist"}));
    // The password alone, without a line feed; runs without one see an empty, closed input.
    EXPECT_EQ(calls[0].input, sampleKey.toUtf8());
    EXPECT_EQ(calls[1].input, sampleKey.toUtf8());
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(calls[i].input.isEmpty()) << i;
}

TEST(Hdiutil, ASuccessfulRunGivesItsOutputWhateverItsErrorOutput)
{
    // Exit status 0 decides alone: the text on the error output neither fails the run nor mixes
    // into the result, in the blocking form and the task form alike.
    FakeTool fake({0, "the output\n", "hdiutil: some noise\n", false});
    const DiskImageTool tool{fake.path(), std::nullopt};
    EXPECT_EQ(Hdiutil::runSync(tool, {"info", "-plist"}), QStringLiteral("the output\n"));
    EXPECT_EQ(awaitTask(Hdiutil::run(tool, {"info", "-plist"})), QStringLiteral("the output\n"));
}

TEST(Hdiutil, FailureMessageFiltersTheErrorOutput)
{
    // The cases show the filter's steps. Lines with "WARNING" or "deprecated" in exactly that case
    // are dropped, "hdiutil: " is cut out even inside a line, and the remaining non-empty lines
    // are joined with a space. If nothing is left, the first argument and the status make the
    // message: {"detach", "-quiet"} with 16 gives "hdiutil detach failed (16)." An empty argument
    // list leaves the verb blank, hence the two spaces in that case.
    const struct {
        const char* errorOutput;
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {"hdiutil: attach failed - Resource busy\n", {"attach"}, 1, "attach failed - Resource busy"},
        {"hdiutil: first line\nhdiutil: second line\n", {"detach"}, 1, "first line second line"},
        {"WARNING: something\nuse of x is deprecated\n", {"attach"}, 1, "hdiutil attach failed (1)."},
        {"WARNING: something\n", {"detach", "-quiet"}, 16, "hdiutil detach failed (16)."},
        {"", {}, 3, "hdiutil  failed (3)."},
        {"\n\nplain words\n\n", {"create"}, 1, "plain words"},
        {"Warning: kept\nDEPRECATED kept\n", {"create"}, 1, "Warning: kept DEPRECATED kept"},
        {"a hdiutil: b\n", {"create"}, 1, "a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hdiutil::failureMessage(c.errorOutput, c.arguments, c.status), QString::fromUtf8(c.message)) << c.errorOutput;
}

TEST(Hdiutil, ANonZeroExitThrowsTheFilteredMessage)
{
    FakeTool fake({16, "", "hdiutil: detach failed - Resource busy\n", false});
    const DiskImageTool tool{fake.path(), std::nullopt};
    const auto failure = failureOf([&] { awaitTask(Hdiutil::detach(tool, mountPoint, true)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, QStringLiteral("detach failed - Resource busy"));
    EXPECT_NE(failure->kind, UserError::Kind::wrongKey);
}

// The tool tells a refused password by its exit status alone; the words of its error output
// play no part, and only an attach (the one verb that opens an image) can refuse a key.
TEST(Hdiutil, OnlyAnAttachEndedWithTheWrongPasswordStatusIsTheWrongKey)
{
    // The second case has the status without any words and counts as a wrong key; the third has
    // the words with status 1 and doesn't.
    const struct {
        int status;
        const char* error;
        bool wrongKey;
    } cases[] = {
        {Hdiutil::wrongPasswordStatus, "hdiutil: attach failed - Authentication error\n", true},
        {Hdiutil::wrongPasswordStatus, "", true},
        {1, "hdiutil: attach failed - Authentication error\n", false},
        {1, "AUTHENTICATION\n", false},
        {2, "hdiutil: attach failed - the password holds a line feed\n", false},
    };
    for (const auto& c : cases) {
        // One script serves the attach, the detach and the create of a case, so all three end with
        // the same status and only the verb can make the difference.
        FakeTool fake({c.status, "", c.error, false});
        const DiskImageTool tool{fake.path(), std::nullopt};
        const auto attach = failureOf([&] { awaitTask(Hdiutil::attach(tool, bundle, mountPoint, sampleKey)); });
        ASSERT_TRUE(attach) << c.status << c.error;
        EXPECT_EQ(attach->kind == UserError::Kind::wrongKey, c.wrongKey) << c.status << c.error;
        // A wrong key gets a fixed message in place of the tool's words. Any other failure keeps
        // the filtered text; {"attach"} is enough to rebuild it, since the fallback names just the
        // first argument.
        if (c.wrongKey)
            EXPECT_EQ(attach->message, QStringLiteral("That key didn't open the locker. Check your recovery key."));
        else
            EXPECT_EQ(attach->message, Hdiutil::failureMessage(c.error, {"attach"}, c.status));
        const auto detach = failureOf([&] { awaitTask(Hdiutil::detach(tool, mountPoint, true)); });
        const auto create = failureOf([&] { awaitTask(Hdiutil::create(tool, bundle, sampleKey)); });
        ASSERT_TRUE(detach && create);
        EXPECT_NE(detach->kind, UserError::Kind::wrongKey);
        EXPECT_NE(create->kind, UserError::Kind::wrongKey);
    }
}

TEST(Hdiutil, DetachNowTriesAForcedDetachAfterAFailedOneAndNeverThrows)
{
    FakeTool fake({1, "", "hdiutil: detach failed - not mounted\n", false});
    const DiskImageTool tool{fake.path(), std::nullopt};
    // An exception here would fail the test, so reaching the next line is itself the check that
    // nothing is thrown.
    Hdiutil::detachNow(tool, mountPoint);
    const QList<FakeTool::Call> calls = fake.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].arguments, (QStringList{"detach", "-quiet", mountPoint}));
    EXPECT_EQ(calls[1].arguments, (QStringList{"detach", "-quiet", mountPoint, "-force"}));

    // When the first detach succeeds there must be no forced one, so a single run is recorded.
    FakeTool fine({});
    const DiskImageTool fineTool{fine.path(), std::nullopt};
    Hdiutil::detachNow(fineTool, mountPoint);
    EXPECT_EQ(fine.calls().size(), 1);
}

// A plain detach, the one every closing runs, is done here instead of in the tool: neither the
// tool nor the unmounting program is run for a path where no locker volume is mounted.
TEST(Hdiutil, APlainDetachNeverStartsTheToolAndRefusesAPathWithoutALockerVolume)
{
    FakeTool fake({});
    FakeTool unmounter({});
    DiskImageTool tool{fake.path(), std::nullopt};
    // The unmounting program gets a recorder of its own, so that a run of either program would
    // show up below.
    tool.fusermount = unmounter.path();
    QTemporaryDir folder;
    // The second path is a folder that exists but has nothing mounted on it, so existence alone
    // must not pass for a locker volume.
    for (const QString& path : {mountPoint, folder.path()}) {
        const auto failure = failureOf([&] { awaitTask(Hdiutil::detach(tool, path, false)); });
        ASSERT_TRUE(failure) << path.toStdString();
        EXPECT_EQ(failure->message, QStringLiteral("detach failed - no locker volume is mounted at ") + path);
        EXPECT_EQ(failure->kind, UserError::Kind::failed);
    }
    EXPECT_TRUE(fake.calls().isEmpty());
    EXPECT_TRUE(unmounter.calls().isEmpty());
}

TEST(Hdiutil, ARunPastItsDeadlineIsKilledAndFails)
{
    // The script would sleep for 600 seconds while the deadline is 300 ms. Ending within 10
    // seconds therefore shows that the run was cut short, with plenty of room for a slow machine.
    FakeTool fake({0, "", "", true});
    const DiskImageTool tool{fake.path(), 300ms};
    const auto start = std::chrono::steady_clock::now();
    const auto failure = failureOf([&] { awaitTask(Hdiutil::detach(tool, mountPoint, true)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, QStringLiteral("hdiutil detach didn't finish in time."));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // The same deadline passes here too, but this call answers with an empty list instead of
    // throwing.
    EXPECT_TRUE(Hdiutil::attachedDevices(tool, bundle).isEmpty());
}

TEST(Hdiutil, AToolThatCannotStartThrowsItsLaunchError)
{
    QTemporaryDir empty;
    const DiskImageTool tool{empty.filePath(QStringLiteral("missing-tool")), std::nullopt};
    // A tool that never started has no exit status or error output, so the error is a
    // std::system_error and not an Hdiutil::Failure. The two calls at the end of this test swallow
    // it instead: one returns quietly, the other gives an empty list.
    EXPECT_THROW(Hdiutil::runSync(tool, {"info", "-plist"}), std::system_error);
    EXPECT_THROW(awaitTask(Hdiutil::attach(tool, bundle, mountPoint, sampleKey)), std::system_error);
    Hdiutil::detachNow(tool, mountPoint);
    EXPECT_TRUE(Hdiutil::attachedDevices(tool, bundle).isEmpty());
}

// Wraps image entries into a complete property list. The three builders nest: entity() makes one
// device, image() puts devices under a path, and this puts images under the top-level key.
QByteArray infoWith(const QByteArray& images)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>images</key><array>" + images
        + "</array></dict></plist>";
}

// The path goes into the XML unescaped, so it must not contain characters such as & or <.
QByteArray image(const QString& path, const QByteArray& entities)
{
    return "<dict><key>image-path</key><string>" + path.toUtf8() + "</string><key>system-entities</key><array>" + entities
        + "</array></dict>";
}

QByteArray entity(const QByteArray& device)
{
    return "<dict><key>dev-entry</key><string>" + device + "</string></dict>";
}

TEST(Hdiutil, AttachedDevicesOfTheBundle)
{
    QTemporaryDir folder;
    // The bundle has to exist as a real folder, so that the direct path and the one through the
    // link lead to the same place on disk.
    QDir(folder.path()).mkpath(QStringLiteral("real/Locker.sparsebundle"));
    QFile::link(folder.filePath(QStringLiteral("real")), folder.filePath(QStringLiteral("link")));
    const QString ours = folder.filePath(QStringLiteral("real/Locker.sparsebundle"));
    const QString throughLink = folder.filePath(QStringLiteral("link/Locker.sparsebundle"));
    const QString other = folder.filePath(QStringLiteral("other.sparsebundle"));

    // Each matching image gives at most one device, the shortest: "/dev/disk4" has 10 characters
    // and wins over "/dev/disk4s1" with 12. Between equal lengths the first stays. Entries of the
    // wrong type are passed over, and input that can't be read as expected gives an empty list,
    // not an error.
    const struct {
        const char* name;
        QByteArray info;
        QStringList devices;
    } cases[] = {
        {"reached through a link", infoWith(image(throughLink, entity("/dev/disk4"))), {"/dev/disk4"}},
        {"shortest entry of an image",
         infoWith(image(ours, entity("/dev/disk4s1") + entity("/dev/disk4") + entity("/dev/disk4s2"))), {"/dev/disk4"}},
        {"first of equals", infoWith(image(ours, entity("/dev/a") + entity("/dev/b"))), {"/dev/a"}},
        {"other images skipped", infoWith(image(other, entity("/dev/x")) + image(ours, entity("/dev/y"))), {"/dev/y"}},
        {"images in order", infoWith(image(ours, entity("/m/one")) + image(ours, entity("/m/two"))), {"/m/one", "/m/two"}},
        {"no dev-entry text",
         infoWith(image(ours, "<dict><key>dev-entry</key><integer>4</integer></dict>") + image(ours, entity("/dev/z"))),
         {"/dev/z"}},
        {"image without a path", infoWith("<dict><key>system-entities</key><array>" + entity("/dev/q") + "</array></dict>"), {}},
        {"entities mistyped",
         infoWith("<dict><key>image-path</key><string>" + ours.toUtf8() + "</string><key>system-entities</key><string>x</string></dict>"),
         {}},
        {"not a property list", "hdiutil: info failed", {}},
        {"top level not a dictionary", "<plist version=\"1.0\"><array/></plist>", {}},
        {"images missing", "<plist version=\"1.0\"><dict/></plist>", {}},
        {"images mistyped", "<plist version=\"1.0\"><dict><key>images</key><string>x</string></dict></plist>", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hdiutil::devicesIn(c.info, ours), c.devices) << c.name;
}

TEST(Hdiutil, AttachedDevicesAsksTheToolForItsInfo)
{
    QTemporaryDir folder;
    const QString ours = folder.filePath(QStringLiteral("Locker.sparsebundle"));
    QDir().mkpath(ours);
    // The script prints the property list as its output, so this covers the whole way from running
    // the tool to the device found.
    FakeTool fake({0, infoWith(image(ours, entity("/mnt/locker"))), {}, false});
    const DiskImageTool tool{fake.path(), std::nullopt};
    EXPECT_EQ(Hdiutil::attachedDevices(tool, ours), QStringList{"/mnt/locker"});
}

// The tool starts at every lock and unlock: linked statically, it maps no library, so that its start
// costs what a bare process's does. The sanitizers cannot link statically; there it still loads no
// Qt. A build that batches its sources could pull Qt in unnoticed, so the built tool is read here.
TEST(Hdiutil, TheToolNeedsNoLibrary)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral(TAVELIN_HDIUTIL_TOOL)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    // A failed readelf could leave the output empty, and the checks below would then pass without
    // having looked at anything.
    ASSERT_EQ(readelf.exitCode(), 0);
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(dynamic.contains(QStringLiteral("libQt6"))) << dynamic.toStdString();
#else
    // readelf prints one (NEEDED) entry for each shared library that the program asks for, so a
    // single one is enough to fail.
    EXPECT_FALSE(dynamic.contains(QStringLiteral("(NEEDED)"))) << dynamic.toStdString();
#endif
}

} // namespace
