/*
 * Gives check() a set of facts about a process and compares its verdict: None without an AppImage,
 * File with the cleaned path when all facts agree, Invalid otherwise. Each invalid case departs
 * from the valid one in a single respect, so a failure names the rule that slipped.
 */
#include "platform/processes/AppImageLocation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(AppImageLocation, BelievesTheVariablesOnlyWhenTheyAgreeWithTheProcess)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("Tavelin.AppImage"));
    const QString plain = folder.filePath(QStringLiteral("notes.txt"));
    const QString link = folder.filePath(QStringLiteral("link.AppImage"));
    for (const QString& path : {image, plain}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The other file keeps its creation mode, which has no execute bit, and so serves as the case
    // that isn't executable.
    ASSERT_TRUE(QFile::setPermissions(image, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(image, link));
    // This folder is never made: the mount and the executable inside it are compared as paths
    // alone.
    const QString mount = QStringLiteral("/tmp/.mount_TavelinX");
    const QString inside = mount + QStringLiteral("/usr/bin/tavelin");
    // The files belong to this user, so passing the next number makes them someone else's without
    // needing a second account.
    const uid_t me = ::getuid();

    using namespace AppImageLocation;
    struct Case {
        const char* what;
        Facts facts;
        Result expected;
    };
    const std::vector<Case> cases{
        {"no AppImage", {QString(), QString(), inside, me}, None{}},
        {"valid", {image, mount, inside, me}, File{image}},
        {"unclean path is cleaned", {folder.path() + QStringLiteral("/./Tavelin.AppImage"), mount, inside, me}, File{image}},
        {"relative", {QStringLiteral("Tavelin.AppImage"), mount, inside, me}, Invalid{}},
        {"missing file", {image + QStringLiteral(".gone"), mount, inside, me}, Invalid{}},
        {"not executable", {plain, mount, inside, me}, Invalid{}},
        {"a link", {link, mount, inside, me}, Invalid{}},
        {"someone else's", {image, mount, inside, me + 1}, Invalid{}},
        {"executable outside APPDIR", {image, mount, QStringLiteral("/usr/bin/tavelin"), me}, Invalid{}},
        {"APPDIR only a prefix", {image, mount, mount + QStringLiteral("2/usr/bin/tavelin"), me}, Invalid{}},
        {"APPDIR relative", {image, QStringLiteral("tmp"), QStringLiteral("tmp/tavelin"), me}, Invalid{}},
        {"APPDIR the root", {image, QStringLiteral("/"), inside, me}, Invalid{}},
    };
    // The prefix case is the subtle one: /tmp/.mount_TavelinX2/usr/bin/tavelin starts with the
    // text of the mount but lies in another folder, so the match must end at a slash.
    for (const Case& c : cases)
        EXPECT_EQ(check(c.facts), c.expected) << c.what;
}

} // namespace
