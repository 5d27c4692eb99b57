/*
 * Drives a Locker through its whole life against real encrypted images, with the saved key kept in
 * an in-memory store that the tests can read, empty or make fail. Each test makes its image with
 * create, which leaves the locker locked, then opens and closes it and compares the state, the
 * actual mount, the saved key and the openChanged signals. Some tests attach or detach the volume
 * directly through Hdiutil, behind the Locker's back, to stand for a crash or an outside change.
 */
#include "AwaitTask.h"
#include "MemorySecretStore.h"
#include "RealLockerTest.h"
#include "SampleKey.h"
#include "files/ShelfStore.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using State = Locker::State;

class LockerTest : public RealLockerTest {
protected:
    // With no item saved, value() gives a default-made string, so a comparison with sampleKey
    // fails instead of crashing.
    QString savedKey() const { return store->items.value(item()); }
};

TEST_F(LockerTest, CreateOpenWithTheSavedKeyCloseAndOpenWithTheRecoveryKey)
{
    Locker locker(context);
    EXPECT_EQ(locker.state(), State::notSetUp);
    awaitTask(locker.create(sampleKey));
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());
    EXPECT_EQ(savedKey(), sampleKey);

    QList<bool> changes;
    // Connected after create, so the list holds only what the two rounds of opening and closing
    // announce: true, false, true, false.
    QObject::connect(&locker, &Locker::openChanged, [&](bool open) { changes.append(open); });
    awaitTask(locker.unlock());
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_TRUE(locker.isMounted());
    EXPECT_TRUE(locker.mountIsPrivate());
    EXPECT_TRUE(QFile::exists(mountPoint() + QStringLiteral("/.metadata_never_index")));
    QFile paper(mountPoint() + QStringLiteral("/paper.txt"));
    ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
    paper.write("inside");
    paper.close();

    awaitTask(locker.lock());
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());

    // The same 30 characters as the saved key, in lower case, without dashes and with spaces
    // around them: a typed key is brought into its standard form before it is tried.
    awaitTask(locker.unlock(QStringLiteral(" abcdefghjklmnpqrstuvwxyz234567 ")));
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_TRUE(QFile::exists(mountPoint() + QStringLiteral("/paper.txt")));
    // Unlike lock(), this is not awaited: the volume must be detached and the state changed by the
    // time the call returns.
    locker.lockNow();
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());
    EXPECT_EQ(changes, (QList<bool>{true, false, true, false}));
}

TEST_F(LockerTest, AFailedCreateRemovesWhatItMadeSoARetryWorks)
{
    Locker locker(context);
    // The store refuses the key, so create has to fail as a whole and take its image away again.
    // An image left behind would make the retry below fail with "There's already a locker".
    store->failing = true;
    EXPECT_THROW(awaitTask(locker.create(sampleKey)), LockerKey::Keychain::Failure);
    EXPECT_FALSE(locker.bundleExists());
    EXPECT_FALSE(locker.isMounted());
    EXPECT_EQ(locker.state(), State::notSetUp);

    store->failing = false;
    awaitTask(locker.create(sampleKey));
    EXPECT_EQ(locker.state(), State::locked);
    try {
        awaitTask(locker.create(sampleKey));
        FAIL() << "made a second locker over the first";
    } catch (const UserError& failure) {
        EXPECT_TRUE(failure.message.startsWith(QStringLiteral("There's already a locker at ")));
    }
    // The refused second create must not clean up as a failed first one does, because the image
    // here belongs to the existing locker.
    EXPECT_TRUE(locker.bundleExists());
}

