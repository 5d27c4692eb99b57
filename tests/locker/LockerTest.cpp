/*
 * Runs a preview Locker over a real folder and checks that neither the folder nor the keyring
 * changes. The fixture prepares one sandbox root; the first test lists it with treeOf and copies
 * the stored secrets, then runs a table of operations, comparing both after each row. The second
 * test sets a preview beside a real Locker on the same root, so that the differences in their
 * answers come from the preview alone.
 */
#include "locker/Locker.h"

#include "files/ShelfStore.h"
#include "locker/LockerPlaces.h"

#include "AwaitTask.h"
#include "LockerSandbox.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = Locker::State;

// Every item below the folder with its size, modification time and permissions, sorted.
QStringList treeOf(const QString& folder)
{
    QStringList items;
    // Hidden and System bring in dot files and broken links, so a stray lock or temporary file
    // would show up too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        items.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(info.filePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(int(info.permissions())));
    }
    // QDirIterator promises no order, and the two lists are compared item by item.
    items.sort();
    return items;
}

// A root with a locker set up, its mount folder holding a paper, and the key saved: all that a
// preview over it could touch.
class LockerPreviewTest : public ::testing::Test {
protected:
    LockerPreviewTest()
    {
        QDir().mkpath(LockerPlaces::mountPoint(sandbox.context.root));
        // The file object closes at the end of the constructor, so the five bytes are on disk
        // before a test takes its first listing.
        QFile paper(LockerPlaces::mountPoint(sandbox.context.root) + QStringLiteral("/passport.pdf"));
        EXPECT_TRUE(paper.open(QIODevice::WriteOnly));
        paper.write("paper");
    }

    QString root() const { return *sandbox.context.root; }

    LockerSandbox sandbox{true};
};

// run has to wait for any task it starts, because the state is compared as soon as it returns.
struct Operation {
    const char* name;
    State from;
    std::function<void(Locker&)> run;
    State after;
};

TEST_F(LockerPreviewTest, NoOperationTouchesTheDisk)
{
    // The lambdas below hold this by reference, so it has to outlive the table.
    const QString key = LockerSandbox::key;
    const QList<Operation> operations{
        {"refresh", State::notSetUp, [](Locker& l) { l.refresh(); }, State::notSetUp},
        {"unlock", State::locked, [](Locker& l) { awaitTask(l.unlock()); }, State::locked},
        {"unlock with a recovery key", State::locked, [&key](Locker& l) { awaitTask(l.unlock(key)); }, State::locked},
        {"create", State::notSetUp, [&key](Locker& l) { awaitTask(l.create(key)); }, State::notSetUp},
        {"lock", State::unlocked, [](Locker& l) { awaitTask(l.lock()); }, State::locked},
        {"lock now", State::unlocked, [](Locker& l) { l.lockNow(); }, State::locked},
        {"unmount", State::unlocked, [](Locker& l) { awaitTask(l.unmount()); }, State::unlocked},
        {"check the volume", State::unlocked, [](Locker& l) { awaitTask(l.checkVolume()); }, State::unlocked},
        {"clean up after a crash", State::locked, [](Locker& l) { l.cleanUpAfterCrash(); }, State::locked},
        {"start the store", State::unlocked, [](Locker& l) { awaitTask(l.store().start()); }, State::unlocked},
        {"reload the store", State::unlocked, [](Locker& l) { awaitTask(l.store().reload(true)); }, State::unlocked},
        {"stop the store", State::unlocked, [](Locker& l) { l.store().stop(); }, State::unlocked},
    };
    const QStringList before = treeOf(root());
    // Two empty listings would compare equal and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    const auto keys = sandbox.store->items;
    // The fixture writes passport.pdf, not sample.pdf, so a store that reread the mount folder
    // would lose this entry and fail the files() check.
    const ShelfFile shown{LockerPlaces::mountPoint(root()) + QStringLiteral("/sample.pdf"), QStringLiteral("sample.pdf"),
                          FileKind::pdf, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // A new preview for each row keeps states from carrying over: "lock" ends locked, yet
        // "lock now" has to start unlocked.
        Locker preview(operation.from, {shown}, sandbox.context.root);
        EXPECT_NO_THROW(operation.run(preview));
        EXPECT_EQ(preview.state(), operation.after);
        EXPECT_EQ(preview.store().files(), QList<ShelfFile>{shown}) << "the sample papers stay";
        EXPECT_EQ(treeOf(root()), before);
        EXPECT_EQ(sandbox.store->items, keys) << "the keyring is left alone";
    }
}

TEST_F(LockerPreviewTest, APreviewHasNoDiskOfItsOwn)
{
    Locker preview(State::unlocked, {}, sandbox.context.root);
    EXPECT_TRUE(preview.isPreview());
    EXPECT_TRUE(preview.store().isPreview());
    EXPECT_EQ(preview.watchdog(), nullptr);
    EXPECT_FALSE(preview.bundleExists()) << "though the root holds an image";
    EXPECT_FALSE(preview.isMounted());
    EXPECT_FALSE(preview.mountIsPrivate());
    EXPECT_EQ(preview.mountPoint(), LockerPlaces::mountPoint(sandbox.context.root)) << "the paths are still the root's";
    EXPECT_TRUE(preview.contains(preview.mountPoint() + QStringLiteral("/passport.pdf")));

    // The same context gives a real Locker its image, so the false from bundleExists() above can't
    // come from an empty root. It starts locked even though the mount folder exists and holds a
    // paper.
    Locker real(sandbox.context);
    EXPECT_FALSE(real.isPreview());
    EXPECT_FALSE(real.store().isPreview());
    EXPECT_NE(real.watchdog(), nullptr);
    EXPECT_TRUE(real.bundleExists());
    EXPECT_EQ(real.state(), State::locked);
}

} // namespace
