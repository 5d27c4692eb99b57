/*
 * Puts real files, folders and links through PutAway::put and checks both the outcome and the
 * disk. A put makes the destination if needed, then takes the items in order: one already there is
 * skipped, one that can't go gets a sentence in problems, and the rest are moved or copied under
 * the first free name. A move that can't remove its source keeps the copy and says so in
 * copiedInstead. Small mounted volumes and a child process under another user bring about the
 * failures a plain temporary folder can't.
 */
#include "files/PutAway.h"

#include "files/FileName.h"
#include "platform/files/FileOps.h"

#include "../platform/files/ChildProcess.h"
#include "Scratch.h"

#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

using Outcome = PutAway::Outcome;

class PutAwayTest : public ::testing::Test {
protected:
    // Gives the path without making the folder. Tests that need it beforehand create it, the
    // others leave that to put.
    QString papers() const { return scratch.path(QStringLiteral("Tavelin")); }
    QString inPapers(const QString& name) const { return papers() + u'/' + name; }

    Scratch scratch;
};

TEST_F(PutAwayTest, FreeNamesNumberTheStem)
{
    // The number goes before the last dot, so "archive.tar.gz" becomes "archive.tar 2.gz". A dot
    // at the very end starts no extension, so "notes." takes its number after the dot.
    const struct {
        const char* name;
        const char* second;
        const char* third;
    } cases[] = {
        {"report.pdf", "report 2.pdf", "report 3.pdf"},
        {"archive.tar.gz", "archive.tar 2.gz", "archive.tar 3.gz"},
        {"README", "README 2", "README 3"},
        {"notes.", "notes. 2", "notes. 3"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(PutAway::uniqueDestination(name, papers()), inPapers(name));
        scratch.write(QStringLiteral("Tavelin/") + name);
        // The file written just above is what takes the name. The next answer moves on to 2, and
        // to 3 once that one is written as well.
        EXPECT_EQ(PutAway::uniqueDestination(name, papers()), inPapers(QString::fromUtf8(c.second)));
        scratch.write(QStringLiteral("Tavelin/") + QString::fromUtf8(c.second));
        EXPECT_EQ(PutAway::uniqueDestination(name, papers()), inPapers(QString::fromUtf8(c.third)));
    }
    ::symlink("nowhere", QFile::encodeName(inPapers(QStringLiteral("dangling.pdf"))).constData());
    // A test for existence that follows links would find nothing behind this one and call the name
    // free.
    EXPECT_EQ(PutAway::uniqueDestination(QStringLiteral("dangling.pdf"), papers()), inPapers(QStringLiteral("dangling 2.pdf")))
        << "a dangling link takes its name";
}

TEST_F(PutAwayTest, FilesFoldersAndLinksAreMovedUnderFreeNames)
{
    // Chopping the 9 characters of "/plan.txt" leaves the path of the Trip folder itself. The last
    // item is only a path so far: the link is made below, in the Desk folder that writing plan.txt
    // has created.
    const QStringList items{
        scratch.write(QStringLiteral("one/report.pdf"), "1"),
        scratch.write(QStringLiteral("two/report.pdf"), "2"),
        scratch.write(QStringLiteral("three/report.pdf"), "3"),
        scratch.write(QStringLiteral("Desk/Trip/plan.txt"), "plan").chopped(9),
        scratch.path(QStringLiteral("Desk/shortcut")),
    };
    ::symlink("/etc/hostname", QFile::encodeName(items[4]).constData());

    // The three reports come from different folders and clash only with each other, so the batch
    // has to count the names it has just used: report, 2, 3.
    const Outcome outcome = PutAway::put(items, papers(), false);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.placed, (QStringList{inPapers(QStringLiteral("report.pdf")), inPapers(QStringLiteral("report 2.pdf")),
                                           inPapers(QStringLiteral("report 3.pdf")), inPapers(QStringLiteral("Trip")),
                                           inPapers(QStringLiteral("shortcut"))}));
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("report 3.pdf"))), "3");
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("Trip/plan.txt"))), "plan");
    // The link itself is moved. Following it would have left a copy of the file it points to.
    EXPECT_TRUE(QFileInfo(inPapers(QStringLiteral("shortcut"))).isSymLink());
    EXPECT_TRUE(Scratch::names(scratch.path(QStringLiteral("Desk"))).isEmpty());
    EXPECT_TRUE(outcome.copiedInstead.isEmpty());
}

