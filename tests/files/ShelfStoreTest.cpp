/*
 * Checks how a folder is read into ordered lists of papers and binders, and how a running store
 * keeps those lists up to date. The first tests call the static sorting and scanning functions on
 * real files; later ones start, reload and stop a store and count its signals. finish() waits for
 * one reading, while eventually() runs the event loop until the folder watcher has brought a
 * change in. Where readings must overlap or be measured, a test swaps in its own reader. Order
 * depends on real file times, so nextMoment() separates items whose order is checked.
 */
#include "files/ShelfStore.h"

#include "files/PutAway.h"
#include "platform/files/AddedDate.h"

#include "FifoGuard.h"
#include "HeldReadings.h"
#include "Scratch.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Keeps the order of the list, so comparing the result checks the sorting as well as which papers
// are there.
QStringList namesOf(const QList<ShelfFile>& files)
{
    QStringList names;
    for (const ShelfFile& file : files)
        names.append(file.name);
    return names;
}

QStringList namesOf(const QList<Binder>& binders)
{
    QStringList names;
    for (const Binder& binder : binders)
        names.append(binder.name);
    return names;
}

// File times advance with the kernel's clock tick (up to 10 ms): make the next item clearly later.
void nextMoment()
{
    // Longer than two ticks of 10 ms. Two papers made within one tick could share a date and would
    // then sort by name: notes.md would come before a report.pdf written earlier.
    std::this_thread::sleep_for(25ms);
}

// The papers folder's store: made when missing, binders organised.
constexpr ShelfStore::Options papersFolder{.createIfMissing = true, .organizesBinders = true};

// Runs a start or a reload until its reading is published.
void finish(QCoro::Task<> task)
{
    // Runs an event loop while it waits, so timers, watcher events and signals of this thread go
    // on being delivered meanwhile.
    QCoro::waitFor(task);
}

// Gives the date of the first paper with that name. An unknown name gives an invalid date, so a
// comparison with a real one fails instead of reading past the list.
QDateTime addedOf(const QList<ShelfFile>& files, const QString& name)
{
    for (const ShelfFile& file : files) {
        if (file.name == name)
            return file.added;
    }
    return {};
}

// A fixed date in UTC, so that tests on made-up papers depend neither on the clock nor on the time
// zone.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

class ShelfStoreTest : public ::testing::Test {
protected:
    // Only names the folder. It does not exist until a test writes into it or a store creates it,
    // which the tests on missing folders rely on.
    QString papers() const { return scratch.path(QStringLiteral("Tavelin")); }

    // Writes for example {"color":2}. The folder is made if it is missing, and an existing plain
    // folder becomes a binder. Calling it again for the same name replaces the file, which is how
    // a test changes a binder's colour.
    void makeBinder(const QString& name, int color) const
    {
        scratch.write(QStringLiteral("Tavelin/") + name + QStringLiteral("/.binder"),
                      "{\"color\":" + QByteArray::number(color) + '}');
    }

    Scratch scratch;
};

TEST_F(ShelfStoreTest, SortsByDateThenNameByCodePointStably)
{
    // Seven of the nine papers share this date, so their order rests on the name alone. The other
    // two, one earlier and one later, must end up at the two ends whatever their names.
    const QDateTime same = at(1000);
    const QList<ShelfFile> given{
        {QStringLiteral("/p/b"), QStringLiteral("b"), FileKind::other, same},
        {QStringLiteral("/p/late"), QStringLiteral("late"), FileKind::other, at(2000)},
        {QStringLiteral("/p/😀"), QStringLiteral("😀"), FileKind::other, same},
        {QStringLiteral("/p/A\u0301"), QStringLiteral("A\u0301"), FileKind::other, same},
        {QStringLiteral("/p/！"), QStringLiteral("！"), FileKind::other, same},
        {QStringLiteral("/p/B"), QStringLiteral("B"), FileKind::other, same},
        {QStringLiteral("/p/undated"), QStringLiteral("undated"), FileKind::other, ShelfFile::distantPast()},
        {QStringLiteral("/p/one/a"), QStringLiteral("a"), FileKind::other, same},
        {QStringLiteral("/p/two/a"), QStringLiteral("a"), FileKind::other, same},
    };
    // The emoji begins with the UTF-16 unit 0xD83D, which is below 0xFF01, so comparing units
    // would put it before "！". Likewise the plain "A" that starts the accented name would sort
    // before "B" if the name were not composed to U+00C1 first.
    const QList<ShelfFile> sorted = ShelfStore::sorted(given);
    // Upper case before lower case; "Á" composed sorts after "b"; U+FF01 before U+1F600 (by code
    // point, not by UTF-16 unit); equal keys keep their order.
    EXPECT_EQ(namesOf(sorted), (QStringList{QStringLiteral("undated"), QStringLiteral("B"), QStringLiteral("a"),
                                            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A\u0301"),
                                            QStringLiteral("！"), QStringLiteral("😀"), QStringLiteral("late")}));
    // Both are called "a" and have the same date. Only the path tells them apart, and it shows
    // that the one given first stays first.
    EXPECT_EQ(sorted[2].path, QStringLiteral("/p/one/a"));
    EXPECT_EQ(sorted[3].path, QStringLiteral("/p/two/a"));
}

