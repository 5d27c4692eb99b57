/*
 * Pins down how Incoming turns outside text into names for papers. A parameterised table drives
 * clean, which the name builders are expected to agree with: each falls back when nothing visible
 * is left of its input, a note to a timestamp, a link to its host and page, a picture to no name.
 * The tests compare whole strings, so any change to the cleaning rules shows up here as a changed
 * name. Times are built as local times, except where the conversion from UTC is itself the point.
 */
#include "ScopedEnv.h"
#include "files/Incoming.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// One row of the table: limit is the most characters, counted as grapheme clusters, that clean may
// keep of text. The label is printed only on failure, to tell which row broke.
struct CleanCase {
    const char* label;
    QString text;
    int limit;
    QString expected;
};

// A line of 95 characters, longer than the limit it is cut to. Its first 40 characters end with
// the space after "lazy", so a cut at the last space gives the 39 characters up to "lazy" and
// leaves no blank at the end.
const QString hundred = QStringLiteral("The quick brown fox jumps over the lazy dog and then runs far away into the deep green woods ok");

class CleanTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTest, MakesASafeBaseName)
{
    const CleanCase& c = GetParam();
    EXPECT_EQ(Incoming::clean(c.text, c.limit), c.expected) << c.label;
}

// Two limits apply together, the row's limit in grapheme clusters and a bound of 200 bytes in
// UTF-8. Fifty four-byte characters are exactly 200 bytes and stay whole; the fifty-first is
// dropped although the limit is 60. Likewise 201 letters become 200 under a limit of 250. Leading
// dots go before the counting: ten dots and fifty letters with limit 40 give forty letters, not
// thirty. Input with nothing visible left gives an empty string, which callers must handle.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanTest,
    ::testing::Values(
        CleanCase{"separators", QStringLiteral("a/b:c"), 60, QStringLiteral("a-b-c")},
        CleanCase{"leading dots", QStringLiteral("..hidden"), 60, QStringLiteral("hidden")},
        CleanCase{"dot dot alone", QStringLiteral(".."), 60, QString()},
        CleanCase{"parent path", QStringLiteral("../../etc/passwd"), 60, QStringLiteral("etc-passwd")},
        CleanCase{"blanks collapse", QStringLiteral("  two \t\n words  here "), 60, QStringLiteral("two words here")},
        CleanCase{"unicode blanks", QStringLiteral("a\u00a0\u2003b\u2028c"), 60, QStringLiteral("a b c")},
        CleanCase{"cut at last space", hundred, 40, QStringLiteral("The quick brown fox jumps over the lazy")},
        CleanCase{"long word cut whole", QString(50, u'x'), 40, QString(40, u'x')},
        CleanCase{"exactly the limit", QString(40, u'y'), 40, QString(40, u'y')},
        CleanCase{"trailing space and hyphen", QStringLiteral("word - "), 60, QStringLiteral("word")},
        CleanCase{"trailing dots and hyphens", QStringLiteral("-.name.-"), 60, QStringLiteral("name")},
        CleanCase{"control characters", QStringLiteral("a\u0000b\u0007c\u007f"), 60, QStringLiteral("abc")},
        CleanCase{"bidi overrides", QStringLiteral("invoice\u202egpj.exe"), 60, QStringLiteral("invoicegpj.exe")},
        CleanCase{"zero width and joiners kept out", QStringLiteral("a\u200bb\ufeffc"), 60, QStringLiteral("abc")},
        CleanCase{"replacement characters from invalid UTF-8", QString::fromUtf8("caf\xc3(\xff"), 60,
                  QStringLiteral("caf\ufffd(\ufffd")},
        CleanCase{"unpaired surrogate", QString(QChar(0xd800)) + QStringLiteral("x"), 60, QStringLiteral("x")},
        CleanCase{"graphemes count as one", QStringLiteral("e\u0301e\u0301e\u0301e\u0301"), 3,
                  QStringLiteral("e\u0301e\u0301e\u0301")},
        CleanCase{"only dots and blanks", QStringLiteral(" . .. "), 80, QString()},
        CleanCase{"leading dots beyond the limit", QString(70, u'.') + QStringLiteral("name"), 60, QStringLiteral("name")},
        CleanCase{"leading dots do not count toward the limit", QString(10, u'.') + QString(50, u'x'), 40, QString(40, u'x')},
        CleanCase{"four-byte characters filling exactly the bytes", QStringLiteral("\U0001F600").repeated(50), 60,
                  QStringLiteral("\U0001F600").repeated(50)},
        CleanCase{"four-byte characters one over the bytes", QStringLiteral("\U0001F600").repeated(51), 60,
                  QStringLiteral("\U0001F600").repeated(50)},
        CleanCase{"letters filling exactly the bytes", QString(200, u'x'), 250, QString(200, u'x')},
        CleanCase{"letters one over the bytes", QString(201, u'x'), 250, QString(200, u'x')},
        CleanCase{"empty", QString(), 60, QString()}));