// A large batch from one folder learns its items' kinds from one listing of it: a link to a paper
// already there is still skipped, a folder holding the papers folder still refused, and an item
// gone since the batch began still gets its sentence.
TEST_F(PutAwayTest, ALargeBatchFromOneFolderKeepsEveryItemsChecks)
{
    const QString top = scratch.write(QStringLiteral("Tavelin/top.pdf"));
    QStringList items;
    for (int i = 0; i < 100; ++i)
        items.append(scratch.write(QStringLiteral("Desk/paper %1.pdf").arg(i)));
    const QString shortcut = scratch.path(QStringLiteral("Desk/top shortcut"));
    ASSERT_EQ(::symlink(QFile::encodeName(top).constData(), QFile::encodeName(shortcut).constData()), 0);
    const QString trip = scratch.write(QStringLiteral("Desk/Trip/plan.txt")).chopped(9);
    // Besides the papers, the batch holds a link to a paper already there, a folder to move, a
    // path where nothing exists, and the scratch folder, which holds the destination.
    items += {shortcut, trip, scratch.path(QStringLiteral("Desk/gone.pdf")), scratch.path()};

    const Outcome outcome = PutAway::put(items, papers(), false);
    // 100 papers and Trip make 101. The link is skipped without a sentence, so the 2 problems
    // belong to the missing item and to the scratch folder.
    EXPECT_EQ(outcome.placed.size(), 101);
    // Placed paths keep the order of the items, so Trip comes after the papers.
    EXPECT_EQ(outcome.placed.last(), inPapers(QStringLiteral("Trip")));
    EXPECT_EQ(outcome.problems.size(), 2) << outcome.problems.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(shortcut).isSymLink()) << "already there, so left where it was";
    EXPECT_EQ(Scratch::names(scratch.path(QStringLiteral("Desk"))), QStringList{QStringLiteral("top shortcut")});
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("Trip/plan.txt"))), "paper");
}

TEST_F(PutAwayTest, CopiesLeaveTheSourceAndGoIntoBinders)
{
    const QString source = scratch.write(QStringLiteral("Desk/scan.pdf"), "scan");
    const QString binder = papers() + QStringLiteral("/Tax");
    // Naming one source twice is no mistake when copying: each mention gives a copy, the second
    // numbered 2. The binder doesn't exist yet and is made on the way.
    const Outcome outcome = PutAway::put({source, source}, binder, true);
    EXPECT_EQ(outcome.placed, (QStringList{binder + QStringLiteral("/scan.pdf"), binder + QStringLiteral("/scan 2.pdf")}));
    EXPECT_EQ(Scratch::read(source), "scan");
}

TEST_F(PutAwayTest, ItemsAlreadyThereAreSkippedAndBinderPapersMoveUp)
{
    const QString top = scratch.write(QStringLiteral("Tavelin/top.pdf"));
    const QString inBinder = scratch.write(QStringLiteral("Tavelin/Work/deep.pdf"));
    // The system refuses a regular file's path with a slash at its end, so the second spelling is
    // recognised only if the slash is dropped first. The binder paper isn't directly in the papers
    // folder, so it doesn't count as already there and moves up.
    const Outcome outcome = PutAway::put({top, top + u'/', inBinder}, papers(), false);
    EXPECT_EQ(outcome.placed, QStringList{inPapers(QStringLiteral("deep.pdf"))});
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_TRUE(FileOps::exists(top));

    // Reached through a linked folder, or a link to a paper there: already there all the same.
    const QString alias = scratch.path(QStringLiteral("Papers alias"));
    ::symlink(QFile::encodeName(papers()).constData(), QFile::encodeName(alias).constData());
    const QString shortcut = scratch.folder(QStringLiteral("Desk")) + QStringLiteral("/top shortcut");
    ::symlink(QFile::encodeName(top).constData(), QFile::encodeName(shortcut).constData());
    // Comparing the paths as text would miss all three. Filing them would turn top.pdf into "top
    // 2.pdf", though it has no other place to come from.
    const Outcome again = PutAway::put({alias + QStringLiteral("/top.pdf"), alias + QStringLiteral("/deep.pdf"), shortcut}, papers(), false);
    EXPECT_EQ(again, Outcome{});
    EXPECT_EQ(Scratch::names(papers()), (QStringList{QStringLiteral("Work"), QStringLiteral("deep.pdf"), QStringLiteral("top.pdf")}));
    EXPECT_TRUE(QFileInfo(shortcut).isSymLink());
}

