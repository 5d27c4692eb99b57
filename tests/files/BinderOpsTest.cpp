/*
 * Runs the binder and paper operations on real folders in a scratch directory and checks what the
 * disk holds afterwards. A folder counts as a binder when it carries a .binder file, whose JSON
 * gives the colour index. Operations that cannot go ahead throw BinderOps::Failure, and refusal()
 * turns that into the sentence to compare. The fixture points XDG_DATA_HOME into the scratch
 * directory, so things thrown away land where the tests can look for them. Binders are read afresh
 * from disk after a change, since a Binder already in hand keeps its old path.
 */
#include "files/BinderOps.h"
#include "platform/files/AddedDate.h"

#include "files/FileName.h"
#include "files/ShelfStore.h"
#include "platform/files/FileOps.h"

#include "Scratch.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString tooLong = QStringLiteral("That name is too long. Names can take up to 255 bytes.");

// The sentence a refusal carries, or "" when the call went through.
template <typename Call>
QString refusal(Call call)
{
    // Only a Failure is turned into text; any other exception leaves this function and fails the
    // test. A call that wrongly succeeds returns the empty string, which then differs from the
    // expected sentence.
    try {
        call();
    } catch (const BinderOps::Failure& failure) {
        return failure.message;
    }
    return {};
}

class BinderOpsTest : public ::testing::Test {
protected:
    QString papers() const { return scratch.path(QStringLiteral("Tavelin")); }
    QString inPapers(const QString& name) const { return papers() + u'/' + name; }

    // Each call scans the disk again, so tests see the effect of the operation just made.
    QList<Binder> binders() const { return ShelfStore::scanCabinet(papers()).binders; }

    Binder binder(const QString& name) const
    {
        for (const Binder& b : binders()) {
            if (b.name == name)
                return b;
        }
        // This marks the test as failed but does not stop it. The caller goes on with an empty
        // Binder, so later failures in the same test may only follow from this one.
        ADD_FAILURE() << "no binder " << name.toStdString();
        return {};
    }

    Scratch scratch;
    // Declared after scratch because its value is built from a scratch path, and members are
    // initialised in the order they are declared.
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(scratch.path(QStringLiteral("share")))};
};

TEST_F(BinderOpsTest, NamesAreCleanedAndChecked)
{
    scratch.write(QStringLiteral("Tavelin/Work/.binder"));
    scratch.write(QStringLiteral("Tavelin/taken.pdf"));
    const QString folder = papers();
    // The outer spaces go, and the slash and the colon each become a dash.
    EXPECT_EQ(BinderOps::validName(QStringLiteral("  Tax/2024: old  "), folder), QStringLiteral("Tax-2024- old"));
    // QStringLiteral keeps the embedded null character, which turns into a dash. The line break at
    // the end is trimmed away, whereas one inside a name is refused below.
    EXPECT_EQ(BinderOps::validName(QStringLiteral("a\u0000b\n"), folder), QStringLiteral("a-b"));
    // Invisible format characters go, as they do from dropped names.
    EXPECT_EQ(BinderOps::validName(QStringLiteral("invoice\u202egpj.exe"), folder), QStringLiteral("invoicegpj.exe"));
    // The spaces sit behind invisible characters here, so trimming has to work on what remains
    // once those are removed.
    EXPECT_EQ(BinderOps::validName(QStringLiteral("\u200b Tax\ufeff\u200d "), folder), QStringLiteral("Tax"));
    // The last argument is the path of the binder being renamed, whose own name is no clash.
    EXPECT_EQ(BinderOps::validName(QStringLiteral("Work"), folder, inPapers(QStringLiteral("Work"))), QStringLiteral("Work"));

    // The table also fixes the order of the checks. White space alone counts as no name, not as
    // control characters. A dot hidden behind a zero-width space is still found, and a clash is
    // looked for under the trimmed name.
    const std::pair<const char*, const char*> refusals[] = {
        {"", "A binder needs a name."},
        {" \n\t ", "A binder needs a name."},
        {".hidden", "A name can't start with a dot."},
        {"..", "A name can't start with a dot."},
        {"\u200b.hidden", "A name can't start with a dot."},
        {"Tax\t2024", "A name can't hold control characters such as tabs or line breaks."},
        {"two\nlines", "A name can't hold control characters such as tabs or line breaks."},
        {"red\x1b[31m", "A name can't hold control characters such as tabs or line breaks."},
        {"del\x7f", "A name can't hold control characters such as tabs or line breaks."},
        {"Work", "There's already something called “Work” in the tavelin."},
        {" taken.pdf ", "There's already something called “taken.pdf” in the tavelin."},
    };
    const QString longest(255, u'a');
    EXPECT_EQ(BinderOps::validName(longest, folder), longest);
    EXPECT_EQ(refusal([&] { BinderOps::validName(longest + u'a', folder); }), tooLong);
    // The limit counts UTF-8 bytes. Each é takes two, so 128 of them make 256, one too many.
    EXPECT_EQ(refusal([&] { BinderOps::validName(QString(128, u'é'), folder); }), tooLong) << "256 bytes in 128 letters";
    for (const auto& [name, sentence] : refusals)
        EXPECT_EQ(refusal([&] { BinderOps::validName(QString::fromUtf8(name), folder); }), QString::fromUtf8(sentence)) << name;
    // The exempt path belongs to another item, so the existing Work still counts as a clash.
    EXPECT_EQ(refusal([&] { BinderOps::validName(QStringLiteral("Work"), folder, inPapers(QStringLiteral("taken.pdf"))); }),
              QStringLiteral("There's already something called “Work” in the tavelin."))
        << "only the binder being renamed does not count";
}