TEST_F(ShelfStoreTest, ScanListsVisiblePapersInTheOrderTheyArrived)
{
    // Written first although its name sorts after notes.md, so a listing ordered by name would
    // fail here.
    scratch.write(QStringLiteral("Tavelin/report.pdf"));
    nextMoment();
    scratch.write(QStringLiteral("Tavelin/notes.md"));
    nextMoment();
    scratch.folder(QStringLiteral("Tavelin/Plain folder"));
    nextMoment();
    // Names with a leading dot are left out, the colour file among them, even when it lies in the
    // papers folder itself.
    scratch.write(QStringLiteral("Tavelin/.env"));
    scratch.write(QStringLiteral("Tavelin/.binder"));
    // The target is relative to the link's own folder. The link is made last and is listed last,
    // so it carries its own date and not that of report.pdf.
    ASSERT_EQ(::symlink("report.pdf", QFile::encodeName(scratch.path(QStringLiteral("Tavelin/link.pdf"))).constData()), 0);

    const QList<ShelfFile> files = ShelfStore::scan(papers());
    ASSERT_EQ(namesOf(files), (QStringList{QStringLiteral("report.pdf"), QStringLiteral("notes.md"),
                                           QStringLiteral("Plain folder"), QStringLiteral("link.pdf")}));
    EXPECT_EQ(files[0].path, papers() + QStringLiteral("/report.pdf"));
    EXPECT_EQ(files[0].kind, FileKind::pdf);
    EXPECT_EQ(files[1].kind, FileKind::text);
    EXPECT_EQ(files[2].kind, FileKind::folder);
    EXPECT_EQ(files[3].kind, FileKind::pdf) << "a link is listed as itself, never as a folder";
    for (const ShelfFile& file : files)
        EXPECT_GT(file.added, ShelfFile::distantPast()) << file.name.toStdString();
}

// A rename, a chmod or an edit in place moves the change time; the date recorded at filing holds.
TEST_F(ShelfStoreTest, TheRecordedDateAddedOutlastsChangesAndTheChangeTimeStandsInForIt)
{
    const QString desk = scratch.write(QStringLiteral("Desk/filed.pdf"));
    // value(0) gives an empty string when nothing was placed, and the next line then ends the test
    // before a path is used.
    const QString filed = PutAway::put({desk}, papers(), false).placed.value(0);
    ASSERT_FALSE(filed.isEmpty());
    const QDateTime recorded = addedOf(ShelfStore::scan(papers()), QStringLiteral("filed.pdf"));
    // The recorded date is an optional. Wrapping the other side lets a missing date fail the
    // comparison instead of being dereferenced.
    EXPECT_EQ(std::optional(recorded), AddedDate::read(filed).date);

    const QString plain = scratch.write(QStringLiteral("Tavelin/plain.pdf"));
    const QString foreign = scratch.write(QStringLiteral("Tavelin/foreign.pdf"));
    // Four bytes that are no date. A value is present but cannot be used, which is a different
    // case from plain.pdf, where there is none.
    ASSERT_EQ(::lsetxattr(QFile::encodeName(foreign).constData(), AddedDate::attribute, "soon", 4, 0), 0);
    nextMoment();
    // Taken before the scan. The scan records a date on a paper that has none, and writing that
    // attribute moves the change time, so a later look would no longer match.
    const QDateTime plainChanged = Scratch::changeTimeOf(plain);
    ASSERT_EQ(::chmod(QFile::encodeName(filed).constData(), 0600), 0);
    // Writes into the same file, so its attributes stay with it. A new file moved over the old one
    // would have lost the recorded date.
    scratch.write(QStringLiteral("Tavelin/filed.pdf"), "edited in place");
    ASSERT_NE(Scratch::changeTimeOf(filed), recorded) << "the change time moved";

    const QList<ShelfFile> files = ShelfStore::scan(papers());
    EXPECT_EQ(addedOf(files, QStringLiteral("filed.pdf")), recorded);
    EXPECT_EQ(addedOf(files, QStringLiteral("plain.pdf")), plainChanged) << "no date recorded";
    // Here the change time is read after the scan and must still match: had the scan replaced the
    // foreign value, the change time would have moved.
    EXPECT_EQ(addedOf(files, QStringLiteral("foreign.pdf")), Scratch::changeTimeOf(foreign)) << "a value not ours";

    ASSERT_FALSE(AddedDate::stamp(plain));
    EXPECT_EQ(std::optional(addedOf(ShelfStore::scan(papers()), QStringLiteral("plain.pdf"))), AddedDate::read(plain).date)
        << "a date recorded after a scan shows in the next";
}