TEST_F(PutAwayTest, RefusesTheFolderItselfItsAncestorsAndHiddenItems)
{
    scratch.folder(QStringLiteral("Tavelin"));
    // "Tav" is the beginning of "Tavelin" as text but not a folder above it. Ancestors must be
    // compared by whole components, or this sibling would be refused.
    const QString sibling = scratch.write(QStringLiteral("Tav/keep.txt")).chopped(9);
    const QString link = scratch.path(QStringLiteral("Alias"));
    ::symlink(QFile::encodeName(papers()).constData(), QFile::encodeName(link).constData());
    const QString env = scratch.write(QStringLiteral("Desk/.env"));

    // "Alias" and "Desk/.." only turn out to hold the papers folder once they are resolved, yet
    // the sentences name them as they were given. ".." also starts with a dot and still gets the
    // sentence about holding the folder, so that check goes before the one for hidden names.
    const Outcome outcome =
        PutAway::put({papers(), scratch.path(), link, QStringLiteral("/"), env, scratch.path(QStringLiteral("Desk/..")), sibling},
                     papers(), false);
    const QString holds = QStringLiteral("” holds the Tavelin folder, so it can't go inside it.");
    EXPECT_EQ(outcome.problems,
              (QStringList{QStringLiteral("“Tavelin") + holds, QStringLiteral("“") + FileName::last(scratch.path()) + holds,
                           QStringLiteral("“Alias") + holds, QStringLiteral("“/") + holds,
                           QStringLiteral("“.env” is a hidden file, so it wouldn't show on a shelf. Rename it without the dot first."),
                           QStringLiteral("“..") + holds}));
    EXPECT_EQ(outcome.placed, QStringList{inPapers(QStringLiteral("Tav"))}) << "a sibling that only shares letters is fine";
    EXPECT_TRUE(FileOps::exists(env));
}

// Paths come as a drop or a command line gives them: relative, with doubled slashes, "." and ".."
// components or a trailing slash. Each item is found and filed under its own name.
TEST_F(PutAwayTest, ItemsAreFoundHoweverTheirPathIsSpelled)
{
    const struct {
        const char* given; // under the scratch folder; "@" for the scratch folder relative to the working one
        const char* placed;
    } cases[] = {
        {"drop//double.pdf", "double.pdf"},
        {"drop/./dot.pdf", "dot.pdf"},
        {"drop/sub/../up.pdf", "up.pdf"},
        {"drop/folder/", "folder"},
        {"@drop/relative.pdf", "relative.pdf"},
        {"@./drop/dotted.pdf", "dotted.pdf"},
    };
    // The working directory belongs to the whole process, so it is put back below for the tests
    // that follow. The loop uses only EXPECT, which doesn't return early, so the line that
    // restores it is reached.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    for (const auto& c : cases) {
        const QString given = QString::fromUtf8(c.given);
        const QString placed = QString::fromUtf8(c.placed);
        // The folder case needs a folder, which writing a file inside it creates.
        if (placed == u"folder")
            scratch.write(QStringLiteral("drop/folder/inside.pdf"));
        else
            scratch.write(QStringLiteral("drop/") + placed, c.placed);
        // The system looks up "sub" before it steps back over "..", so "drop/sub/../up.pdf" can be
        // found only while this folder exists.
        scratch.folder(QStringLiteral("drop/sub"));
        // "@drop/relative.pdf" becomes "drop/relative.pdf", which is looked up from the working
        // directory. The others are joined as plain text, so their doubled slashes and dots reach
        // put as written.
        const QString item = given.startsWith(u'@') ? given.mid(1) : scratch.path() + u'/' + given;
        const Outcome outcome = PutAway::put({item}, papers(), false);
        EXPECT_EQ(outcome.placed, QStringList{inPapers(placed)}) << c.given << ": " << outcome.problems.join(u'\n').toStdString();
        EXPECT_FALSE(FileOps::exists(scratch.path(QStringLiteral("drop/") + placed))) << c.given;
    }
    QDir::setCurrent(previous);
    // Each single file holds its own name, so this shows that the right file was filed and not
    // just one under the right name.
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("relative.pdf"))), "relative.pdf");
}

