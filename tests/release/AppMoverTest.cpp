/*
 * Tests the move of the AppImage in three layers. place() is run over a table of locations,
 * install(), relaunch() and the menu entry work on real files in a temporary folder, and
 * offerIfNeeded() runs over fakes that log their calls. The same Place value links them:
 * classification yields it, the offer decides by it whether to ask, and install() takes it to tell
 * a copy from a disk image from a move out of the download folder. Failures travel as UserError
 * from install() and as a text from relaunch().
 */
#include "ScopedEnv.h"

#include "platform/model/UserError.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "release/AppMover.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

using namespace AppMover;

TEST(AppMover, ClassifiesWhereTheAppImageRuns)
{
    const QString home = QStringLiteral("/home/ann");
    const std::optional<QString> downloads = QStringLiteral("/home/ann/Downloads");
    // A query answers with the read-only volume that holds the path, or with nothing when the path
    // can be written to.
    const VolumeQuery writable = [](const QString&) { return std::nullopt; };
    const VolumeQuery readOnly = [](const QString&) { return std::optional<QString>(QStringLiteral("/media/ann/Tavelin 1.4")); };
    const auto file = [](const char* path) { return AppImageLocation::File{QString::fromUtf8(path)}; };

    struct Case {
        const char* what;
        AppImageLocation::Result location;
        std::optional<QString> downloads;
        VolumeQuery volume;
        Place expected;
    };
    // Rows pair a location with the query that could mislead it. The Applications folders come
    // with the read-only query and are still Fine, so they take precedence over the volume.
    // Downloads2 guards against comparing bare prefixes: the text starts like the download folder
    // but is no path below it. The row with `..` expects the cleaned path, so
    // /home/ann/Applications/../Downloads counts as Downloads and not as Applications.
    const std::vector<Case> cases{
        {"not an AppImage", AppImageLocation::None{}, downloads, readOnly, Fine{}},
        {"an AppImage that does not hold up", AppImageLocation::Invalid{}, downloads, writable, Unknown{}},
        {"downloads", file("/home/ann/Downloads/Tavelin.AppImage"), downloads, writable,
            Movable{QStringLiteral("/home/ann/Downloads/Tavelin.AppImage")}},
        {"below downloads", file("/home/ann/Downloads/new/Tavelin.AppImage"), downloads, writable,
            Movable{QStringLiteral("/home/ann/Downloads/new/Tavelin.AppImage")}},
        {"a sibling that only starts alike", file("/home/ann/Downloads2/Tavelin.AppImage"), downloads, writable, Fine{}},
        {"no download folder", file("/home/ann/Downloads/Tavelin.AppImage"), std::nullopt, writable, Fine{}},
        {"read-only volume", file("/media/ann/Tavelin 1.4/Tavelin.AppImage"), downloads, readOnly,
            DiskImage{QStringLiteral("/media/ann/Tavelin 1.4")}},
        {"~/Applications", file("/home/ann/Applications/Tavelin.AppImage"), downloads, readOnly, Fine{}},
        {"below ~/Applications", file("/home/ann/Applications/tools/Tavelin.AppImage"), downloads, readOnly, Fine{}},
        {"/Applications", file("/Applications/Tavelin.AppImage"), downloads, readOnly, Fine{}},
        {"~/Applications reached through ..", file("/home/ann/Applications/../Downloads/Tavelin.AppImage"), downloads, writable,
            Movable{QStringLiteral("/home/ann/Downloads/Tavelin.AppImage")}},
        {"the desktop", file("/home/ann/Desktop/Tavelin.AppImage"), downloads, writable, Fine{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place(c.location, c.downloads, home, c.volume), c.expected) << c.what;
}

// Gives each test a source file and an Applications folder of its own, with hooks that record what
// install() does along the way.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        write(source, "new copy");
        ASSERT_TRUE(QDir().mkpath(applications));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The owner's execute bit matters: one test expects it on the installed copy, and another
        // starts a file written here.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // The marker keeps a missing file apart from an empty one in the comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QStringList entries() const
    {
        // Hidden entries are included because set-aside copies have names that start with a dot,
        // and leftovers would otherwise go unnoticed.
        return QDir(applications).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    InstallOptions recordingOptions()
    {
        return InstallOptions{
            .removeOld = [this](const QString& path) {
                // Read before it is deleted, so a test can tell by the contents which copy was
                // given up. The empty optional returned below reports success.
                removed.append(read(path));
                QFile::remove(path);
                return std::optional<FileError>();
            },
            .copying = [this](const QString&) { during = entries(); },
        };
    }

    QTemporaryDir folder;
    // Initialized from `folder`, and `destination` from `applications`, so the order of these
    // members matters.
    QString source = folder.filePath(QStringLiteral("Tavelin.AppImage"));
    QString applications = folder.filePath(QStringLiteral("Applications"));
    QString destination = applications + QStringLiteral("/Tavelin.AppImage");
    QByteArrayList removed;
    QStringList during;
};

TEST_F(InstallTest, CopiesUnderAPartialNameAndLetsTheOldCopyGoOnlyOnceTheNewOneIsInPlace)
{
    write(destination, "old copy");
    // For a disk image the source stays where it is, as the last check confirms; the path returned
    // is that of the new copy.
    EXPECT_EQ(install(DiskImage{QStringLiteral("/media/x")}, source, applications, recordingOptions()), destination);

    // `during` is the folder's listing taken by the copying hook. The destination name is absent
    // from it, so a half-written file never shows up there under the final name.
    ASSERT_EQ(during.size(), 1) << "only the old copy, set aside, while copying";
    EXPECT_TRUE(during.front().startsWith(QStringLiteral(".Tavelin.AppImage.old-"))) << during.front().toStdString();
    EXPECT_EQ(read(destination), QByteArray("new copy"));
    EXPECT_TRUE(QFileInfo(destination).isExecutable());
    EXPECT_EQ(removed, QByteArrayList{"old copy"});
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Tavelin.AppImage")}) << "no partial or set-aside item is left";
    EXPECT_EQ(read(source), QByteArray("new copy")) << "a copy leaves the source";
}

TEST_F(InstallTest, AFailingCopyPutsTheOldCopyBack)
{
    write(destination, "old copy");
    // Without a source the copy has to fail, by which time an old copy is already at the
    // destination.
    ASSERT_TRUE(QFile::remove(source));
    EXPECT_THROW(install(DiskImage{QStringLiteral("/media/x")}, source, applications, recordingOptions()), UserError);
    EXPECT_EQ(read(destination), QByteArray("old copy"));
    // The old copy was put back and never handed to removeOld.
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Tavelin.AppImage")});
}

TEST_F(InstallTest, MovesFromTheDownloadFolderIntoHomeApplications)
{
    // No Applications folder is passed to install() below, so it has to find one under HOME, which
    // makes it the fixture's `destination`.
    const ScopedEnv home("HOME", folder.path().toUtf8());
    // The 9 is the length of the value without a terminating zero. The temporary folder's file
    // system has to support user attributes, or the test stops here.
    ASSERT_EQ(::lsetxattr(QFile::encodeName(source).constData(), "user.xdg.origin.url", "https://x", 9, 0), 0);
    // SetUp made this folder; removing it shows that install() creates it when needed.
    ASSERT_TRUE(QDir(applications).removeRecursively());
    EXPECT_EQ(install(Movable{source}, source, std::nullopt, recordingOptions()), destination);
    EXPECT_EQ(read(destination), QByteArray("new copy"));
    EXPECT_FALSE(QFile::exists(source)) << "nothing left in the download folder";
    // With a size of 0 the call just asks for the attribute's length, and -1 means that it could
    // not be read.
    EXPECT_EQ(::lgetxattr(QFile::encodeName(destination).constData(), "user.xdg.origin.url", nullptr, 0), -1)
        << "no mark of the download is kept";
    EXPECT_TRUE(removed.isEmpty());
}

TEST_F(InstallTest, TheMenuEntryIsValid)
{
    const QString entry = folder.filePath(QStringLiteral("app.tavelin.Tavelin.desktop"));
    // Spaces, a dollar sign and double quotes need quoting or escaping in a desktop entry's Exec
    // line, so this path tests both.
    write(entry, desktopEntryText(QStringLiteral("/home/ann/Applications/My $Apps/Tavelin \"1\".AppImage")).toUtf8());
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(20000));
    EXPECT_EQ(validate.exitCode(), 0);
    // The output is checked as well as the exit code, so that remarks which do not fail the
    // validation still fail the test.
    EXPECT_EQ(validate.readAllStandardOutput(), QByteArray());
}

TEST_F(InstallTest, RelaunchesOnlyWhenTheNewCopyStarts)
{
    const QString marker = folder.filePath(QStringLiteral("started"));
    // A small script takes the place of the AppImage and leaves a file behind as proof that it
    // ran.
    write(destination, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    QString failure;
    // A path with no file has to give false and fill in the reason, which the offer would show.
    EXPECT_FALSE(relaunch(applications + QStringLiteral("/Missing.AppImage"), std::nullopt, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(relaunch(destination, std::nullopt, &failure));
    // relaunch() can return before the script has reached its touch, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
}

// The offer over fakes that record what it did.
class OfferTest : public ::testing::Test {
protected:
    Offer offer(Place where, Answer answer)
    {
        // The place and the answer are copied into the lambdas, while the flags are read through
        // `this` at the time of the call. The defaults are shared, so what an offer stores can be
        // seen by the test and by the next offer.
        return Offer{
            .scripted = [this] { return scripted; },
            .defaults = defaults,
            .classify = [this, where] { calls.append(QStringLiteral("classify")); return where; },
            .ask = [this, answer] { calls.append(QStringLiteral("ask")); return answer; },
            .tellUnknown = [this] { calls.append(QStringLiteral("tell unknown")); },
            .tellFailure = [this](const QString& reason) { calls.append(QStringLiteral("tell ") + reason); },
            .install = [this](const Place&) {
                // Logged before the throw, so a failed attempt still appears in `calls`.
                calls.append(QStringLiteral("install"));
                if (installFails)
                    throw UserError(QStringLiteral("There isn't enough space."));
                return QStringLiteral("/home/ann/Applications/Tavelin.AppImage");
            },
            .relaunch = [this](const QString& installed, const std::optional<QString>& ejecting, QString* failure) {
                // The volume to eject is part of the logged text, with `none` when there is none,
                // so one string comparison covers both arguments.
                calls.append(QStringLiteral("relaunch ") + installed + QStringLiteral(" ejecting ") + ejecting.value_or(QStringLiteral("none")));
                if (!relaunchStarts)
                    *failure = QStringLiteral("It couldn’t be opened.");
                return relaunchStarts;
            },
        };
    }

    bool scripted = false;
    bool installFails = false;
    bool relaunchStarts = true;
    std::shared_ptr<MemoryDefaultsStore> defaults = std::make_shared<MemoryDefaultsStore>();
    QStringList calls;
    const Place downloads = Movable{QStringLiteral("/home/ann/Downloads/Tavelin.AppImage")};
    // The path the install fake returns, kept here to build the expected relaunch entry.
    const QString installed = QStringLiteral("/home/ann/Applications/Tavelin.AppImage");
};

TEST_F(OfferTest, StaysOutOfTheWayOfTheHarnessAndOfAnEarlierNo)
{
    scripted = true;
    EXPECT_FALSE(offerIfNeeded(offer(downloads, {.move = true})));
    // Not even classify ran: both the scripted flag and the stored refusal are looked at before
    // anything else.
    EXPECT_TRUE(calls.isEmpty());

    scripted = false;
    defaults->setValue(declinedKey, true);
    EXPECT_FALSE(offerIfNeeded(offer(downloads, {.move = true})));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(OfferTest, AsksOnlyWhereAMoveHelps)
{
    EXPECT_FALSE(offerIfNeeded(offer(Fine{}, {.move = true})));
    // A fine place ends the offer silently after classification.
    EXPECT_EQ(calls, QStringList{QStringLiteral("classify")});
    calls.clear();
    EXPECT_FALSE(offerIfNeeded(offer(Unknown{}, {.move = true, .dontAskAgain = true})));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("classify"), QStringLiteral("tell unknown")}));
    // The answer passed in does carry dontAskAgain, but it is never asked for in this case and so
    // must not be stored.
    EXPECT_FALSE(defaults->contains(declinedKey)) << "that alert has no checkbox";
}

TEST_F(OfferTest, RemembersDontAskAgainWhicheverButtonWasPressed)
{
    EXPECT_FALSE(offerIfNeeded(offer(downloads, {.move = false, .dontAskAgain = true})));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("classify"), QStringLiteral("ask")}));
    EXPECT_EQ(defaults->value(declinedKey), QVariant(true));

    // With the key still set from the first half, the second offer would return before it asked.
    defaults->remove(declinedKey);
    calls.clear();
    // True tells the caller that the new copy has started and this one can quit. The disk image's
    // volume is handed on to relaunch for ejecting.
    EXPECT_TRUE(offerIfNeeded(offer(DiskImage{QStringLiteral("/media/ann/T")}, {.move = true, .dontAskAgain = true})));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("classify"), QStringLiteral("ask"), QStringLiteral("install"),
                         QStringLiteral("relaunch ") + installed + QStringLiteral(" ejecting /media/ann/T")}));
    EXPECT_EQ(defaults->value(declinedKey), QVariant(true));
}

TEST_F(OfferTest, GoesOnWithTheLaunchWhenTheMoveOrTheNewCopyFails)
{
    installFails = true;
    EXPECT_FALSE(offerIfNeeded(offer(downloads, {.move = true})));
    // The UserError is caught inside the offer and its sentence shown, and the false result lets
    // the launch continue.
    EXPECT_EQ(calls.last(), QStringLiteral("tell There isn't enough space."));
    EXPECT_FALSE(calls.join(u' ').contains(QStringLiteral("relaunch")));

    installFails = false;
    // Now the install succeeds and just the start of the new copy fails; the reason shown is the
    // text that relaunch filled in.
    relaunchStarts = false;
    calls.clear();
    EXPECT_FALSE(offerIfNeeded(offer(downloads, {.move = true}))) << "no quit unless the new copy started";
    EXPECT_EQ(calls.last(), QStringLiteral("tell It couldn’t be opened."));
}

} // namespace