// ramfs keeps no user attributes (nor does tmpfs before Linux 6.6): filing still works, and the
// papers date from their change times.
TEST_F(ShelfStoreTest, WithoutUserAttributesPapersDateFromTheirChangeTimes)
{
    // Passes no options, as the default size is meant for a tmpfs. The papers folder itself
    // becomes the mount point, and without the right to mount the test is skipped.
    ScratchMount volume(papers(), {}, "ramfs");
    REQUIRE_MOUNT(volume);
    // The desk lies outside the mount, so filing moves the paper from one file system to another,
    // where a plain rename is not possible.
    const QString desk = scratch.write(QStringLiteral("Desk/filed.pdf"));
    const PutAway::Outcome outcome = PutAway::put({desk}, papers(), true);
    ASSERT_EQ(outcome.placed, QStringList{papers() + QStringLiteral("/filed.pdf")});
    EXPECT_TRUE(outcome.problems.isEmpty());
    // Unsupported is kept apart from missing: a missing date can still be recorded by a listing,
    // while here there is nowhere to record it.
    EXPECT_TRUE(AddedDate::read(outcome.placed[0]).unsupported);

    const QList<ShelfFile> files = ShelfStore::scan(papers());
    EXPECT_EQ(addedOf(files, QStringLiteral("filed.pdf")), Scratch::changeTimeOf(outcome.placed[0]));
}

// A folder without papers and a folder that is not there give the same empty list, so a caller of
// scan() cannot tell the two apart by the result.
TEST_F(ShelfStoreTest, EmptyAndMissingFoldersListNothing)
{
    scratch.folder(QStringLiteral("Tavelin"));
    EXPECT_TRUE(ShelfStore::scan(papers()).isEmpty());
    const ShelfStore::Contents empty = ShelfStore::scanCabinet(papers());
    EXPECT_TRUE(empty.files.isEmpty());
    EXPECT_TRUE(empty.binders.isEmpty());
    EXPECT_TRUE(ShelfStore::scan(scratch.path(QStringLiteral("missing"))).isEmpty());
}

TEST_F(ShelfStoreTest, CabinetSplitsOffFoldersWithAColourFileAsBinders)
{
    makeBinder(QStringLiteral("Work"), 2);
    scratch.write(QStringLiteral("Tavelin/Work/a.pdf"));
    scratch.write(QStringLiteral("Tavelin/Work/.hidden"));
    // Puts Deep clearly after a.pdf. Upper case sorts first, so with equal dates the two would
    // change places.
    nextMoment();
    scratch.write(QStringLiteral("Tavelin/Work/Deep/inside.txt"));
    // Tax sorts before Work by name, so only its later date makes it the second binder.
    nextMoment();
    makeBinder(QStringLiteral("Tax"), -1);
    scratch.folder(QStringLiteral("Tavelin/Plain"));
    scratch.write(QStringLiteral("Tavelin/loose.pdf"));
    // A link to a binder. Its target holds a colour file, yet the link must be listed among the
    // loose papers and not as a second binder.
    ASSERT_EQ(::symlink("Work", QFile::encodeName(scratch.path(QStringLiteral("Tavelin/Alias"))).constData()), 0);

    ShelfStore::Contents contents = ShelfStore::scanCabinet(papers());
    ASSERT_EQ(namesOf(contents.binders), (QStringList{QStringLiteral("Work"), QStringLiteral("Tax")}));
    const Binder& work = contents.binders[0];
    EXPECT_EQ(work.path, papers() + QStringLiteral("/Work"));
    EXPECT_EQ(work.color, 2);
    EXPECT_TRUE(work.created.isValid());
    EXPECT_EQ(namesOf(work.files), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("Deep")}));
    EXPECT_EQ(work.files[1].kind, FileKind::folder) << "one level only: a folder in a binder is a paper";
    EXPECT_EQ(contents.binders[1].tint(), QColor(0xA9, 0x84, 0x58)) << "-1 is Tan";
    // The loose items are made without a pause, so their dates may or may not be equal. Sorting
    // the names here checks which ones are listed and leaves their order open.
    QStringList inbox = namesOf(contents.files);
    inbox.sort();
    EXPECT_EQ(inbox, (QStringList{QStringLiteral("Alias"), QStringLiteral("Plain"), QStringLiteral("loose.pdf")}));

    // Nothing but the colour file is added, and the next scan moves the folder from the papers to
    // the binders. It must not be listed in both.
    makeBinder(QStringLiteral("Plain"), 5);
    contents = ShelfStore::scanCabinet(papers());
    EXPECT_EQ(namesOf(contents.binders).size(), 3) << "a colour file turns a plain folder into a binder";
    EXPECT_FALSE(namesOf(contents.files).contains(QStringLiteral("Plain")));
}

