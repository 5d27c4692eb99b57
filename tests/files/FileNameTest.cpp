/*
 * Checks how file names are split into stem and extension, cut to a byte limit and given a number.
 * Limits count UTF-8 bytes, while cuts fall between whole grapheme clusters, so a result may end a
 * few bytes short of its limit. The last test joins the two ideas: the stem gives way so that the
 * extension and the number survive within one name's length.
 */
#include "files/FileName.h"

#include <gtest/gtest.h>

namespace {

const QString grin = QStringLiteral("\U0001F600"); // four bytes of UTF-8

QString times(const QString& text, int n)
{
    return text.repeated(n);
}

TEST(FileNameParts, StemAndExtensionAgree)
{
    // Only the last dot splits a name, and only with something on both sides of it. A leading dot
    // alone (.env) or a final dot (notes.) therefore leaves the whole name as the stem, while
    // .tar.gz still splits at its second dot.
    const struct {
        const char* name;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"report.pdf", "report", "pdf"},
        {"archive.tar.gz", "archive.tar", "gz"},
        {"README", "README", ""},
        {"notes.", "notes.", ""},
        {".env", ".env", ""},
        {".tar.gz", ".tar", "gz"},
        {"a.b", "a", "b"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(FileName::stem(name), QString::fromUtf8(c.stem)) << c.name;
        EXPECT_EQ(FileName::extension(name), QString::fromUtf8(c.extension)) << c.name;
    }
}

TEST(FileNameBytes, CutsWholeGraphemesToTheLimit)
{
    // Three characters of four bytes and two joiners of three: 4 + 3 + 4 + 3 + 4 = 18. At a limit
    // of 17 the whole cluster goes and nothing is left, rather than a family with a member
    // missing.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 18 bytes, one cluster
    const struct {
        const char* label;
        QString text;
        int maxBytes;
        QString expected;
    } cases[] = {
        {"fits", QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {"one byte over", QStringLiteral("abcd"), 3, QStringLiteral("abc")},
        {"two-byte letters", times(QStringLiteral("é"), 3), 5, times(QStringLiteral("é"), 2)},
        {"accents stay on their letter", times(QStringLiteral("e\u0301"), 2), 5, QStringLiteral("e\u0301")},
        {"four-byte characters fill the limit", times(grin, 50), 200, times(grin, 50)},
        {"four-byte characters over the limit", times(grin, 51), 200, times(grin, 50)},
        {"a cluster of joined characters goes whole", family + u'x', 18, family},
        {"or not at all", family + u'x', 17, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileName::cutToBytes(c.text, c.maxBytes), c.expected) << c.label;
}

TEST(FileNameBytes, FittedAndNumberedNamesStayWithinAName)
{
    // With .pdf this fills the 255 bytes exactly. Numbering it 2 needs six bytes for " 2.pdf",
    // leaving 249 for the stem; numbering it 10 needs seven, leaving 248. With four-byte
    // characters the stem can fall short: "aaa" and 61 of them make 247 bytes, and a 62nd would
    // make 251, over the 249 allowed.
    const QString a251 = QString(251, u'a');
    const struct {
        const char* label;
        QString name;
        qint64 number; // 0: fitted alone
        QString expected;
    } cases[] = {
        {"short", QStringLiteral("report.pdf"), 0, QStringLiteral("report.pdf")},
        {"exactly 255 bytes", a251 + QStringLiteral(".pdf"), 0, a251 + QStringLiteral(".pdf")},
        {"256 bytes lose a letter of the stem", QString(252, u'a') + QStringLiteral(".pdf"), 0, a251 + QStringLiteral(".pdf")},
        {"four-byte stem cut whole", times(grin, 63) + QStringLiteral(".pdf"), 0, times(grin, 62) + QStringLiteral(".pdf")},
        {"no extension", QString(256, u'a'), 0, QString(255, u'a')},
        {"an extension that leaves no room cuts the name",
         QStringLiteral("a.") + QString(260, u'x'), 0, QStringLiteral("a.") + QString(253, u'x')},
        {"numbered", QStringLiteral("report.pdf"), 2, QStringLiteral("report 2.pdf")},
        {"numbered before the last extension", QStringLiteral("archive.tar.gz"), 3, QStringLiteral("archive.tar 3.gz")},
        {"a final dot is no extension", QStringLiteral("notes."), 2, QStringLiteral("notes. 2")},
        {"a 255-byte name makes room for the number", a251 + QStringLiteral(".pdf"), 2,
         QString(249, u'a') + QStringLiteral(" 2.pdf")},
        {"and for a longer one", a251 + QStringLiteral(".pdf"), 10, QString(248, u'a') + QStringLiteral(" 10.pdf")},
        {"without an extension", QString(255, u'a'), 2, QString(253, u'a') + QStringLiteral(" 2")},
        {"a number that just fits cuts nothing", times(grin, 61) + QStringLiteral("aaaaa.pdf"), 2,
         times(grin, 61) + QStringLiteral("aaaaa 2.pdf")},
        {"four-byte stem cut whole for the number", QStringLiteral("aaa") + times(grin, 62) + QStringLiteral(".pdf"), 2,
         QStringLiteral("aaa") + times(grin, 61) + QStringLiteral(" 2.pdf")},
    };
    for (const auto& c : cases) {
        const QString made = c.number == 0 ? FileName::fitted(c.name) : FileName::numbered(c.name, c.number);
        EXPECT_EQ(made, c.expected) << c.label;
        // Repeated in bytes because the expected strings are compared by content, where a wrongly
        // worked-out row could itself be too long.
        EXPECT_LE(made.toUtf8().size(), FileName::maxBytes) << c.label;
    }
}

} // namespace
