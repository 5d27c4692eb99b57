/*
 * Looks at, moves and stamps items by bare name within an OpenFolder, on files laid out under a
 * Scratch folder. The tests open the folders first, act through them, then read the outcome back
 * by full path, so the result doesn't rest on the object under test. Links in the layouts show
 * whether a name was followed, and errors are compared as errno numbers. The last test mounts a
 * second file system to reach the case a rename can't serve.
 */
#include "platform/files/OpenFolder.h"

#include "platform/files/AddedDate.h"

#include "../../files/Scratch.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

// Flattens the optional error so that one comparison covers success and failure. No errno is 0,
// which leaves it free to mean that the move reported no error.
int errorOf(const FileOps::Moved& moved)
{
    return moved.error ? moved.error->code() : 0;
}

class OpenFolderTest : public ::testing::Test {
protected:
    Scratch scratch;
};

TEST_F(OpenFolderTest, KnowsWhatANameIsWithoutFollowingLinks)
{
    scratch.write(QStringLiteral("from/file.pdf"));
    scratch.folder(QStringLiteral("from/folder"));
    // The target is relative to the link's own folder, so the link leads to from/folder. A look
    // that followed it would answer folder instead of link.
    ASSERT_EQ(::symlink("folder", QFile::encodeName(scratch.path(QStringLiteral("from/link"))).constData()), 0);
    const OpenFolder from(scratch.path(QStringLiteral("from")));
    ASSERT_TRUE(from.isOpen());
    EXPECT_EQ(from.kindOf("file.pdf"), OpenFolder::Kind::file);
    EXPECT_EQ(from.kindOf("folder"), OpenFolder::Kind::folder);
    EXPECT_EQ(from.kindOf("link"), OpenFolder::Kind::link);
    EXPECT_EQ(from.kindOf("gone"), OpenFolder::Kind::missing);
    // The link leads to from/folder, whose parent is from again: another spelling of the path, but
    // the same folder.
    EXPECT_TRUE(from.isSame(OpenFolder(scratch.path(QStringLiteral("from/link/..")))));
    EXPECT_FALSE(from.isSame(OpenFolder(scratch.path(QStringLiteral("from/folder")))));
    // A folder that can't be opened still gives an object, so callers have to ask isOpen().
    EXPECT_FALSE(OpenFolder(scratch.path(QStringLiteral("nowhere"))).isOpen());
}

// A batch's many looks are answered from one listing, as the folder was when read, and a name not in
// it is looked at; a few looks take no listing, so each sees the folder as it is.
TEST_F(OpenFolderTest, ManyLooksAreAnsweredFromOneListing)
{
    // The two counts lie on either side of the point where readKindsFor takes a listing, so one
    // body checks both ways of answering.
    for (const qsizetype looks : {1, 1000}) {
        // The first round leaves the link "later" and a folder under the PDF's name, and making
        // them again in the second round would fail.
        QDir(scratch.path(QStringLiteral("from"))).removeRecursively();
        scratch.write(QStringLiteral("from/file.pdf"));
        scratch.write(QStringLiteral("from/becomes a folder.pdf"));
        scratch.folder(QStringLiteral("from/folder"));
        ASSERT_EQ(::symlink("folder", QFile::encodeName(scratch.path(QStringLiteral("from/link"))).constData()), 0);
        OpenFolder from(scratch.path(QStringLiteral("from")));
        from.readKindsFor(looks);

        // These changes come after readKindsFor on purpose: one name turns from a file into a
        // folder and another is new, which tells a remembered answer from a fresh look.
        ASSERT_TRUE(QFile::remove(scratch.path(QStringLiteral("from/becomes a folder.pdf"))));
        scratch.folder(QStringLiteral("from/becomes a folder.pdf"));
        ASSERT_EQ(::symlink("folder", QFile::encodeName(scratch.path(QStringLiteral("from/later"))).constData()), 0);

        EXPECT_EQ(from.kindOf("file.pdf"), OpenFolder::Kind::file) << looks;
        EXPECT_EQ(from.kindOf("folder"), OpenFolder::Kind::folder) << looks;
        EXPECT_EQ(from.kindOf("link"), OpenFolder::Kind::link) << looks;
        // The link is newer than any listing, yet it is found in both rounds: absence from the
        // listing isn't taken to mean missing.
        EXPECT_EQ(from.kindOf("later"), OpenFolder::Kind::link) << looks;
        EXPECT_EQ(from.kindOf("gone"), OpenFolder::Kind::missing) << looks;
        // One look sees the folder that is there now, while a thousand looks get the kind noted
        // before the swap, which was file.
        EXPECT_EQ(from.kindOf("becomes a folder.pdf"), looks == 1 ? OpenFolder::Kind::folder : OpenFolder::Kind::file) << looks;
    }
}