TEST_F(PutAwayTest, AnEmptyListStillMakesTheFolder)
{
    // A default Outcome means nothing placed, no problems and nothing copied instead. The folder
    // is made all the same.
    EXPECT_EQ(PutAway::put({}, papers(), false), Outcome{});
    EXPECT_TRUE(QFileInfo(papers()).isDir());
}

TEST_F(PutAwayTest, AVanishedSourceGivesOneSentenceAndTouchesNothing)
{
    // The destination already has a paper of that name. A failed put must neither replace it nor
    // leave a "gone 2.pdf" beside it.
    scratch.write(QStringLiteral("Tavelin/gone.pdf"), "someone else's");
    const QString gone = scratch.path(QStringLiteral("Desk/gone.pdf"));
    const Outcome moved = PutAway::put({gone}, papers(), false);
    EXPECT_EQ(moved.problems, QStringList{QStringLiteral("Couldn't put away “gone.pdf”. No such file or directory.")});
    const Outcome copied = PutAway::put({gone}, papers(), true);
    EXPECT_EQ(copied.problems, QStringList{QStringLiteral("Couldn't copy “gone.pdf”. No such file or directory.")});
    EXPECT_EQ(Scratch::names(papers()), QStringList{QStringLiteral("gone.pdf")});
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("gone.pdf"))), "someone else's");
}

TEST_F(PutAwayTest, RacingPutAwaysEachPlaceTheirFileOnce)
{
    // Many batches of same-named files at once: each batch's list of names goes stale as the
    // others file, so the names they choose clash and must be chosen again, for moves and copies.
    constexpr int runs = 50;
    // 50 runs of 4 make 200 sources for each mode. Each holds its own number from 0 to 199, as in
    // 2 * 4 + 3 = 11, so a lost or replaced file shows in the contents.
    constexpr int perRun = 4;
    for (const bool copy : {false, true}) {
        const QString folder = scratch.folder(copy ? QStringLiteral("Copies") : QStringLiteral("Moves"));
        QList<QStringList> batches;
        for (int i = 0; i < runs; ++i) {
            QStringList batch;
            for (int j = 0; j < perRun; ++j)
                batch.append(scratch.write(QStringLiteral("drop %1-%2/report.pdf").arg(i).arg(j), QByteArray::number(i * perRun + j)));
            batches.append(batch);
        }

        // All batches are started before the first result is waited for. Waiting inside this loop
        // would run them one after another, and no names would clash.
        QList<QFuture<Outcome>> filings;
        for (const QStringList& batch : batches)
            filings.append(QtConcurrent::run([batch, folder, copy] { return PutAway::put(batch, folder, copy); }));
        QSet<QByteArray> contents;
        for (QFuture<Outcome>& filing : filings) {
            const Outcome outcome = filing.result();
            ASSERT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
            ASSERT_EQ(outcome.placed.size(), perRun);
            for (const QString& placed : outcome.placed)
                contents.insert(Scratch::read(placed));
        }
        EXPECT_EQ(Scratch::names(folder).size(), runs * perRun) << "copy " << copy;
        // The names alone can't show a mix-up: 200 distinct contents prove that each source
        // arrived exactly once.
        EXPECT_EQ(contents.size(), runs * perRun) << "no file replaced another";
        for (const QStringList& batch : batches) {
            for (const QString& source : batch)
                EXPECT_EQ(FileOps::exists(source), copy);
        }
    }
}

TEST_F(PutAwayTest, ABatchNumbersOnBesideNumberedNames)
{
    // 3 is free between 2 and 4. "report 03.pdf" is a different name from "report 3.pdf" and
    // doesn't take that number.
    for (const char* name : {"report.pdf", "report 2.pdf", "report 4.pdf", "report 03.pdf"})
        scratch.write(QStringLiteral("Tavelin/") + QString::fromUtf8(name), "old");
    QStringList sources;
    for (int i = 0; i < 3; ++i)
        sources.append(scratch.write(QStringLiteral("drop %1/report.pdf").arg(i)));
    const Outcome outcome = PutAway::put(sources, papers(), false);
    // The gap is filled first. Then 4 is taken and has to be stepped over, which gives 3, 5 and 6.
    EXPECT_EQ(outcome.placed, (QStringList{inPapers(QStringLiteral("report 3.pdf")), inPapers(QStringLiteral("report 5.pdf")),
                                           inPapers(QStringLiteral("report 6.pdf"))}));
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("report 4.pdf"))), "old");
}

