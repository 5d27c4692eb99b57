#include "files/FreeNames.h"

#include "files/FileName.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class FreeNamesTest : public ::testing::Test {
protected:
    QString folder() const { return scratch.path(QStringLiteral("Tavelin")); }
    QString in(const QString& name) const { return folder() + u'/' + name; }
    void lay(const QStringList& names) const
    {
        for (const QString& name : names)
            scratch.write(QStringLiteral("Tavelin/") + name);
    }

    Scratch scratch;
};

// The folder is read once the name is found taken: which listed names hold which numbers of it.
TEST_F(FreeNamesTest, ListedNamesHoldTheNumbersNumberedWrites)
{
    const struct {
        QStringList listed;
        const char* name;
        const char* free;
    } cases[] = {
        {{"report.pdf", "report 2.pdf", "report 3.pdf", "report 5.pdf"}, "report.pdf", "report 4.pdf"},
        {{"report.pdf", "report 02.pdf", "report +2.pdf", "report 2.pdf.bak", "report 2.PDF"}, "report.pdf", "report 2.pdf"},
        {{"report.pdf", "report 99999999999.pdf", "report 2.pdf"}, "report.pdf", "report 3.pdf"},
        {{"README", "README 2", "README 3.txt"}, "README", "README 3"},
        {{"archive.tar.gz", "archive.tar 2.gz", "archive 2.tar.gz"}, "archive.tar.gz", "archive.tar 3.gz"},
        {{"notes.", "notes. 2"}, "notes.", "notes. 3"},
        // "x 2. 2" is "x 2." numbered 2 and "x. 2" numbered 2 at once.
        {{"x. 2", "x 2.", "x 2. 2"}, "x. 2", "x 3. 2"},
        {{"x. 2", "x 2.", "x 2. 2"}, "x 2.", "x 2. 3"},
        {{"résumé.pdf", "résumé 2.pdf"}, "résumé.pdf", "résumé 3.pdf"},
    };
    for (const auto& c : cases) {
        QDir(folder()).removeRecursively();
        lay(c.listed);
        EXPECT_EQ(FreeNames(folder()).next(QString::fromUtf8(c.name)), in(QString::fromUtf8(c.free))) << c.name << " beside " << c.listed.join(u", ").toStdString();
    }
}

TEST_F(FreeNamesTest, ABatchNumbersOnPastWhatItTookAndWhatTheFolderHeld)
{
    lay({QStringLiteral("scan.pdf"), QStringLiteral("scan 3.pdf")});
    ::symlink("nowhere", QFile::encodeName(in(QStringLiteral("scan 4.pdf"))).constData());
    FreeNames names(folder());
    QStringList given;
    for (int i = 0; i < 3; ++i) {
        given.append(names.next(QStringLiteral("scan.pdf")));
        names.take(given.last());
    }
    EXPECT_EQ(given, (QStringList{in(QStringLiteral("scan 2.pdf")), in(QStringLiteral("scan 5.pdf")), in(QStringLiteral("scan 6.pdf"))}));
    EXPECT_EQ(names.next(QStringLiteral("other.pdf")), in(QStringLiteral("other.pdf")));
}

TEST_F(FreeNamesTest, ANameTakenAfterTheFolderWasReadIsPassedOver)
{
    lay({QStringLiteral("scan.pdf"), QStringLiteral("scan 2.pdf")});
    FreeNames names(folder());
    EXPECT_EQ(names.next(QStringLiteral("scan.pdf")), in(QStringLiteral("scan 3.pdf")));
    // Another writer takes the name offered, and the one after it, before this batch places anything.
    lay({QStringLiteral("scan 3.pdf"), QStringLiteral("scan 4.pdf")});
    EXPECT_EQ(names.next(QStringLiteral("scan.pdf")), in(QStringLiteral("scan 5.pdf")));
    // A name the caller found taken by its own operation is never offered again.
    names.take(QStringLiteral("scan 5.pdf"));
    EXPECT_EQ(names.next(QStringLiteral("scan.pdf")), in(QStringLiteral("scan 6.pdf")));
}

// For a caller whose operation finds a name taken: nothing is asked of the file system until a
// name is known taken, and then the folder is read once.
TEST_F(FreeNamesTest, UntriedNamesAskTheFileSystemOnlyOnceANameIsTaken)
{
    lay({QStringLiteral("scan.pdf"), QStringLiteral("scan 2.pdf"), QStringLiteral("scan 4.pdf")});
    FreeNames names(folder());
    EXPECT_EQ(names.untried(QStringLiteral("scan.pdf")), QStringLiteral("scan.pdf"));
    EXPECT_EQ(names.next(QStringLiteral("scan.pdf")), in(QStringLiteral("scan 3.pdf")));
    names.take(QStringLiteral("scan.pdf"));
    EXPECT_EQ(names.untried(QStringLiteral("scan.pdf")), QStringLiteral("scan 3.pdf"));
    names.take(QStringLiteral("scan 3.pdf"));
    // A name made after the folder was read is left to the operation to find.
    lay({QStringLiteral("scan 5.pdf")});
    EXPECT_EQ(names.untried(QStringLiteral("scan.pdf")), QStringLiteral("scan 5.pdf"));
    EXPECT_EQ(names.next(QStringLiteral("scan.pdf")), in(QStringLiteral("scan 6.pdf")));
}

// The numbers read for one batch serve the next batch into the folder, brought up to date: a name
// removed since is free again, one made since is passed over, and another folder put at the path
// is read anew. The same holds on a file system whose changes are not watched, read every time.
TEST_F(FreeNamesTest, ALaterBatchSeesWhatChangedInTheFolderSince)
{
    ScratchMount memory(scratch.path(QStringLiteral("memory")), "", "ramfs");
    for (const QString& top : {QStringLiteral("home"), QStringLiteral("memory/home")}) {
        if (top.startsWith(u"memory") && !memory.mounted())
            continue;
        const QString folder = scratch.path(top + QStringLiteral("/Tavelin"));
        const auto layIn = [&](const QStringList& names) {
            for (const QString& name : names)
                scratch.write(top + QStringLiteral("/Tavelin/") + name);
        };
        const auto offered = [&] { return FileName::last(FreeNames(folder).next(QStringLiteral("report.pdf"))); };
        layIn({QStringLiteral("report.pdf"), QStringLiteral("report 2.pdf"), QStringLiteral("report 3.pdf")});
        EXPECT_EQ(offered(), QStringLiteral("report 4.pdf")) << top.toStdString();

        layIn({QStringLiteral("report 4.pdf"), QStringLiteral("report 5.pdf")});
        EXPECT_EQ(offered(), QStringLiteral("report 6.pdf")) << top.toStdString();
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/report 2.pdf")));
        EXPECT_EQ(offered(), QStringLiteral("report 2.pdf")) << top.toStdString();

        // The folder above moves away, and a new papers folder is made where it was.
        ASSERT_TRUE(QDir().rename(scratch.path(top), scratch.path(top + QStringLiteral(" before"))));
        layIn({QStringLiteral("report.pdf"), QStringLiteral("report 2.pdf")});
        EXPECT_EQ(offered(), QStringLiteral("report 3.pdf")) << top.toStdString();
    }
}

} // namespace