TEST(CleanBytes, StaysWithinTheBytesOfAFileName)
{
    // One grapheme cluster per base letter, each far longer than a byte: the limit in characters
    // alone would make a name the file system refuses.
    QString text;
    // Each cluster is one letter and four combining marks: 5 UTF-16 units, and 1 + 4 * 2 = 9 bytes
    // in UTF-8. Sixty of them meet the limit of 60 exactly but take 540 bytes, so here the bound
    // in bytes decides.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("a\u0301\u0302\u0303\u0304");
    const QString name = Incoming::clean(text, 60);
    EXPECT_LE(name.toUtf8().size(), Incoming::maxNameBytes);
    EXPECT_TRUE(name.startsWith(QStringLiteral("a\u0301\u0302\u0303\u0304")));
    // QString::size counts UTF-16 units, so a whole number of clusters is a multiple of 5. A cut
    // inside a cluster would leave a remainder and a letter without some of its marks.
    EXPECT_EQ(name.size() % 5, 0) << "only whole clusters are kept";
}

// One moment and the name expected for it under the prefix "Note".
struct StampCase {
    const char* label;
    QDateTime at;
    QString expected;
};

class TimestampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimestampTest, FormatsTheLocalTime)
{
    const StampCase& c = GetParam();
    EXPECT_EQ(Incoming::timestampName(QStringLiteral("Note"), c.at), c.expected) << c.label;
}

// The hour has no leading zero while minutes and seconds have two digits, so 9:07:31 reads
// "9.07.31" and midnight "0.00.00". The last row hands over the first row's moment converted to
// UTC and expects the same name, which holds in whatever zone the test runs.
INSTANTIATE_TEST_SUITE_P(
    Table, TimestampTest,
    ::testing::Values(
        StampCase{"morning, no leading zero", QDateTime(QDate(2025, 3, 5), QTime(9, 7, 31)),
                  QStringLiteral("Note 2025-03-05 at 9.07.31")},
        StampCase{"midnight", QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)), QStringLiteral("Note 2024-12-31 at 0.00.00")},
        StampCase{"evening", QDateTime(QDate(2025, 10, 1), QTime(23, 59, 9)), QStringLiteral("Note 2025-10-01 at 23.59.09")},
        StampCase{"given in UTC, shown in local time",
                  QDateTime(QDate(2025, 3, 5), QTime(9, 7, 31)).toUTC(), QStringLiteral("Note 2025-03-05 at 9.07.31")}));

TEST(TimestampZone, UsesTheUsersTimeZone)
{
    // The zone is set before the name is made and held to the end of the test. Berlin is one hour
    // ahead of UTC in early March, so 8:07:31 UTC must read 9.07.31.
    const ScopedEnv zone("TZ", QByteArray("Europe/Berlin"));
    const QDateTime utc(QDate(2025, 3, 5), QTime(8, 7, 31), QTimeZone::utc());
    EXPECT_EQ(Incoming::timestampName(QStringLiteral("Image"), utc), QStringLiteral("Image 2025-03-05 at 9.07.31"));
}