TEST_F(BinderOpsTest, ColoursAreReadLeniently)
{
    // Whole numbers are returned as they stand, even outside 0 to 7. A fraction, a number in
    // quotes, JSON that is not an object and text that is not JSON all read as 0.
    const std::pair<const char*, int> files[] = {
        {"{\"color\":3}", 3}, {"{\"color\":-1}", -1}, {"{\"color\":11}", 11}, {"{\"color\":2.5}", 0},
        {"{\"color\":\"2\"}", 0}, {"[1]", 0}, {"text", 0}, {"", 0}, {"{}", 0},
    };
    for (const auto& [bytes, color] : files) {
        // Each round overwrites the same file, so the reading must come from the disk each time.
        scratch.write(QStringLiteral("b/.binder"), bytes);
        EXPECT_EQ(Binder::readColor(scratch.path(QStringLiteral("b"))), color) << bytes;
    }
    EXPECT_EQ(Binder::readColor(scratch.path(QStringLiteral("none"))), 0);

    // Blue, Tan, Terracotta, Tan, Blue: the index is taken modulo 8, never negative.
    const std::pair<int, const char*> tints[] = {{0, "#6f8fa6"}, {-1, "#a98458"}, {11, "#b9735a"}, {7, "#a98458"}, {-8, "#6f8fa6"}};
    for (const auto& [color, hex] : tints) {
        // In C++ -1 % 8 is -1, so the index has to be brought up to 7 before it picks a tint. 11
        // gives 3 and -8 gives 0.
        Binder b;
        b.color = color;
        EXPECT_EQ(b.tint().name(), QString::fromLatin1(hex)) << color;
    }
}

TEST_F(BinderOpsTest, NextColourIsTheLowestUnused)
{
    const auto withColors = [](std::initializer_list<int> colors) {
        QList<Binder> list;
        for (int color : colors)
            list.append(Binder{{}, {}, color, {}, {}});
        return list;
    };
    EXPECT_EQ(BinderOps::nextColor({}), 0);
    EXPECT_EQ(BinderOps::nextColor(withColors({0, 1, 3})), 2);
    EXPECT_EQ(BinderOps::nextColor(withColors({0, 1, 2, 3, 4, 5, 6, 7})), 0);
    // With all eight colours taken, the result goes with the number of binders: eight gave 0
    // above, and nine give 1.
    EXPECT_EQ(BinderOps::nextColor(withColors({0, 1, 2, 3, 4, 5, 6, 7, 9})), 1);
    // Colour 0 is free here, so it is chosen although the first binder in the list has a higher
    // index.
    EXPECT_EQ(BinderOps::nextColor(withColors({9, 1})), 0);
}