// A dropped folder may hold anything under the colour file's name; the scan never waits on it.
TEST_F(ShelfStoreTest, AColourFileThatIsAFifoGivesTheFirstColourWithoutWaiting)
{
    // An ordinary binder beside the odd one shows that the scan carries on and still reads a
    // proper colour.
    makeBinder(QStringLiteral("Work"), 2);
    scratch.write(QStringLiteral("Tavelin/Dropped/a.pdf"));
    // Reading a FIFO can block until a writer comes. The guard must stay alive through the scan,
    // and a rescue would mean that the scan was stuck.
    FifoGuard fifo(scratch.path(QStringLiteral("Tavelin/Dropped/.binder")));
    ASSERT_TRUE(fifo.made());

    const ShelfStore::Contents contents = ShelfStore::scanCabinet(papers());
    EXPECT_EQ(fifo.rescues(), 0) << "the scan blocked on the FIFO";
    QStringList names = namesOf(contents.binders);
    names.sort();
    ASSERT_EQ(names, (QStringList{QStringLiteral("Dropped"), QStringLiteral("Work")}));
    for (const Binder& binder : contents.binders) {
        const bool dropped = binder.name == u"Dropped";
        // No colour can be read from the FIFO, so that binder gets colour 0. It remains a binder
        // all the same, with its papers listed.
        EXPECT_EQ(binder.color, dropped ? 0 : 2) << binder.name.toStdString();
        const QStringList papers = dropped ? QStringList{QStringLiteral("a.pdf")} : QStringList{};
        EXPECT_EQ(namesOf(binder.files), papers) << binder.name.toStdString();
    }
}

TEST_F(ShelfStoreTest, StartCreatesAMissingFolderOnlyWhenAsked)
{
    // Default options do not create the folder: the start must end normally and leave the disk as
    // it was.
    ShelfStore keep(papers(), ShelfStore::Options{});
    finish(keep.start());
    EXPECT_FALSE(QFileInfo::exists(papers()));
    keep.stop();

    // The folder above this one is missing too, so the start has to make both levels.
    ShelfStore make(papers() + QStringLiteral("/deeper"), papersFolder);
    finish(make.start());
    EXPECT_TRUE(QFileInfo(papers() + QStringLiteral("/deeper")).isDir());
    EXPECT_TRUE(make.files().isEmpty());
    EXPECT_TRUE(make.binders().isEmpty());
}

TEST_F(ShelfStoreTest, ListsArePublishedOnlyWhenTheyChange)
{
    scratch.write(QStringLiteral("Tavelin/a.pdf"));
    ShelfStore store(papers(), papersFolder);
    // Connected before the start, so that the first publication is counted as well. The count then
    // goes 1 after the start, 1 after a reload without changes, 2 after b.pdf and 3 after the
    // stop.
    QSignalSpy files(&store, &ShelfStore::filesChanged);
    QSignalSpy binders(&store, &ShelfStore::bindersChanged);
    finish(store.start());
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(binders.count(), 0) << "no binders: the empty list is unchanged";
    finish(store.reload(true));
    EXPECT_EQ(files.count(), 1) << "nothing new, nothing published";

    nextMoment();
    scratch.write(QStringLiteral("Tavelin/b.pdf"));
    makeBinder(QStringLiteral("Home"), 3);
    finish(store.reload(true));
    ASSERT_EQ(files.count(), 2);
    // The signal's first argument carries the flag that was handed to reload().
    EXPECT_TRUE(files.last().at(0).toBool()) << "an animated reload says so";
    EXPECT_EQ(binders.count(), 1);
    EXPECT_EQ(namesOf(store.files()), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));

    store.stop();
    EXPECT_TRUE(store.files().isEmpty());
    EXPECT_TRUE(store.binders().isEmpty());
    // The lists are already empty, so a second stop changes nothing and sends no further signal.
    store.stop();
    EXPECT_EQ(files.count(), 3);
}