TEST(NoteName, TakesTheFirstVisibleLine)
{
    // A fixed moment, so that the fallback name can be compared as a whole string.
    const QDateTime now(QDate(2025, 3, 5), QTime(9, 7, 31));
    // A line counts as visible only if something is left after cleaning: "...." and ". . ." both
    // clean to nothing, so that text takes the timestamp. The form feed must end a line as a line
    // feed does, or the third row would give "First next". The last row shows that a long first
    // line is shortened at a word.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Shopping list\nmilk\neggs"), QStringLiteral("Shopping list")},
        {QStringLiteral("\n \t \r\n  Second: line  \nthird"), QStringLiteral("Second- line")},
        {QStringLiteral("\u2028\u2029\u0085\vFirst\fnext"), QStringLiteral("First")},
        {QStringLiteral("....\n. . ."), QStringLiteral("Note 2025-03-05 at 9.07.31")},
        {QStringLiteral("   \n\t"), QStringLiteral("Note 2025-03-05 at 9.07.31")},
        {hundred + QStringLiteral("\nmore"), QStringLiteral("The quick brown fox jumps over the lazy")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Incoming::noteName(c.text, now), c.expected) << c.text.toStdString();
}

TEST(LinkName, UsesTheTitleElseHostAndPage)
{
    const struct {
        QString url;
        std::optional<QString> title;
        QString expected;
    } cases[] = {
        {QStringLiteral("https://example.org/plan"), QStringLiteral("Plan: Q3 / Budget"), QStringLiteral("Plan- Q3 - Budget")},
        {QStringLiteral("https://www.example.org/"), std::nullopt, QStringLiteral("example.org")},
        {QStringLiteral("https://www.example.org/docs/guide.html"), std::nullopt, QStringLiteral("example.org guide.html")},
        {QStringLiteral("https://www.example.org/docs/"), std::nullopt, QStringLiteral("example.org docs")},
        {QStringLiteral("https://example.org"), std::nullopt, QStringLiteral("example.org")},
        {QStringLiteral("https://example.org/a%20b"), QStringLiteral("  ..  "), QStringLiteral("example.org a b")},
        {QStringLiteral("mailto:someone"), std::nullopt, QStringLiteral("Link someone")},
        {QStringLiteral("https://www./"), std::nullopt, QStringLiteral("Link")},
        {QStringLiteral("https://example.org/%2E%2E"), std::nullopt, QStringLiteral("example.org")},
        // Only a leading "www." is the web's prefix; elsewhere it is part of the host's own name.
        {QStringLiteral("https://www.example.com/"), std::nullopt, QStringLiteral("example.com")},
        {QStringLiteral("https://shop.www.example.com/"), std::nullopt, QStringLiteral("shop.www.example.com")},
        {QStringLiteral("https://www.www.example.com/"), std::nullopt, QStringLiteral("www.example.com")},
        {QStringLiteral("https://mywww.example.com/"), std::nullopt, QStringLiteral("mywww.example.com")},
        {QStringLiteral("https://shop.www.example.com/docs/guide.html"), std::nullopt,
         QStringLiteral("shop.www.example.com guide.html")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Incoming::linkName(QUrl(c.url), c.title), c.expected) << c.url.toStdString();
}

TEST(ImageName, NamesPicturesByTheirAddress)
{
    // A name is given only when the path ends in a picture's extension, in either case and with
    // the query ignored. An address with nothing before the extension, or with bytes that are not
    // UTF-8, gives none, so the caller has to name the picture otherwise. Encoded slashes must not
    // bring a path into the name: "..%2F..%2Fsecret.png" gives just "secret".
    const struct {
        QString url;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("https://example.org/img/Sunset%20View.png"), QStringLiteral("Sunset View")},
        {QStringLiteral("https://example.org/photo.JPG?size=2"), QStringLiteral("photo")},
        {QStringLiteral("https://example.org/article.html"), std::nullopt},
        {QStringLiteral("https://example.org/gallery/"), std::nullopt},
        {QStringLiteral("https://example.org/.png"), std::nullopt},
        {QStringLiteral("https://example.org/%FF%FE.png"), std::nullopt},
        {QStringLiteral("https://example.org/..%2F..%2Fsecret.png"), QStringLiteral("secret")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Incoming::imageName(QUrl(c.url)), c.expected) << c.url.toStdString();
}

} // namespace