TEST_F(BinderOpsTest, CreateWritesACompactColourFileAndStopsAtEight)
{
    scratch.folder(QStringLiteral("Tavelin"));
    // The list of existing binders is passed in and decides the colour and whether there is still
    // room, so each call gets a fresh scan.
    const QString first = BinderOps::create(QStringLiteral(" Receipts "), papers(), binders());
    EXPECT_EQ(first, inPapers(QStringLiteral("Receipts")));
    // The exact bytes are compared, so a space or line break in the JSON would fail.
    EXPECT_EQ(Scratch::read(first + QStringLiteral("/.binder")), "{\"color\":0}");
    BinderOps::create(QStringLiteral("Second"), papers(), binders());
    EXPECT_EQ(binder(QStringLiteral("Second")).color, 1);

    // Two binders exist already, and B3 to B8 add six to reach the limit of eight.
    for (int i = 3; i <= 8; ++i)
        BinderOps::create(QStringLiteral("B%1").arg(i), papers(), binders());
    ASSERT_EQ(binders().size(), 8);
    EXPECT_EQ(refusal([&] { BinderOps::create(QStringLiteral("Ninth"), papers(), binders()); }),
              QStringLiteral("The top shelf holds 8 binders."));
    // The limit is checked before anything is written, so no folder is left behind.
    EXPECT_FALSE(FileOps::exists(inPapers(QStringLiteral("Ninth"))));
}

TEST_F(BinderOpsTest, TheListingFindsEveryFolderWithAColourFileAsTheDiskHasIt)
{
    scratch.write(QStringLiteral("Tavelin/Work/.binder"), "{\"color\":4}");
    scratch.write(QStringLiteral("Tavelin/Tax/.binder"), "{\"color\":0}");
    scratch.write(QStringLiteral("Tavelin/Trip docs/ticket.pdf")); // a folder paper, not a binder
    scratch.write(QStringLiteral("Tavelin/.binder")); // not a folder
    scratch.write(QStringLiteral("Tavelin/.Hidden/.binder"));

    QStringList found;
    // Each binder is packed into one string as name, colour and 1 when its path is the expected
    // one. Work with colour 4 becomes Work:4:1.
    for (const Binder& b : BinderOps::listed(papers()))
        found.append(b.name + u':' + QString::number(b.color) + u':' + QString::number(b.path == inPapers(b.name)));
    // Sorted because this test makes no claim about the order of the listing.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("Tax:0:1"), QStringLiteral("Work:4:1")}));
    // A folder that does not exist gives an empty list, not a Failure.
    EXPECT_TRUE(BinderOps::listed(inPapers(QStringLiteral("missing"))).isEmpty());
}

TEST_F(BinderOpsTest, ABinderWhoseColourFileCannotBeWrittenIsNotMade)
{
    // Room for the papers folder and one more item: the new folder takes it, its colour file finds none.
    ScratchMount volume(papers(), "size=1m,nr_inodes=2");
    REQUIRE_MOUNT(volume);
    EXPECT_EQ(refusal([&] { BinderOps::create(QStringLiteral("Receipts"), papers(), {}); }),
              QStringLiteral("There isn't enough space."));
    // The folder was already there when writing its colour file failed, so create has to take it
    // away again.
    EXPECT_EQ(Scratch::names(papers()), QStringList()) << "no half-made binder";
}

TEST_F(BinderOpsTest, RenamingKeepsTheColourAndRefusesClashes)
{
    scratch.write(QStringLiteral("Tavelin/Work/.binder"), "{\"color\":4}");
    scratch.write(QStringLiteral("Tavelin/Work/a.pdf"));
    scratch.folder(QStringLiteral("Tavelin/Home"));

    const Binder work = binder(QStringLiteral("Work"));
    // The target path exists, but it is the binder itself, so this must not be taken for a clash.
    EXPECT_EQ(BinderOps::rename(work, QStringLiteral("Work")), work.path) << "an unchanged name moves nothing";
    // Home has no colour file and is just a folder. Any item of that name blocks the rename, not
    // only another binder.
    EXPECT_EQ(refusal([&] { BinderOps::rename(work, QStringLiteral("Home")); }),
              QStringLiteral("There's already something called “Home” in the tavelin."));

    const QString renamed = BinderOps::rename(work, QStringLiteral("Office: 2024"));
    EXPECT_EQ(renamed, inPapers(QStringLiteral("Office- 2024")));
    // The colour file moves along inside the folder, which is how the colour survives. The binder
    // is looked up again because work still holds the old path.
    EXPECT_EQ(binder(QStringLiteral("Office- 2024")).color, 4);
    EXPECT_EQ(binder(QStringLiteral("Office- 2024")).files.size(), 1);

    // A change of case alone is a real rename and not a clash with the binder's own name.
    EXPECT_EQ(BinderOps::rename(binder(QStringLiteral("Office- 2024")), QStringLiteral("office- 2024")),
              inPapers(QStringLiteral("office- 2024")));
}