// Batch after batch into one folder while another writer takes and frees names there: each batch
// takes the first name free at its time, and nothing another wrote is replaced.
TEST_F(PutAwayTest, BatchesKeepTheFreeNameRuleWhileOthersChangeTheFolder)
{
    for (const char* name : {"report.pdf", "report 2.pdf"})
        scratch.write(QStringLiteral("Tavelin/") + QString::fromUtf8(name), "old");
    // Files count papers named report.pdf and returns the names they were given. The batch number
    // is part of the source folders' names, so one drop doesn't write into those of another.
    const auto drop = [&](int batch, int count) {
        QStringList sources;
        for (int i = 0; i < count; ++i)
            sources.append(scratch.write(QStringLiteral("drop %1-%2/report.pdf").arg(batch).arg(i), "ours"));
        const Outcome outcome = PutAway::put(sources, papers(), false);
        EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
        QStringList names;
        for (const QString& placed : outcome.placed)
            names.append(FileName::last(placed));
        return names;
    };
    EXPECT_EQ(drop(0, 1), QStringList{QStringLiteral("report 3.pdf")});

    scratch.write(QStringLiteral("Tavelin/report 4.pdf"), "theirs");
    ASSERT_TRUE(QFile::remove(inPapers(QStringLiteral("report 2.pdf"))));
    // 2 has just been freed, and 3 and 4 are taken, so the second paper gets 5. Counting on from
    // the last number given would miss the freed name.
    EXPECT_EQ(drop(1, 2), (QStringList{QStringLiteral("report 2.pdf"), QStringLiteral("report 5.pdf")}));

    ASSERT_TRUE(QFile::remove(inPapers(QStringLiteral("report.pdf"))));
    scratch.write(QStringLiteral("Tavelin/report 6.pdf"), "theirs");
    // The plain name counts as free again once its file is gone, and it goes before any number. 2
    // to 6 are taken, so the other paper gets 7.
    EXPECT_EQ(drop(2, 2), (QStringList{QStringLiteral("report.pdf"), QStringLiteral("report 7.pdf")}));

    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("report 4.pdf"))), "theirs");
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("report 6.pdf"))), "theirs");
    // The plain name and the numbers 2 to 7, with no gap left and nothing replaced.
    EXPECT_EQ(Scratch::names(papers()).size(), 7);
}

TEST_F(PutAwayTest, ALongNameShortensItsStemToTakeANumber)
{
    // 251 letters and ".pdf": a name of exactly 255 bytes, the most a file system takes.
    const QString name = QString(251, u'n') + QStringLiteral(".pdf");
    // " 2" needs two bytes, so the stem gives up two letters: 249 + 2 + 4 is 255 again. The
    // extension is kept whole.
    const QString numbered = QString(249, u'n') + QStringLiteral(" %1.pdf");
    QStringList sources;
    for (int i = 0; i < 3; ++i)
        sources.append(scratch.write(QStringLiteral("drop %1/").arg(i) + name, QByteArray::number(i)));
    // Copies go first because they leave the sources for the moves. The other way round there
    // would be nothing left to copy.
    for (const bool copy : {true, false}) {
        const Outcome batch = PutAway::put(sources.mid(0, 2), papers(), copy);
        // A single item and a batch must shorten and number alike, so the single one carries on
        // right where the batch stopped.
        const Outcome alone = PutAway::put(sources.mid(2), papers(), copy);
        EXPECT_TRUE(batch.problems.isEmpty() && alone.problems.isEmpty()) << (batch.problems + alone.problems).join(u'\n').toStdString();
        // The copies take the plain name, 2 and 3. The moves find those taken and go on with 4, 5
        // and 6.
        const int first = copy ? 1 : 4;
        const QStringList expected{first == 1 ? inPapers(name) : inPapers(numbered.arg(first)), inPapers(numbered.arg(first + 1))};
        EXPECT_EQ(batch.placed, expected) << "copy " << copy;
        EXPECT_EQ(alone.placed, QStringList{inPapers(numbered.arg(first + 2))}) << "copy " << copy;
    }
    // 6 went to the move of the third source, whose content is "2".
    EXPECT_EQ(Scratch::read(inPapers(numbered.arg(6))), "2");
}

