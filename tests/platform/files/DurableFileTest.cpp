/*
 * Checks that DurableFile::replace writes a temporary file, flushes it, renames it over the target
 * and then flushes the folder. The step callback exposes that order, which decides what survives a
 * crash. The second test covers a rename that fails and a temporary name that is already taken.
 */
#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <system_error>

#include <sys/stat.h>

namespace {

TEST(DurableFile, FlushesTheNewFileBeforeRenamingItOverTheOld)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file"));
    const QString temporary = folder.filePath(QStringLiteral(".file-new"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    std::vector<DurableFile::Step> steps;
    DurableFile::replace(path, temporary, "new contents", 0600, [&](DurableFile::Step step) {
        if (step == DurableFile::Step::synced) {
            EXPECT_TRUE(QFile::exists(temporary)) << "flushed under the temporary name";
        }
        steps.push_back(step);
    });
    const std::vector<DurableFile::Step> expected{DurableFile::Step::written, DurableFile::Step::synced,
                                                  DurableFile::Step::renamed, DurableFile::Step::folderSynced};
    // The folder is flushed last because the rename is a change to the folder, not to the file's
    // contents.
    EXPECT_EQ(steps, expected);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new contents"));
    EXPECT_FALSE(QFile::exists(temporary));
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(DurableFile, AFailedRenameRemovesTheTemporaryFileAndAnExistingOneIsNeverReused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("busy"));
    // A folder that is not empty stands at the target, so writing succeeds and only the rename
    // fails.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    const QString temporary = folder.filePath(QStringLiteral(".busy-new"));
    EXPECT_THROW(DurableFile::replace(path, temporary, "x", 0600), std::system_error);
    EXPECT_FALSE(QFile::exists(temporary));

    // The target "other" is free, so only the file already standing at the temporary name can
    // cause this failure.
    QFile planted(temporary);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    EXPECT_THROW(DurableFile::replace(folder.filePath(QStringLiteral("other")), temporary, "x", 0600), std::system_error);
}

} // namespace