TEST_F(BinderOpsTest, RemovingABinderKeepsItsPapers)
{
    scratch.write(QStringLiteral("Tavelin/a.pdf"), "inbox");
    scratch.write(QStringLiteral("Tavelin/Tax/.binder"), "{\"color\":0}");
    scratch.write(QStringLiteral("Tavelin/Tax/.DS_Store"));
    scratch.write(QStringLiteral("Tavelin/Tax/a.pdf"), "binder");
    scratch.write(QStringLiteral("Tavelin/Tax/Receipts/r.pdf"));

    // The count is of items moved out: a.pdf and the folder Receipts, which moves whole and counts
    // once. The colour file and .DS_Store are not papers and are left out.
    EXPECT_EQ(BinderOps::remove(binder(QStringLiteral("Tax")), papers()), 2);
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("a.pdf"))), "inbox");
    // The name a.pdf is taken in the papers folder, so the binder's copy gets a number before its
    // extension and neither file is overwritten.
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("a 2.pdf"))), "binder");
    EXPECT_TRUE(FileOps::exists(inPapers(QStringLiteral("Receipts/r.pdf"))));
    EXPECT_FALSE(FileOps::exists(inPapers(QStringLiteral("Tax"))));
    // .DS_Store does not count as something worth keeping, so it does not send the folder to the
    // trash.
    EXPECT_FALSE(FileOps::exists(scratch.path(QStringLiteral("share/Trash/files/Tax")))) << "an empty binder is deleted for good";
}

TEST_F(BinderOpsTest, ABinderWithLeftoversGoesToTheTrash)
{
    scratch.write(QStringLiteral("Tavelin/IDs/.binder"), "{\"color\":4}");
    scratch.write(QStringLiteral("Tavelin/IDs/.secret"), "keep me");
    scratch.write(QStringLiteral("Tavelin/IDs/passport.pdf"));

    // The hidden file is not a paper, so it is neither moved nor counted. It still keeps the
    // folder from being deleted outright.
    EXPECT_EQ(BinderOps::remove(binder(QStringLiteral("IDs")), papers()), 1);
    EXPECT_TRUE(FileOps::exists(inPapers(QStringLiteral("passport.pdf"))));
    EXPECT_FALSE(FileOps::exists(inPapers(QStringLiteral("IDs"))));
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("share/Trash/files/IDs/.secret"))), "keep me");
}

TEST_F(BinderOpsTest, ABinderWhosePapersCannotMoveStays)
{
    // The papers folder gets a file system of its own, so it alone can be made read-only while the
    // rest of the scratch directory stays writable.
    ScratchMount volume(papers());
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("Tavelin/Bills/.binder"), "{\"color\":1}");
    scratch.write(QStringLiteral("Tavelin/Bills/gas.pdf"));
    // This has to come after the files are written, since nothing can be added to the volume from
    // here on.
    ASSERT_TRUE(volume.makeReadOnly());
    EXPECT_EQ(refusal([&] { BinderOps::remove(binder(QStringLiteral("Bills")), papers()); }),
              QStringLiteral("Read-only file system."))
        << "the file system's own reason";
    // The colour file must still be there too: had it been removed before the papers were moved,
    // the folder would no longer be a binder.
    EXPECT_EQ(Scratch::names(inPapers(QStringLiteral("Bills"))), (QStringList{QStringLiteral(".binder"), QStringLiteral("gas.pdf")}));
}

