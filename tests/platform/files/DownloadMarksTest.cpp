/*
 * Checks that DownloadMarks::clear removes the two attributes recording a download's origin,
 * leaves others in place, and can be repeated.
 */
#include "platform/files/DownloadMarks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/xattr.h>

namespace {

QByteArrayList names(const QString& path)
{
    char buffer[1024];
    const ssize_t size = ::llistxattr(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    // The kernel ends each name with a zero byte; dropping the last one avoids an empty entry
    // after the split. An error or no attributes gives an empty list, and sorting makes the
    // comparison independent of the listing order.
    QByteArrayList list = size > 0 ? QByteArray(buffer, size - 1).split('\0') : QByteArrayList{};
    std::sort(list.begin(), list.end());
    return list;
}

TEST(DownloadMarks, RemovesOnlyWhereTheDownloadCameFrom)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Tavelin.AppImage"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray encoded = QFile::encodeName(path);
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url", "user.tavelin.added"})
        ASSERT_EQ(::lsetxattr(encoded.constData(), name, "x", 1, 0), 0) << name;

    DownloadMarks::clear(path);
    EXPECT_EQ(names(path), QByteArrayList{"user.tavelin.added"});
    DownloadMarks::clear(path); // nothing left to remove is fine
    EXPECT_EQ(names(path), QByteArrayList{"user.tavelin.added"});
}

} // namespace