TEST_F(ShelfStoreTest, APreviewStoreKeepsItsListsAndTouchesNothing)
{
    // The paths need not exist: a preview store shows what it is given and never looks at the disk
    // for it.
    const QList<ShelfFile> papersGiven{{QStringLiteral("/tmp/x/a.pdf"), QStringLiteral("a.pdf"), FileKind::pdf, at(1)}};
    ShelfStore bare(papersGiven, {});
    EXPECT_EQ(bare.folder(), QStringLiteral("/var/empty"));
    EXPECT_TRUE(bare.isPreview());
    EXPECT_FALSE(bare.organizesBinders());
    EXPECT_FALSE(bare.createIfMissing());

    // Of the two preview stores only this one is given a binder, and only this one says that it
    // organizes binders.
    const QList<Binder> bindersGiven{{QStringLiteral("/tmp/x/Tax"), QStringLiteral("Tax"), 0, at(1), {}}};
    ShelfStore store(papersGiven, bindersGiven);
    EXPECT_TRUE(store.organizesBinders());
    finish(store.start());
    finish(store.reload(true));
    store.stop();
    EXPECT_EQ(store.files(), papersGiven);
    EXPECT_EQ(store.binders(), bindersGiven);
    // A start and a reload were both asked for, yet neither counts, as a preview store has nothing
    // to read.
    EXPECT_EQ(store.reloadCount(), 0);
}

TEST_F(ShelfStoreTest, APreviewStoreReadsNothingWhateverItIsAsked)
{
    // A reader that would leave a mark in the scratch folder, were it ever run.
    const QString mark = scratch.path(QStringLiteral("read"));
    // Opening the file for writing creates it, so a single call leaves a new name in the folder.
    // After that it reads as usual, so a store that did call it would also show different papers.
    const ShelfStore::Reader marking = [mark](const QString& folder, ShelfStore::Options options) {
        QFile(mark).open(QIODevice::WriteOnly);
        return ShelfStore::read(folder, options);
    };
    const QList<ShelfFile> papersGiven{{scratch.path(QStringLiteral("a.pdf")), QStringLiteral("a.pdf"), FileKind::pdf, at(1)}};
    // Each entry runs on a store of its own, so a failure points to one operation. The third goes
    // through a stop and a second start, which must not wake the reader either.
    const QList<std::pair<const char*, std::function<void(ShelfStore&)>>> operations{
        {"start", [](ShelfStore& store) { finish(store.start()); }},
        {"reload", [](ShelfStore& store) { finish(store.reload(true)); }},
        {"stop", [](ShelfStore& store) { store.stop(); }},
        {"start, stop, start", [](ShelfStore& store) { finish(store.start()); store.stop(); finish(store.start()); }},
    };
    // Taken once before the loop. Comparing whole listings also catches files that a store might
    // make under another name.
    const QStringList before = Scratch::names(scratch.path());
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        ShelfStore store(papersGiven, {});
        store.setReader(marking);
        QSignalSpy changed(&store, &ShelfStore::filesChanged);
        run(store);
        EXPECT_EQ(store.files(), papersGiven);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(store.reloadCount(), 0);
        EXPECT_EQ(Scratch::names(scratch.path()), before) << "nothing read or made";
    }
}

// A paper copied in by someone else: the first listing records its change time as its date, so a
// later rename, even outside Tavelin, leaves it in its place. Its contents and times stay.
TEST_F(ShelfStoreTest, TheFirstListingRecordsTheChangeTimeOfAPaperWithoutADate)
{
    // Written straight into the folder and not filed through PutAway, so it has no recorded date
    // yet.
    const QString copied = scratch.write(QStringLiteral("Tavelin/copied.pdf"));
    ASSERT_TRUE(AddedDate::read(copied).missing);
    // Both times are read before the first scan, because recording the date moves the change time.
    // The modification time must not move, and is compared again at the end.
    const QDateTime changed = Scratch::changeTimeOf(copied);
    const QDateTime modified = QFileInfo(copied).lastModified();
    EXPECT_EQ(addedOf(ShelfStore::scan(papers()), QStringLiteral("copied.pdf")), changed);
    EXPECT_EQ(AddedDate::read(copied).date, changed);

    nextMoment();
    const QString renamed = papers() + QStringLiteral("/renamed.pdf");
    // A rename keeps the file and its attributes but moves the change time. The date can therefore
    // only come from what the first scan recorded.
    ASSERT_EQ(::rename(QFile::encodeName(copied).constData(), QFile::encodeName(renamed).constData()), 0);
    EXPECT_NE(Scratch::changeTimeOf(renamed), changed);
    EXPECT_EQ(addedOf(ShelfStore::scan(papers()), QStringLiteral("renamed.pdf")), changed);
    EXPECT_EQ(QFileInfo(renamed).lastModified(), modified);
    EXPECT_EQ(Scratch::read(renamed), QByteArray("paper"));
}