TEST_F(PutAwayTest, AFullVolumeLeavesTheSourceAndNoPartialFile)
{
    // The papers folder is a volume of its own, so even a move has to write all the bytes there
    // before the source may be removed.
    ScratchMount volume(papers(), "size=1m");
    REQUIRE_MOUNT(volume);
    // 3 MiB can't fit into the 1 MiB volume, so the writing fails partway through.
    const QString big = scratch.write(QStringLiteral("Desk/big.iso"), QByteArray(3 << 20, 'x'));
    for (const bool copy : {true, false}) {
        const Outcome outcome = PutAway::put({big}, papers(), copy);
        EXPECT_EQ(outcome.problems, QStringList{QStringLiteral("Couldn't %1 “big.iso”. There isn't enough space.")
                                                    .arg(copy ? QStringLiteral("copy") : QStringLiteral("put away"))});
        EXPECT_TRUE(outcome.placed.isEmpty());
        // The part already written has to be removed again, for a copy as well as for a move, and
        // the loop's second round starts from an empty folder.
        EXPECT_TRUE(Scratch::names(papers()).isEmpty());
        EXPECT_EQ(QFileInfo(big).size(), 3 << 20);
    }
}

TEST_F(PutAwayTest, AReadOnlyDestinationLeavesTheSource)
{
    ScratchMount volume(papers());
    REQUIRE_MOUNT(volume);
    // The volume is read-only but reachable, so the refusal comes from the file system and not
    // from a missing folder.
    ASSERT_TRUE(volume.makeReadOnly());
    const QString source = scratch.write(QStringLiteral("Desk/a.pdf"), "a");
    const Outcome outcome = PutAway::put({source}, papers(), false);
    EXPECT_EQ(outcome.problems, QStringList{QStringLiteral("Couldn't put away “a.pdf”. Read-only file system.")});
    EXPECT_EQ(Scratch::read(source), "a");
    EXPECT_TRUE(Scratch::names(papers()).isEmpty());
}

TEST_F(PutAwayTest, ASourceOnAReadOnlyVolumeIsCopiedInstead)
{
    ScratchMount volume(scratch.path(QStringLiteral("Camera")));
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("Camera/IMG_1.jpg"), "photo");
    scratch.write(QStringLiteral("Camera/Trip/IMG_2.jpg"), "trip");
    // The photos have to be written before this, as the volume takes no more changes afterwards.
    ASSERT_TRUE(volume.makeReadOnly());
    const Outcome outcome =
        PutAway::put({scratch.path(QStringLiteral("Camera/IMG_1.jpg")), scratch.path(QStringLiteral("Camera/Trip"))}, papers(), false);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
    // A source that can't be removed is no problem as long as its copy is complete: the item is
    // placed and its name is listed here. The Trip folder counts as one item, whatever it holds.
    EXPECT_EQ(outcome.copiedInstead, (QStringList{QStringLiteral("IMG_1.jpg"), QStringLiteral("Trip")}));
    EXPECT_EQ(outcome.placed, (QStringList{inPapers(QStringLiteral("IMG_1.jpg")), inPapers(QStringLiteral("Trip"))}));
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("Trip/IMG_2.jpg"))), "trip");
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("Camera/IMG_1.jpg"))), "photo");
}