// A move by name never replaces, and what fails it loses nothing.
TEST_F(OpenFolderTest, MovesByNameWithoutReplacing)
{
    scratch.write(QStringLiteral("from/file.pdf"), "moved");
    scratch.write(QStringLiteral("from/second.pdf"), "second");
    scratch.write(QStringLiteral("into/taken.pdf"), "kept");
    const OpenFolder from(scratch.path(QStringLiteral("from")));
    const OpenFolder into(scratch.path(QStringLiteral("into")));

    EXPECT_EQ(errorOf(from.moveTo("file.pdf", into, "new.pdf")), 0);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("into/new.pdf"))), "moved");
    EXPECT_EQ(Scratch::names(scratch.path(QStringLiteral("from"))), QStringList{QStringLiteral("second.pdf")});

    EXPECT_EQ(errorOf(from.moveTo("second.pdf", into, "taken.pdf")), EEXIST);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("into/taken.pdf"))), "kept");
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("from/second.pdf"))), "second");

    EXPECT_EQ(errorOf(from.moveTo("gone.pdf", into, "gone.pdf")), ENOENT);
    // Opening this folder fails, and a move into it reports ENOENT, just as a missing source does,
    // with the source left in place.
    const OpenFolder missing(scratch.path(QStringLiteral("missing")));
    EXPECT_EQ(errorOf(from.moveTo("second.pdf", missing, "second.pdf")), ENOENT);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("from/second.pdf"))), "second");
}

// The filing date is written on the item named in the folder, never on what a link there names.
TEST_F(OpenFolderTest, StampsTheNamedItemWithoutFollowingLinks)
{
    const QString paper = scratch.write(QStringLiteral("into/paper.pdf"));
    const QString target = scratch.write(QStringLiteral("target.pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(scratch.path(QStringLiteral("into/link.pdf"))).constData()), 0);
    const OpenFolder into(scratch.path(QStringLiteral("into")));

    // One millisecond of slack, so that a stamp which lost a fraction on being stored still counts
    // as not earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    // stamp() gives back an error, so false means that the date was written and true, as for the
    // two names below, that it wasn't.
    EXPECT_FALSE(into.stamp("paper.pdf"));
    const std::optional<QDateTime> stamped = AddedDate::read(paper).date;
    ASSERT_TRUE(stamped);
    EXPECT_GE(*stamped, before);

    EXPECT_TRUE(into.stamp("link.pdf")) << "Linux takes no user attributes on a link";
    // The refusal alone doesn't prove the point: the target must also have no date, or the stamp
    // went through the link.
    EXPECT_EQ(AddedDate::read(target).date, std::nullopt);
    EXPECT_TRUE(into.stamp("gone.pdf"));
}

// Where a rename cannot do it, the move by paths does: across file systems a copy, and the source
// goes once the copy is complete.
TEST_F(OpenFolderTest, AMoveAcrossFileSystemsFallsBackToACopy)
{
    ScratchMount volume(scratch.path(QStringLiteral("volume")), "size=4m");
    REQUIRE_MOUNT(volume);
    scratch.write(QStringLiteral("volume/file.pdf"), "pdf");
    scratch.write(QStringLiteral("into/taken.pdf"), "kept");
    // Opened after the mount, since a descriptor taken earlier would stay on the folder underneath
    // it.
    const OpenFolder from(scratch.path(QStringLiteral("volume")));
    const OpenFolder into(scratch.path(QStringLiteral("into")));

    // The refused move comes first, so the next one also proves that the source outlived it. The
    // copy has to refuse a taken name just as the rename does.
    EXPECT_EQ(errorOf(from.moveTo("file.pdf", into, "taken.pdf")), EEXIST);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("into/taken.pdf"))), "kept");

    const FileOps::Moved moved = from.moveTo("file.pdf", into, "file.pdf");
    EXPECT_EQ(errorOf(moved), 0);
    EXPECT_FALSE(moved.sourceKept);
    EXPECT_EQ(Scratch::read(scratch.path(QStringLiteral("into/file.pdf"))), "pdf");
    EXPECT_TRUE(Scratch::names(scratch.path(QStringLiteral("volume"))).isEmpty());
}

} // namespace