TEST_F(LockerTest, ATypedKeyIsSavedOnlyWhenItOpenedTheImageItself)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    // A crash left the volume attached: the typed text is not tried against the image.
    awaitTask(Hdiutil::attach(context.tool, bundle(), mountPoint(), sampleKey));
    // Unlocking succeeds although the text is no key, because the volume is already mounted and is
    // simply adopted. Saving the text here would replace the good key with one that cannot open
    // the image.
    awaitTask(locker.unlock(QStringLiteral("not the key at all")));
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_EQ(savedKey(), sampleKey) << "an adopted volume proves nothing about the typed key";
    awaitTask(locker.lock());

    try {
        // Well formed, with only the first group different, so it gets past the check of the key's
        // form and is refused by the image itself.
        awaitTask(locker.unlock(QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567")));
        FAIL() << "a wrong key opened the locker";
    } catch (const UserError& failure) {
        EXPECT_EQ(failure.kind, UserError::Kind::wrongKey);
        EXPECT_EQ(failure.message, QStringLiteral("That recovery key doesn't open this locker. Check it against where you saved it."));
    }
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_EQ(savedKey(), sampleKey);
}

// gocryptfs reads a password up to its first line feed, so "KEY\nmore" would open the image made
// with KEY. Such text is not a key: it makes nothing, opens nothing and is never saved.
TEST_F(LockerTest, AKeyThatIsNotOneLineIsNeitherUsedNorSaved)
{
    const QString notOneLine = QStringLiteral("A recovery key is one line. Check it against where you saved it.");
    Locker locker(context);
    try {
        awaitTask(locker.create(sampleKey + QStringLiteral("\nmore text")));
        FAIL() << "made a locker with the first line of the key";
    } catch (const UserError& failure) {
        EXPECT_EQ(failure.message, notOneLine);
        EXPECT_EQ(failure.kind, UserError::Kind::refused);
        // The cast gives null when the error is not the tool's own type, which shows that the text
        // was refused as a key and not by a failed run of the tool.
        EXPECT_EQ(dynamic_cast<const Hdiutil::Failure*>(&failure), nullptr) << "not the disk-image tool's failure";
    }
    EXPECT_FALSE(locker.bundleExists());
    EXPECT_TRUE(store->items.isEmpty());

    awaitTask(locker.create(sampleKey));
    // One line feed with text after it, two line feeds, and a null character, which would end the
    // text early for code that reads it as a C string.
    for (const QString& typed : {sampleKey + QStringLiteral("\nmore text"), sampleKey + QStringLiteral("\n\nmore"),
                                 sampleKey + QChar(u'\0') + QStringLiteral("more")}) {
        try {
            awaitTask(locker.unlock(typed));
            ADD_FAILURE() << "opened with text holding the key: " << qPrintable(typed);
        } catch (const UserError& failure) {
            EXPECT_EQ(failure.message, notOneLine);
        }
        EXPECT_EQ(locker.state(), State::locked);
        EXPECT_FALSE(locker.isMounted());
        EXPECT_EQ(savedKey(), sampleKey);
        // Closes the locker should the typed text have opened it after all, so that the next text
        // again meets a locked one.
        awaitTask(locker.lock());
    }

    // The key typed in another form opens the image and is saved as exactly the password it opened.
    store->items.clear();
    // The line feed at the end is accepted because nothing follows it, unlike in the texts above.
    // The store was emptied first, so the key found afterwards can only come from this unlock.
    awaitTask(locker.unlock(QStringLiteral(" abcde fghjk-lmnpq rstuv-WXYZ2 34567\n")));
    EXPECT_EQ(locker.state(), State::unlocked);
    EXPECT_EQ(savedKey(), sampleKey);
    awaitTask(locker.lock());

    // A key saved that way before is not tried: the recovery key is asked for and saved anew.
    LockerKey::Keychain::save(context, sampleKey + QStringLiteral("\nmore text"));
    try {
        awaitTask(locker.unlock());
        FAIL() << "opened with a saved key holding a line feed";
    } catch (const LockerKey::NeedsRecoveryKey& needs) {
        // A saved key that is malformed is reported as damaged, while a well-formed one that the
        // image refuses is reported as wrongKey, as the next test shows.
        EXPECT_EQ(needs.why, LockerKey::NeedsRecoveryKey::Why::damaged);
    }
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());
}