// Permission checks run as "nobody" in a child: root would pass them all. The child reports the
// outcome's sentences through a pipe.
QStringList sentencesAsNobody(const QStringList& items, const QString& into, bool copy, QStringList* copiedInstead = nullptr)
{
    // The child has its own copy of memory, so an Outcome made there is lost to the parent. The
    // text written to this pipe is what comes back.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {QStringLiteral("no pipe")};
    // The status is known only once the child has ended, and the pipe is read after that. The text
    // therefore has to fit into the pipe's buffer, or the child would wait in write for a reader.
    const int status = inChild([&] {
        ::close(pipe[0]);
        // 99 tells that the change of user failed and 98 that the text wasn't written whole.
        // Without them a broken setup would look like an outcome with no problems.
        if (!becomeNobody())
            return 99;
        const Outcome outcome = PutAway::put(items, into, copy);
        // A tab parts the problems from the copied names and line breaks part the entries, so the
        // names used in these tests may contain neither.
        const QByteArray text = (outcome.problems.join(u'\n') + u'\t' + outcome.copiedInstead.join(u'\n')).toUtf8();
        return ::write(pipe[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 98;
    });
    ::close(pipe[1]);
    QByteArray text;
    char buffer[4096];
    // read gives 0 only when no write end is open any more, which is why the parent closed its own
    // first. Otherwise this loop would not end.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipe[0]);
    if (status != 0)
        return {QStringLiteral("child failed with %1").arg(status)};
    const QStringList parts = QString::fromUtf8(text).split(u'\t');
    if (copiedInstead)
        *copiedInstead = parts.value(1).split(u'\n', Qt::SkipEmptyParts);
    // Splitting an empty text would give one empty sentence. Skipping empty parts makes no
    // problems an empty list, which callers test for.
    return parts.value(0).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(PutAwayTest, AFolderWeMayNotWriteGivesThePermissionSentence)
{
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    // The child may enter the scratch folder, read the paper and take it out of Desk. That leaves
    // the papers folder, which only its owner may write to, as the one thing that can refuse.
    const QString desk = scratch.folder(QStringLiteral("Desk"));
    ::chmod(QFile::encodeName(desk).constData(), 0777);
    const QString source = scratch.write(QStringLiteral("Desk/a.pdf"), "a");
    ::chmod(QFile::encodeName(source).constData(), 0666);
    scratch.folder(QStringLiteral("Tavelin"));
    ::chmod(QFile::encodeName(papers()).constData(), 0755);

    EXPECT_EQ(sentencesAsNobody({source}, papers(), false),
              QStringList{QStringLiteral("Couldn't put away “a.pdf”. Tavelin isn't allowed into that folder yet. Check the folder's permissions.")});
    // The refusal comes while filing, so the source must still be whole, even though the child had
    // the right to remove it.
    EXPECT_EQ(Scratch::read(source), "a");
    EXPECT_TRUE(Scratch::names(papers()).isEmpty());
}

TEST_F(PutAwayTest, ASourceWeMayNotRemoveIsCopiedInsteadForAnOrdinaryUser)
{
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    // Removing a file takes write permission on its folder, not on the file. The child can read
    // rules.pdf but can't take it out of Shared.
    const QString shared = scratch.folder(QStringLiteral("Shared"));
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    const QString source = scratch.write(QStringLiteral("Shared/rules.pdf"), "rules");
    ::chmod(QFile::encodeName(source).constData(), 0644);
    // The papers folder is handed to the child's user, so writing the copy succeeds and only
    // removing the source fails.
    scratch.folder(QStringLiteral("Tavelin"));
    ::chown(QFile::encodeName(papers()).constData(), 65534, 65534);

    QStringList copied;
    EXPECT_TRUE(sentencesAsNobody({source}, papers(), false, &copied).isEmpty());
    // The copy is kept and reported by name instead of being undone. The source stays readable
    // where it was.
    EXPECT_EQ(copied, QStringList{QStringLiteral("rules.pdf")});
    EXPECT_EQ(Scratch::read(inPapers(QStringLiteral("rules.pdf"))), "rules");
    EXPECT_EQ(Scratch::read(source), "rules");
}

// The lists are taken by value because the coroutine goes on after the call that started it, when
// the caller's temporaries are gone. The outcome is a reference and has to outlive the task.
QCoro::Task<> awaitPutAway(std::optional<Outcome>& outcome, QStringList items, QString into)
{
    outcome = co_await PutAway::run(std::move(items), std::move(into), false);
}

TEST_F(PutAwayTest, RunFilesOffTheMainThread)
{
    const QString source = scratch.write(QStringLiteral("Desk/a.pdf"));
    // Declared before the task, so it is destroyed after it. It stays empty until the coroutine
    // resumes with the result, and that is what the wait below looks for.
    std::optional<Outcome> outcome;
    auto running = awaitPutAway(outcome, {source}, papers());
    ASSERT_TRUE(eventually([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->placed, QStringList{inPapers(QStringLiteral("a.pdf"))});
}

} // namespace
