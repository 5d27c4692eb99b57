/*
 * Checks that starting at login is switched by writing and removing a desktop entry in an
 * autostart folder, and that the reported state is what the folder holds. Each fixture test works
 * in its own temporary folder, so the real login settings are untouched. The entry is read back
 * through the project's own parser, which ties what the item writes to what a reader would run.
 */
#include "release/LoginItem.h"

#include "platform/settings/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LoginItemTest : public ::testing::Test {
protected:
    // Must stay the first member: setup's folder is built from it, and entry from setup, in the
    // order they are declared.
    QTemporaryDir home;
    // Spaces, quotes, a dollar, a percent and a backslash all have special meaning in an Exec
    // line, so this one path tests the quoting of each.
    LoginItem::Setup setup{home.filePath(QStringLiteral("autostart")),
        QByteArrayLiteral(R"(/home/ann/My "Apps" $x 100% \b/Tavelin.AppImage)")};
    QString entry = setup.folder + QStringLiteral("/app.tavelin.Tavelin.desktop");

    // Gives the program and its arguments after unquoting, so a test compares plain paths and not
    // their escaped spelling. A missing file, group or unreadable Exec gives an empty list, which
    // no expected program equals.
    QStringList execOfEntry() const
    {
        QFile file(entry);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const auto keys = DesktopEntry::readGroup(file.readAll(), QStringLiteral("Desktop Entry"));
        return keys ? DesktopEntry::parseExec(keys->value(QStringLiteral("Exec"))).value_or(QStringList{}) : QStringList{};
    }
};

TEST_F(LoginItemTest, SwitchesTheEntryAndShowsWhatTheFolderHolds)
{
    LoginItem item(setup);
    QSignalSpy isOnChanged(&item, &LoginItem::isOnChanged);
    QSignalSpy noteChanged(&item, &LoginItem::noteChanged);
    EXPECT_FALSE(item.isOn());

    item.set(true);
    EXPECT_TRUE(item.isOn());
    EXPECT_EQ(item.note(), std::nullopt);
    // One element means the spaces in the path did not split it into arguments.
    EXPECT_EQ(execOfEntry(), QStringList{QString::fromUtf8(setup.program)});
    item.set(true);
    EXPECT_EQ(isOnChanged.count(), 1) << "the same state notifies no one";

    item.set(false);
    EXPECT_FALSE(item.isOn());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(isOnChanged.count(), 2);
    EXPECT_EQ(noteChanged.count(), 0);
}

TEST_F(LoginItemTest, AFailureLeavesANoteThatTheNextSuccessClears)
{
    QFile blocker(setup.folder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoginItem item(setup);
    item.set(true);
    EXPECT_FALSE(item.isOn()) << "the state the folder shows, not the one asked for";
    ASSERT_TRUE(item.note());
    EXPECT_TRUE(item.note()->startsWith(QStringLiteral("Couldn’t change this: "))) << item.note()->toStdString();
    // The prefix alone would not tell the user anything, so a reason has to follow it.
    EXPECT_GT(item.note()->size(), QStringLiteral("Couldn’t change this: ").size());

    // With the blocking file gone, the same item can create the folder and succeed.
    ASSERT_TRUE(QFile::remove(setup.folder));
    item.set(true);
    EXPECT_TRUE(item.isOn());
    EXPECT_EQ(item.note(), std::nullopt);
}

TEST_F(LoginItemTest, AProgramNameThatIsNotUtf8IsRefusedWithANote)
{
    // The byte fc is ü in Latin-1 but can't occur in UTF-8. The escape ends before the r, which is
    // not a hex digit.
    setup.program = QByteArrayLiteral("/home/ann/Programme f\xfcr mich/Tavelin.AppImage");
    LoginItem item(setup);
    item.set(true);
    EXPECT_FALSE(item.isOn());
    EXPECT_EQ(item.note(), QStringLiteral("Couldn’t change this: Tavelin’s file has a name your system’s startup settings "
                                          "can’t hold. Move it to a folder with a plainer name."));
    EXPECT_FALSE(QFile::exists(entry)) << "no entry that runs nothing";
}

TEST(LoginItemSetup, TheProgramIsTheRunningFileByteForByte)
{
    const QByteArray program = LoginItem::Setup::application(QStringLiteral("/scratch/root")).program;
    // The link in /proc names the running executable; it is resolved and turned back into file
    // name bytes to compare with the program.
    EXPECT_EQ(program, QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()));
}

TEST_F(LoginItemTest, ReadsChangesMadeElsewhereWhenRefreshed)
{
    // Both items are made while the folder is empty, so the first one's state is out of date once
    // the other writes the entry.
    LoginItem item(setup);
    LoginItem other(setup);
    other.set(true);
    EXPECT_FALSE(item.isOn());
    item.refresh();
    EXPECT_TRUE(item.isOn());
    EXPECT_TRUE(LoginItem::currentlyOn(setup));
}

TEST_F(LoginItemTest, TheToursChoiceIsAppliedOnlyWhenItDiffers)
{
    // This has to come first, while no folder exists yet, to show that an unchanged choice doesn't
    // even create it.
    LoginItem::applyChoice(false, setup);
    EXPECT_FALSE(QDir(setup.folder).exists()) << "nothing written when the choice is the current state";
    LoginItem::applyChoice(true, setup);
    EXPECT_TRUE(LoginItem::currentlyOn(setup));
    LoginItem::applyChoice(false, setup);
    EXPECT_FALSE(LoginItem::currentlyOn(setup));
}

TEST(LoginItemSetup, UnderADevelopmentRootTheEntryStaysInsideIt)
{
    EXPECT_EQ(LoginItem::Setup::application(QStringLiteral("/scratch/root")).folder, QStringLiteral("/scratch/root/Autostart"));
}

} // namespace