TEST_F(LockerTest, ASavedKeyTheImageRefusesAsksForTheRecoveryKey)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    // Replaces the good key that create saved. A refused saved key ends in NeedsRecoveryKey, so
    // the caller can ask for the key, whereas a refused typed key ends in a UserError.
    LockerKey::Keychain::save(context, QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    try {
        awaitTask(locker.unlock());
        FAIL();
    } catch (const LockerKey::NeedsRecoveryKey& needs) {
        EXPECT_EQ(needs.why, LockerKey::NeedsRecoveryKey::Why::wrongKey);
    }
    EXPECT_EQ(locker.state(), State::locked);
}

TEST_F(LockerTest, LockDuringUnlockingClosesAsSoonAsItHasOpened)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    QList<bool> changes;
    QObject::connect(&locker, &Locker::openChanged, [&](bool open) { changes.append(open); });
    // The task starts running at the call and returns at its first suspension, so the state is
    // already unlocking while the opening is still under way.
    QCoro::Task<> opening = locker.unlock();
    ASSERT_EQ(locker.state(), State::unlocking);
    // Neither lock() nor lockNow() interrupts the opening or waits for it: both return with the
    // state still unlocking, and the request is carried out once the volume is open.
    awaitTask(locker.lock());
    EXPECT_EQ(locker.state(), State::unlocking);
    locker.lockNow();
    EXPECT_EQ(locker.state(), State::unlocking);
    awaitTask(std::move(opening));
    EXPECT_EQ(locker.state(), State::locked);
    EXPECT_FALSE(locker.isMounted());
    // The short opening is still announced, so listeners get a matching pair of true and false.
    EXPECT_EQ(changes, (QList<bool>{true, false}));
}

TEST_F(LockerTest, CleanUpAfterCrashDetachesALeftOverVolume)
{
    Locker locker(context);
    locker.cleanUpAfterCrash(); // no image: nothing
    awaitTask(locker.create(sampleKey));
    // Mounted without the Locker, as a crash would leave it. isMounted() sees it because it
    // reports the actual mount, not what this object has opened.
    awaitTask(Hdiutil::attach(context.tool, bundle(), mountPoint(), sampleKey));
    ASSERT_TRUE(locker.isMounted());
    locker.cleanUpAfterCrash();
    EXPECT_FALSE(locker.isMounted());
    EXPECT_EQ(locker.state(), State::locked);
}

TEST_F(LockerTest, APreviewLockerNeverTouchesTheRealVolume)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    awaitTask(locker.unlock());
    // Shares the real locker's root, so its mount point would be the same. Its lock() and
    // lockNow() may therefore change only its own state, or they would close the volume that is
    // open here.
    Locker preview(State::unlocked, {}, context.root);
    awaitTask(preview.lock());
    EXPECT_EQ(preview.state(), State::locked);
    preview.setPreviewState(State::unlocked);
    preview.lockNow();
    EXPECT_TRUE(locker.isMounted());
    EXPECT_EQ(locker.state(), State::unlocked);
    awaitTask(locker.lock());
}

TEST_F(LockerTest, AVolumeDetachedFromOutsideClosesTheModel)
{
    Locker locker(context);
    awaitTask(locker.create(sampleKey));
    awaitTask(locker.unlock());
    QList<bool> changes;
    QObject::connect(&locker, &Locker::openChanged, [&](bool open) { changes.append(open); });
    Hdiutil::detachNow(context.tool, mountPoint());
    // Nobody tells the Locker of the detach, so it has to notice by itself. The wait keeps the
    // event loop running, for at most 10 seconds, so that it can.
    EXPECT_TRUE(QTest::qWaitFor([&] { return locker.state() == State::locked; }, 10000));
    EXPECT_EQ(changes, QList<bool>{false});
}

} // namespace