TEST_F(BinderOpsTest, PapersAreRenamedWithTheirExtensionKept)
{
    const QString report = scratch.write(QStringLiteral("Tavelin/report.pdf"), "report");
    const QString old = scratch.folder(QStringLiteral("Tavelin/Old stuff.2024"));
    const QString backup = scratch.write(QStringLiteral("Tavelin/notes.backup copy"));
    scratch.write(QStringLiteral("Tavelin/taken.pdf"));

    // The extension is not part of what the user types. It is taken from the old name and put
    // back, so final becomes final.pdf.
    EXPECT_EQ(BinderOps::renameFile(report, QStringLiteral("final")), inPapers(QStringLiteral("final.pdf")));
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("final.pdf"))), "report");
    // A folder has no extension to keep, so .2024 is replaced along with the rest of its name.
    EXPECT_EQ(BinderOps::renameFile(old, QStringLiteral("New")), inPapers(QStringLiteral("New")));
    // What follows the dot in this name contains a space and so is not taken for an extension.
    EXPECT_EQ(BinderOps::renameFile(backup, QStringLiteral("x")), inPapers(QStringLiteral("x")));
    const QString final = inPapers(QStringLiteral("final.pdf"));
    EXPECT_EQ(BinderOps::renameFile(final, QStringLiteral(" final ")), final) << "an unchanged name moves nothing";
    EXPECT_EQ(BinderOps::renameFile(final, QStringLiteral("Final")), inPapers(QStringLiteral("Final.pdf")));
    const QString named = inPapers(QStringLiteral("Final.pdf"));
    // Both invisible characters are removed before .pdf is added, which leaves Final.pdf, the name
    // the paper already has.
    EXPECT_EQ(BinderOps::renameFile(named, QStringLiteral("Final\u200b\u202e")), named) << "format characters go before the dot too";

    const QString paper = inPapers(QStringLiteral("Final.pdf"));
    // Papers have their own sentence for an empty name, and the clash names the full file name:
    // typing taken is refused because taken.pdf exists.
    const std::pair<const char*, const char*> refusals[] = {
        {"  ", "A name can't be empty."},
        {".env", "A name can't start with a dot."},
        {".", "A name can't start with a dot."},
        {"..", "A name can't start with a dot."},
        {"taken", "There's already a paper called “taken.pdf” here."},
        {"taken\u200b", "There's already a paper called “taken.pdf” here."},
        {"\u2066.env", "A name can't start with a dot."},
        {"a\rb", "A name can't hold control characters such as tabs or line breaks."},
        {"\x1b]0;title\x07", "A name can't hold control characters such as tabs or line breaks."},
    };
    for (const auto& [name, sentence] : refusals)
        EXPECT_EQ(refusal([&] { BinderOps::renameFile(paper, QString::fromUtf8(name)); }), QString::fromUtf8(sentence)) << name;
    // The extension counts toward the limit: 252 letters and the four bytes of .pdf make 256. The
    // 251 letters further down make exactly 255 and pass.
    EXPECT_EQ(refusal([&] { BinderOps::renameFile(paper, QString(252, u'a')); }), tooLong) << "256 bytes with \".pdf\"";
    // After this run of refusals the paper must still be under its old name.
    EXPECT_TRUE(FileOps::exists(paper));
    EXPECT_EQ(BinderOps::renameFile(paper, QString(251, u'a')), inPapers(QString(251, u'a') + QStringLiteral(".pdf")));
}

TEST_F(BinderOpsTest, TheEditablePartOfAName)
{
    // This is the one name in the table that exists on disk. It has to, because just being a
    // folder keeps 2024 from being read as an extension; the other names are judged by their text.
    scratch.folder(QStringLiteral("Tavelin/Old stuff.2024"));
    const struct {
        const char* name;
        const char* extension;
        const char* base;
    } cases[] = {
        {"report.pdf", "pdf", "report"},
        {"archive.tar.gz", "gz", "archive.tar"},
        {"notes.backup copy", "", "notes.backup copy"},
        {"data.averylongext", "", "data.averylongext"},
        {"data.tenletters", "tenletters", "data"},
        {"README", "", "README"},
        {"Old stuff.2024", "", "Old stuff.2024"},
    };
    for (const auto& c : cases) {
        const QString path = inPapers(QString::fromUtf8(c.name));
        EXPECT_EQ(BinderOps::editableExtension(path), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(BinderOps::editableBaseName(path), QString::fromUtf8(c.base)) << c.name;
    }
}

TEST_F(BinderOpsTest, SeedingAdoptsFoldersOfTheStartersNames)
{
    // Three starter names are taken in advance, each in a different way: a plain folder with a
    // paper, a binder with a colour of its own, and a file.
    scratch.write(QStringLiteral("Tavelin/Work/plan.txt"), "plan");
    scratch.write(QStringLiteral("Tavelin/Tax/.binder"), "{\"color\":6}");
    scratch.write(QStringLiteral("Tavelin/Home"), "a file, not a folder");

    BinderOps::seedStarters(papers());
    QStringList names;
    for (const Binder& b : binders())
        names.append(b.name);
    names.sort();
    // Home is missing because a file of that name stands in the way, and the other starters are
    // made regardless of it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bills"), QStringLiteral("IDs"), QStringLiteral("Tax"), QStringLiteral("Work")}));
    // The plain folder had no colour file, so seeding gave it the starter's colour and left the
    // paper inside alone.
    EXPECT_EQ(binder(QStringLiteral("Work")).color, 2);
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("Work/plan.txt"))), "plan");
    EXPECT_EQ(binder(QStringLiteral("Tax")).color, 6) << "an existing colour file stays";
    EXPECT_EQ(binder(QStringLiteral("IDs")).color, 4);
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("Home"))), "a file, not a folder");
}