// A binder is no paper: every paper put in it moves its change time, so a listing records no
// date on it and the shelf keeps binders in the order they were made.
TEST_F(ShelfStoreTest, AListingRecordsNoDateOnABinder)
{
    makeBinder(QStringLiteral("Taxes"), 1);
    const QString binder = papers() + QStringLiteral("/Taxes");
    scratch.write(QStringLiteral("Tavelin/Taxes/receipt.pdf"));
    // Without attributes the date would be reported as unsupported rather than missing, and the
    // checks below would say nothing about binders.
    if (AddedDate::read(binder).unsupported)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_TRUE(AddedDate::read(binder).missing);
    // The listing has to happen between the two checks of the binder: it is the step that would
    // record a date.
    EXPECT_EQ(ShelfStore::scanCabinet(papers()).binders.size(), 1);
    EXPECT_TRUE(AddedDate::read(binder).missing);
    EXPECT_TRUE(AddedDate::read(binder + QStringLiteral("/receipt.pdf")).date.has_value()) << "its papers get theirs";
}

TEST_F(ShelfStoreTest, ABurstOfNewFilesCostsOneReload)
{
    ShelfStore store(papers(), papersFolder);
    finish(store.start());
    QSignalSpy files(&store, &ShelfStore::filesChanged);
    // Counted after the start has finished, so the reading made by the start does not add to the
    // result.
    const int before = store.reloadCount();
    // No event loop runs during these writes, so their events pile up and are handled together
    // once eventually() begins to wait.
    for (int i = 0; i < 10; ++i)
        scratch.write(QStringLiteral("Tavelin/copy %1.pdf").arg(i));
    ASSERT_TRUE(eventually([&] { return store.files().size() == 10; }));
    // A second reload could still follow the one that brought the ten papers in. This gives it
    // time to show up before the count is checked.
    idle(400);
    EXPECT_EQ(store.reloadCount(), before + 1);
    ASSERT_EQ(files.count(), 1);
    EXPECT_TRUE(files.first().at(0).toBool()) << "a watched change is animated";
}

TEST_F(ShelfStoreTest, TheWatcherSeesNewBindersTheirPapersAndColours)
{
    ShelfStore store(papers(), papersFolder);
    finish(store.start());
    // The folder comes first and without a colour file. After the short wait the colour file is a
    // change inside the subfolder, not in the papers folder, so the watcher has to look one level
    // down.
    scratch.folder(QStringLiteral("Tavelin/Bills"));
    idle(50);
    makeBinder(QStringLiteral("Bills"), 1);
    ASSERT_TRUE(eventually([&] { return namesOf(store.binders()) == QStringList{QStringLiteral("Bills")}; }));

    scratch.write(QStringLiteral("Tavelin/Bills/gas.pdf"));
    // value(0) gives a default binder while the list is empty, so the condition can be asked at
    // any moment without reading past the end.
    ASSERT_TRUE(eventually([&] { return store.binders().value(0).files.size() == 1; }));

    // No name is added or removed this time, only the contents of the colour file change, and that
    // must be noticed too.
    makeBinder(QStringLiteral("Bills"), 6);
    ASSERT_TRUE(eventually([&] { return store.binders().value(0).color == 6; }));
}

