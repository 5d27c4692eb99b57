/*
 * Runs one table of folder and name pairs through both forms of FilePath::join, QString and
 * QByteArray, and expects the same path from each.
 */
#include "platform/files/FilePath.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePath, JoinsWithOneSeparator)
{
    // A slash goes in only where the folder does not already end in one, so an empty folder gives
    // "/a" and an empty name leaves "/a/".
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/home/me/Tavelin", "a.pdf", "/home/me/Tavelin/a.pdf"},
        {"/home/me/Tavelin/", "a.pdf", "/home/me/Tavelin/a.pdf"},
        {"/", "Tavelin", "/Tavelin"},
        {"relative", "Application Support/Tavelin", "relative/Application Support/Tavelin"},
        {"", "a", "/a"},
        {"/a", "", "/a/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(FilePath::join(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), QString::fromUtf8(c.joined));
        EXPECT_EQ(FilePath::join(QByteArray(c.folder), QByteArray(c.name)), QByteArray(c.joined)) << "bytes as text";
    }
}

} // namespace