// Made within one tick of the file system's clock, the starters still stand in the order they are
// made: each carries a recorded date a little after the one before, whatever creation times say.
TEST_F(BinderOpsTest, SeededStartersStandInTheirOwnOrder)
{
    BinderOps::seedStarters(papers());
    QStringList names;
    std::optional<QDateTime> before;
    for (const Binder& b : binders()) {
        names.append(b.name);
        const auto recorded = AddedDate::read(b.path).date;
        ASSERT_TRUE(recorded.has_value()) << b.name.toStdString();
        // The comparison is strict, as two equal dates would leave the order of those binders
        // open. The first binder has nothing before it to compare with.
        EXPECT_TRUE(!before || *before < *recorded) << b.name.toStdString();
        // The listing must take its date from the recorded one and not from the file system.
        EXPECT_EQ(b.created, *recorded);
        before = recorded;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("IDs"), QStringLiteral("Tax"), QStringLiteral("Bills"), QStringLiteral("Work"),
                                  QStringLiteral("Home")}));
}

} // namespace

namespace {

// The scan made here can itself record a date on a paper that has none, so call this after the
// operation under test and not before.
QDateTime addedOn(const QString& folder, const QString& name)
{
    for (const ShelfFile& file : ShelfStore::scan(folder)) {
        if (file.name == name)
            return file.added;
    }
    ADD_FAILURE() << "no paper " << name.toStdString();
    return {};
}

} // namespace

// A paper copied in by someone else carries no date of ours: its change time stands for it, and
// a rename by Tavelin keeps that date instead of making the paper new.
TEST_F(BinderOpsTest, APaperFiledElsewhereKeepsItsDateThroughTavelinsRename)
{
    const QString folder = scratch.folder(QStringLiteral("papers"));
    const QString paper = scratch.write(QStringLiteral("papers/copied.pdf"));
    const AddedDate::Reading before = AddedDate::read(paper);
    if (before.unsupported)
        GTEST_SKIP() << "this file system keeps no user attributes";
    // The paper must start without a recorded date, or the rename would have nothing to save and
    // the test would prove nothing.
    ASSERT_TRUE(before.missing);
    // Read before the rename, because renaming and writing an attribute both move the change time
    // forward.
    const QDateTime changed = Scratch::changeTimeOf(paper);
    const QDateTime modified = QFileInfo(paper).lastModified();
    // No listing before the rename: a listing records the date by itself, and the rename must.
    // Let the clock pass the change time, so that a new change time would show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > changed.addMSecs(20); }, 5000));

    const QString renamed = BinderOps::renameFile(paper, QStringLiteral("Renamed"));
    // The change time has moved on, so the listing can no longer get the old date from it. The
    // match on the next line must therefore come from a date the rename recorded.
    EXPECT_GT(Scratch::changeTimeOf(renamed), changed);
    EXPECT_EQ(addedOn(folder, QStringLiteral("Renamed.pdf")), changed);
    // Recording the date must not touch the time the content was last modified.
    EXPECT_EQ(QFileInfo(renamed).lastModified(), modified);
    EXPECT_EQ(Scratch::read(renamed), QByteArray("paper"));
}