// The folder is read off the main thread: while a large one is read, the main thread's timers
// keep firing. A reading made on the main thread would hold the beat still until it returned.
TEST_F(ShelfStoreTest, TheMainThreadKeepsRunningWhileALargeFolderIsRead)
{
    constexpr int count = 20000;
    scratch.folder(QStringLiteral("Tavelin"));
    for (int i = 0; i < count; ++i) {
        QFile paper(papers() + QStringLiteral("/paper %1.pdf").arg(i));
        ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
    }
    // The timer raises this on the main thread while the reader looks at it from another, hence
    // the atomic.
    std::atomic<int> beats = 0;
    QTimer beat;
    beat.setInterval(5ms);
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start();

    ShelfStore store(papers(), papersFolder);
    // Starts at -1 and not at 0, so a failure shows whether the reader ran without a beat or never
    // ran at all.
    std::atomic<int> beatsWhileReading = -1;
    // The reader holds its finished reading back until three beats have passed. On the main thread
    // this wait would block the timer as well: the deadline would pass with 0 beats and the test
    // would fail instead of hanging.
    store.setReader([&](const QString& folder, ShelfStore::Options options) {
        const int before = beats;
        ShelfStore::Reading reading = ShelfStore::read(folder, options);
        // Not published yet: the beat must go on meanwhile (waited for, within reason).
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // With a beat every 5 ms the three take about 15 ms, so the limit of ten seconds matters
        // only when the main thread is stuck.
        while (beats < before + 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        beatsWhileReading = beats - before;
        return reading;
    });
    // The event loop that runs in here is what lets the timer fire.
    finish(store.start());
    EXPECT_EQ(store.files().size(), count);
    EXPECT_GE(beatsWhileReading, 3) << "the main thread stood still while the folder was read";
}

// Two reloads overlap; whichever order their readings end in, the store shows the newer one.
TEST_F(ShelfStoreTest, AnOlderReadingNeverReplacesANewerOne)
{
    const struct {
        const char* order;
        // The position of a reading in the order in which they were held: 0 is the older and 1 the
        // newer. The other one is then 1 - firstReleased.
        int firstReleased;
    } cases[] = {{"the newer reading ends first", 1}, {"the older reading ends first", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const QString name = QString::fromLatin1(c.order);
        const QString folder = scratch.folder(name);
        scratch.write(name + QStringLiteral("/a.pdf"));
        ShelfStore store(folder, papersFolder);
        // The start uses the ordinary reader, so a.pdf is already published before the spy is
        // connected. The held reader comes in only for the two reloads.
        finish(store.start());
        HeldReadings held;
        store.setReader(held.reader());
        QSignalSpy files(&store, &ShelfStore::filesChanged);

        QCoro::Task<> older = store.reload(false);
        ASSERT_TRUE(held.waitForHeld(1)); // it has read the folder with a.pdf alone
        nextMoment();
        scratch.write(name + QStringLiteral("/b.pdf"));
        // Begun while the first is still held, so this reading sees both papers and the first one
        // saw only a.pdf.
        QCoro::Task<> newer = store.reload(true);
        ASSERT_TRUE(held.waitForHeld(2));

        held.release(c.firstReleased);
        // Waits for the reload whose reading was just released. Waiting for the other one would
        // never end, as its reading is still held. Tasks cannot be copied, so they are moved.
        finish(c.firstReleased == 1 ? std::move(newer) : std::move(older));
        held.release(1 - c.firstReleased);
        finish(c.firstReleased == 1 ? std::move(older) : std::move(newer));

        EXPECT_EQ(namesOf(store.files()), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
        // One signal in both orders. The older reading holds just a.pdf, which the store shows
        // already, so it has nothing to publish when it ends first and must be dropped when it
        // ends last.
        ASSERT_EQ(files.count(), 1);
        EXPECT_TRUE(files.first().at(0).toBool()) << "published by the newer, animated reload";
    }
}

// A reading under way when the store is stopped or destroyed comes back to nothing: a stopped
// store stays empty and quiet, and a destroyed one is never touched (the sanitizer build would
// catch it).
TEST_F(ShelfStoreTest, AReadingEndingAfterTheStoreStoppedOrWentPublishesNothing)
{
    scratch.write(QStringLiteral("Tavelin/a.pdf"));
    HeldReadings held;
    // Held by pointer, so that the test can destroy the store while a reading is still under way.
    auto store = std::make_unique<ShelfStore>(papers(), papersFolder);
    store->setReader(held.reader());
    QSignalSpy files(store.get(), &ShelfStore::filesChanged);

    QCoro::Task<> starting = store->start();
    ASSERT_TRUE(held.waitForHeld(1));
    // The reading is complete but held back, so the stop surely comes before its result.
    store->stop();
    held.release(0);
    finish(std::move(starting));
    EXPECT_TRUE(store->files().isEmpty());
    EXPECT_EQ(files.count(), 0);

    // A stopped store still takes a reload, which gives a second reading to hold while the store
    // is destroyed.
    QCoro::Task<> reloading = store->reload(true);
    ASSERT_TRUE(held.waitForHeld(2));
    store.reset();
    held.release(1);
    // The task has to end although its store is gone; otherwise this would wait without end.
    finish(std::move(reloading));
}

TEST_F(ShelfStoreTest, AStoppedStoreStaysQuiet)
{
    ShelfStore store(papers(), papersFolder);
    // The task is not waited for, so the first reading may still be running when the store is
    // stopped two steps later.
    store.start();
    scratch.write(QStringLiteral("Tavelin/first.pdf")); // an event is on its way when the store stops
    store.stop();
    QSignalSpy files(&store, &ShelfStore::filesChanged);
    // Taken after the stop, so the reading begun by the start is not held against the store.
    const int reloads = store.reloadCount();
    scratch.write(QStringLiteral("Tavelin/second.pdf"));
    idle(500);
    EXPECT_EQ(store.reloadCount(), reloads);
    EXPECT_EQ(files.count(), 0);
    EXPECT_TRUE(store.files().isEmpty());
}

TEST_F(ShelfStoreTest, ADeletedPapersFolderComesBackEmptyAndStillWatched)
{
    ShelfStore store(papers(), papersFolder);
    finish(store.start());
    scratch.write(QStringLiteral("Tavelin/a.pdf"));
    ASSERT_TRUE(eventually([&] { return store.files().size() == 1; }));

    ASSERT_TRUE(QDir(papers()).removeRecursively());
    // Waits for both: the list must become empty, and the store must make the folder again, as its
    // options ask.
    ASSERT_TRUE(eventually([&] { return store.files().isEmpty() && QFileInfo(papers()).isDir(); }));
    // This is a new folder under the old path. A watch on the deleted one would not report the new
    // paper, so its arrival proves that watching began again.
    scratch.write(QStringLiteral("Tavelin/b.pdf"));
    EXPECT_TRUE(eventually([&] { return namesOf(store.files()) == QStringList{QStringLiteral("b.pdf")}; }));
}

TEST_F(ShelfStoreTest, ASingleFolderReloadsAfterAChange)
{
    const QString folder = scratch.folder(QStringLiteral("Locker"));
    ShelfStore store(folder, ShelfStore::Options{});
    finish(store.start());
    scratch.write(QStringLiteral("Locker/passport.pdf"));
    scratch.folder(QStringLiteral("Locker/Sub"));
    // A colour file that would make Sub a binder in the papers folder. Here Sub counts as the
    // second paper beside passport.pdf.
    scratch.write(QStringLiteral("Locker/Sub/.binder"), "{\"color\":1}");
    ASSERT_TRUE(eventually([&] { return store.files().size() == 2; }));
    EXPECT_TRUE(store.binders().isEmpty()) << "without binders every folder is a paper";
}

TEST_F(ShelfStoreTest, ARevokedVolumeStopsTheStoreOnce)
{
    ScratchMount volume(scratch.path(QStringLiteral("Locker")));
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("Locker/passport.pdf"));
    ShelfStore store(scratch.path(QStringLiteral("Locker")), ShelfStore::Options{});
    QSignalSpy revoked(&store, &ShelfStore::revoked);
    finish(store.start());
    ASSERT_EQ(store.files().size(), 1);

    // Detaches the volume at once even if the store still holds it open, so a watch on it cannot
    // make the unmount fail.
    ASSERT_TRUE(volume.unmount());
    ASSERT_TRUE(eventually([&] { return revoked.count() == 1; }));
    EXPECT_TRUE(store.files().isEmpty());
    const int reloads = store.reloadCount();
    // With the volume gone, this lands in the plain folder beneath the mount point, under the same
    // path. A store that began again on that path would pick it up.
    scratch.write(QStringLiteral("Locker/underneath.pdf"));
    idle(300);
    EXPECT_EQ(revoked.count(), 1);
    EXPECT_EQ(store.reloadCount(), reloads) << "a revoked store watches nothing";
}

TEST_F(ShelfStoreTest, AReplacedFolderIsWatchedAnewUnlessStopped)
{
    const QString folder = scratch.folder(QStringLiteral("Locker"));
    ShelfStore store(folder, ShelfStore::Options{});
    finish(store.start());
    // The old folder lives on under another name, and the write that follows makes a new one at
    // the path the store was given.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".old")));
    scratch.write(QStringLiteral("Locker/new.pdf"));
    ASSERT_TRUE(eventually([&] { return namesOf(store.files()) == QStringList{QStringLiteral("new.pdf")}; }));
    // The first paper could have been found by the reading made at the restart alone. A second
    // one, added later, shows that the new folder is being watched.
    scratch.write(QStringLiteral("Locker/newer.pdf"));
    ASSERT_TRUE(eventually([&] { return store.files().size() == 2; })) << "the new folder is watched";

    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".older")));
    scratch.write(QStringLiteral("Locker/late.pdf"));
    // Runs the event loop just long enough for the store to learn of the rename before it is
    // stopped.
    idle(50);
    store.stop(); // the restart is pending: stopping cancels it
    const int reloads = store.reloadCount();
    // Leaves ample time for a restart that was not cancelled to read late.pdf and raise the count.
    idle(700);
    EXPECT_EQ(store.reloadCount(), reloads);
    EXPECT_TRUE(store.files().isEmpty());
}

} // namespace
