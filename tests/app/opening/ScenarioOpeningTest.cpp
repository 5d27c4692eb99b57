/*
 * Drives the scripted opening stretch and judges it by the report lines, failure count, pictures
 * and files it leaves. All but one test bring the application up through the fixture, and most of
 * those change one condition before the run; the last test swaps in a runner that finds no
 * application at all. The stretch then runs to its end before anything is read. The exact wording
 * and order of the lines are part of what is checked, so a new or reworded check in the stretch
 * needs the same change here.
 */
#include "ScenarioFixture.h"

#include "desktop/DesktopController.h"
#include "dev/Runner.h"
#include "dev/ScenarioOpening.h"
#include "files/ShelfStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

// The opening stretch over a live application on its very first launch (the tour already done, so
// the first-run hints run as in the harness).
class ScenarioOpeningTest : public ScenarioFixture {
protected:
    // Blocks until the whole coroutine is done while the event loop keeps turning, so the
    // application's timers and slots work during the stretch and the report is complete on return.
    void runStretch() { QCoro::waitFor(ScenarioOpening::run(*runner)); }

    // With only the opening note reported, this is an empty list, which is why tests that take the
    // first line assert that there is one.
    QStringList lines() const { return runner->lines().mid(1); } // after the opening note
};

TEST_F(ScenarioOpeningTest, AFirstLaunchPassesEveryCheckInOrderWithItsNotesAndFourSnapshots)
{
    start();
    runStretch();

    ASSERT_FALSE(runner->lines().isEmpty());
    // Only the two ends of the opening note are compared; what stands between them is left open.
    EXPECT_TRUE(runner->lines().first().startsWith(QStringLiteral("NOTE  E2E run ")));
    EXPECT_TRUE(runner->lines().first().endsWith(QStringLiteral(" +0000 \u00b7 TAVELIN_ROOT=-")));
    // A passing line carries no detail, so these texts end with the name of the check. A failing
    // one goes on with a dash and its detail, even when that detail is empty.
    const QStringList expected{
        "PASS  E01  launch: panel on screen at the desktop level, behind windows",
        "PASS  E01  launch: tavelin stands inside the visible desktop",
        "PASS  E01  launch: starter binders made (Bills, Home, IDs, Tax, Work)",
        "PASS  E01  launch: menu bar item exists",
        "PASS  E02  first run: the doors open by themselves",
        "PASS  E02  first run: they close and ask for a file",
        "PASS  E03  drop: accepted over the doors",
        "PASS  E03  drop: five things on the shelves",
        "PASS  E03  drop: originals moved off the desktop",
        "PASS  E03  drop: tells you where it went",
        "NOTE  first drop also opens the file manager on the put-away file (by design)",
        "PASS  E03  drop: offers the locker afterwards",
        "PASS  E04  locker offer: Set up opens the locker window",
        "PASS  E05  doors open on click",
        "PASS  E06  binder: drop onto IDs accepted",
        "PASS  E06  binder: filed in IDs",
        "NOTE  binder drop message: …",
        "PASS  E06  binder: no locker/backups wording for a binder drop",
        "PASS  E07  copy drop: original stays, copy inside",
        "PASS  E08  name clash: second Resume.pdf becomes \u201cResume 2.pdf\u201d",
    };
    QStringList report = lines();
    // The message's words are the filing's own; only that the note is there matters here.
    for (QString& line : report) {
        // Only the words after the prefix are replaced. If the note is missing or moved, the
        // comparison below still fails.
        if (line.startsWith(QStringLiteral("NOTE  binder drop message: ")))
            line = QStringLiteral("NOTE  binder drop message: …");
    }
    // Joined into one text, so an extra, missing or swapped line fails the test and the message
    // shows where the two reports part.
    EXPECT_EQ(report.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(runner->failures(), 0);

    for (const char* name : {"01-first-run-open.png", "02-first-run-prompt.png", "03-locker-offer.png",
                             "04-open-with-papers.png"})
        EXPECT_TRUE(QFile::exists(QDir(out()).filePath(QString::fromLatin1(name)))) << name;
    // The first drop is shown in the file manager; the locker is offered but not set up.
    EXPECT_EQ(workspace.revealed.size(), 1);
    EXPECT_EQ(delegate.model()->locker().state(), Locker::State::notSetUp);
    // What the later stretches build on: the papers stay in the Inbox, both desktop copies gone
    // but the copied one.
    QStringList inbox;
    for (const ShelfFile& file : delegate.model()->shelf().files())
        inbox.append(file.name);
    // Resume.pdf and Resume 2.pdf must both be there: the name clash renames the second file and
    // leaves the first as it was.
    for (const char* name : {"Resume.pdf", "notes.txt", "Trip docs", "Offer letter.pdf", "Resume 2.pdf"})
        EXPECT_TRUE(inbox.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFile::exists(QDir(runner->desk()).filePath(QStringLiteral("Offer letter.pdf"))));
}

TEST_F(ScenarioOpeningTest, ALaunchOutOfPlaceGivesItsDetailsAndWithoutTheIDsBinderTheBinderDropIsOneFailure)
{
    start();
    QWidget* panel = delegate.desktop()->panel();
    // Both coordinates are negative to put the panel out of view; the assertion after it makes
    // sure the move took effect, since the expected frame below relies on it.
    panel->move(-2000, -1500);
    ASSERT_EQ(panel->frameGeometry().topLeft(), QPoint(-2000, -1500));
    // The folder is deleted behind the application's back, so the shelf has to be reloaded before
    // the stretch. Four of the five starter binders then remain.
    ASSERT_TRUE(QDir(QDir(papers()).filePath(QStringLiteral("IDs"))).removeRecursively());
    QCoro::waitFor(delegate.model()->shelf().reload(false));
    QStringList left;
    // Each name is quoted as the report quotes it. The order comes from the store, so the test
    // assumes none.
    for (const Binder& binder : delegate.model()->shelf().binders())
        left.append(u'"' + binder.name + u'"');
    ASSERT_EQ(left.size(), 4);
    runStretch();

    const QStringList report = lines();
    EXPECT_TRUE(report.contains(QStringLiteral("FAIL  E01  launch: starter binders made (Bills, Home, IDs, Tax, Work)  \u2014 [")
                                + left.join(QStringLiteral(", ")) + u']'))
        << "the binders left, in the store's order";
    // Width and height are whole numbers, so the pattern adds the fraction: a panel of 320 by 480
    // gives (-2000.0, -1500.0, 320.0, 480.0).
    const QString frame = QStringLiteral("(-2000.0, -1500.0, %1.0, %2.0)").arg(panel->width()).arg(panel->height());
    EXPECT_TRUE(report.contains(QStringLiteral("FAIL  E01  launch: tavelin stands inside the visible desktop  \u2014 ") + frame))
        << "the panel's frame, every number with its fractional part";
    // indexOf compares whole lines, so this also demands that nothing follows the dash. The two
    // assertions after it keep the access to the next line within the list.
    const qsizetype binder = report.indexOf(QStringLiteral("FAIL  E06  binder: IDs on the top shelf  \u2014 "));
    ASSERT_GE(binder, 0);
    ASSERT_LT(binder + 1, report.size());
    EXPECT_TRUE(report.at(binder + 1).contains(QStringLiteral("  E07  "))) << "E07 follows at once";
    EXPECT_FALSE(QFile::exists(QDir(runner->desk()).filePath(QStringLiteral("Passport scan.pdf"))));
    // The three are the missing starter binder, the panel's frame and the absent IDs binder. The
    // stacking check is not among them: a panel out of place can still lie behind the windows.
    EXPECT_EQ(runner->failures(), 3);
}

TEST_F(ScenarioOpeningTest, AWindowSystemThatCannotTellHowThePanelStacksFailsTheLaunchCheckSayingSo)
{
    // Done before start(), so the application comes up without any source for the stacking.
    stacking.reset();
    start();
    runStretch();

    ASSERT_FALSE(lines().isEmpty());
    EXPECT_EQ(lines().first().toStdString(),
              "FAIL  E01  launch: panel on screen at the desktop level, behind windows  \u2014 "
              "this window system can't tell whether the panel stays below other windows");
}

TEST_F(ScenarioOpeningTest, ARaisedPanelFailsTheLaunchCheck)
{
    start();
    // Here the stacking can be told and is wrong, so the failure has no detail after its dash,
    // unlike the test before.
    delegate.desktop()->raise();
    runStretch();

    ASSERT_FALSE(lines().isEmpty());
    EXPECT_EQ(lines().first().toStdString(),
              "FAIL  E01  launch: panel on screen at the desktop level, behind windows  \u2014 ");
}

TEST_F(ScenarioOpeningTest, ABinderDropToldInLockerWordsFailsWithTheMessageAsItsDetail)
{
    start();
    // An application that speaks of the locker when a paper goes into a binder.
    CabinetModel* model = delegate.model();
    // Connected after start() and before the stretch, so the binder drop sets it off: once IDs
    // holds exactly one file, the message is said. The model is also the context object, so the
    // connection ends with it.
    QObject::connect(&model->shelf(), &ShelfStore::bindersChanged, model, [model] {
        for (const Binder& binder : model->shelf().binders()) {
            if (binder.name == QStringLiteral("IDs") && binder.files.size() == 1)
                model->say(QStringLiteral("Locked away in IDs."), 5);
        }
    });
    runStretch();

    const QStringList report = lines();
    EXPECT_TRUE(report.contains(QStringLiteral("NOTE  binder drop message: Locked away in IDs.")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("FAIL  E06  binder: no locker/backups wording for a binder drop  \u2014 Locked away in IDs.")));
    // The filing itself still passes; only the wording counts as a failure.
    EXPECT_EQ(runner->failures(), 1);
}

TEST_F(ScenarioOpeningTest, WithoutTheApplicationEachGroupFailsOnceSayingSoAndTheStretchEnds)
{
    // The lookup returns null for whatever it is asked, and start() is not called. The temporary
    // ScenarioPace may go at once because its functions hold their own copies of the clock and
    // start time.
    runner = std::make_unique<Runner>(out(), root.path(), [](const QString&) { return nullptr; }, nullptr,
                                      ScenarioPace{clock}.pace());
    runStretch();

    const QString none = QStringLiteral("  \u2014 the harness found no cabinet model");
    // The launch group reports its four checks one by one, while each later group stops at its
    // first. E02 therefore has one line here against two in a full run, and E06 fails under a
    // check that a passing run does not list.
    const QStringList expected{
        "FAIL  E01  launch: panel on screen at the desktop level, behind windows  \u2014 the harness found no desktop panel",
        "FAIL  E01  launch: tavelin stands inside the visible desktop  \u2014 the harness found no desktop panel",
        "FAIL  E01  launch: starter binders made (Bills, Home, IDs, Tax, Work)  \u2014 []",
        "FAIL  E01  launch: menu bar item exists  \u2014 ",
        "FAIL  E02  first run: the doors open by themselves" + none,
        "FAIL  E03  drop: accepted over the doors" + none,
        "FAIL  E04  locker offer: Set up opens the locker window" + none,
        "FAIL  E05  doors open on click" + none,
        "FAIL  E06  binder: IDs on the top shelf" + none,
        "FAIL  E07  copy drop: original stays, copy inside" + none,
        "FAIL  E08  name clash: second Resume.pdf becomes \u201cResume 2.pdf\u201d" + none,
    };
    EXPECT_EQ(lines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
