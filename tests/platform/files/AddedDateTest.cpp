/*
 * Checks the text form of the date added and how it is stored on files as an extended attribute.
 * The first test covers encode() and decode() alone; the others stamp scratch files and read the
 * date back, since the date must follow the file and never pass through a link.
 */
#include "platform/files/AddedDate.h"

#include "../../files/Scratch.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

QDateTime utc(qint64 millis)
{
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
}

TEST(AddedDateTest, ValuesAreDecimalSecondsWithAFraction)
{
    // The nanoseconds are padded to nine digits, so 5000000 becomes .005000000 rather than .5.
    EXPECT_EQ(AddedDate::encode({1734400000, 5000000}), QByteArray("1734400000.005000000"));
    EXPECT_EQ(AddedDate::encode({0, 0}), QByteArray("0.000000000"));

    // Decoding cuts to milliseconds: .123456789 gives 123, and .5 means 500, not 5. A fraction has
    // one to nine digits, and signs, spaces, exponents and seconds that are too large give no
    // date.
    const struct {
        const char* value;
        std::optional<qint64> millis;
    } cases[] = {
        {"1734400000.123456789", 1734400000123},
        {"1734400000.005000000", 1734400000005},
        {"1734400000", 1734400000000},
        {"1734400000.5", 1734400000500},
        {"0.000000000", 0},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"1734400000.", std::nullopt},
        {"1734400000.1234567890", std::nullopt},
        {"-1734400000", std::nullopt},
        {" 1734400000", std::nullopt},
        {"1734400000.5s", std::nullopt},
        {"17344e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"9999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> decoded = AddedDate::decode(c.value);
        EXPECT_EQ(decoded, c.millis ? std::optional(utc(*c.millis)) : std::nullopt) << '"' << c.value << '"';
    }
}

TEST(AddedDateTest, AStampHoldsThroughRenameChmodAndEdit)
{
    Scratch scratch;
    const QString paper = scratch.write(QStringLiteral("paper.pdf"));
    // An unstamped file has no date, but that is kept apart from a file system that cannot hold
    // one.
    EXPECT_EQ(AddedDate::read(paper).date, std::nullopt);
    EXPECT_FALSE(AddedDate::read(paper).unsupported);

    // One millisecond of slack for the lower bound, as the values compared are whole milliseconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    ASSERT_FALSE(AddedDate::stamp(paper));
    const std::optional<QDateTime> stamped = AddedDate::read(paper).date;
    ASSERT_TRUE(stamped);
    EXPECT_GE(*stamped, before);
    EXPECT_LE(*stamped, QDateTime::currentDateTimeUtc());

    const QString renamed = scratch.path(QStringLiteral("renamed.pdf"));
    ASSERT_TRUE(QFile::rename(paper, renamed));
    ASSERT_EQ(::chmod(QFile::encodeName(renamed).constData(), 0600), 0);
    QFile edit(renamed);
    ASSERT_TRUE(edit.open(QIODevice::Append));
    edit.write("more");
    edit.close();
    // Rename, chmod and append all keep the same inode, and the attribute stays with it.
    EXPECT_EQ(AddedDate::read(renamed).date, stamped);
}

TEST(AddedDateTest, LinksAreNeverStampedNorFollowed)
{
    Scratch scratch;
    const QString target = scratch.write(QStringLiteral("target.pdf"));
    const QString link = scratch.path(QStringLiteral("link.pdf"));
    // The relative target resolves in the link's own folder, so a stamp that followed the link
    // would really reach the file.
    ASSERT_EQ(::symlink("target.pdf", QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(AddedDate::stamp(link)) << "Linux takes no user attributes on a link";
    EXPECT_EQ(AddedDate::read(target).date, std::nullopt) << "what the link names stays unmarked";
}

} // namespace
