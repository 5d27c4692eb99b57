/*
 * Runs promised files from their sources through PromiseDelivery into a papers folder. A delivery
 * makes a hidden staging folder inside the destination, has the sources write there, and files
 * what arrived once the expected number of reports is in or the deadline has passed. The staging
 * folder must be gone afterwards, whether anything came or not. FakePromiseReceiver plays sources
 * that deliver, fail, stay silent or write elsewhere, and HeldReceiver lets a test report after
 * the delivery has ended.
 */
#include "FakePromiseReceiver.h"
#include "Scratch.h"
#include "files/IncomingSave.h"
#include "files/PromiseDelivery.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace {

using Planned = FakePromiseReceiver::Planned;
using Fate = Planned::Fate;
using Receivers = QList<std::shared_ptr<PromiseReceiver>>;
using namespace std::chrono_literals;

std::shared_ptr<FakePromiseReceiver> source(QList<Planned> files, int typeCount)
{
    return std::make_shared<FakePromiseReceiver>(std::move(files), typeCount);
}

// A source that keeps its report to call it when the test says so.
class HeldReceiver final : public PromiseReceiver {
public:
    // One type makes the delivery wait for one report, which the test withholds until the deadline
    // has passed.
    int fileTypeCount() const override { return 1; }
    void receive(const QString& folder, Report report) override
    {
        this->folder = folder;
        this->report = std::move(report);
    }
    QString folder;
    // Holding the callback here lets it outlive the delivery that handed it out.
    Report report;
};

class PromiseTest : public ::testing::Test {
protected:
    // The delivery is a local that lives until its outcome is in hand, so callers find the folder
    // as it is after the delivery has ended and been destroyed.
    PutAway::Outcome deliver(const Receivers& receivers, std::chrono::milliseconds deadline, QString* staging = nullptr)
    {
        PromiseDelivery delivery(receivers, folder, deadline);
        // Taken before the wait, as the delivery is out of reach once this returns and the callers
        // want to check that the folder is gone.
        if (staging)
            *staging = delivery.staging();
        return QCoro::waitFor(delivery.outcome());
    }

    Scratch scratch;
    // Built from scratch, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    QString folder = scratch.folder(QStringLiteral("Tavelin"));
};

TEST_F(PromiseTest, AllDeliveredAreMovedWithoutWaitingForTheDeadline)
{
    QString staging;
    const auto two = source({{QStringLiteral("a.txt")}, {QStringLiteral("b.txt")}}, 2);
    // The default deadline: the test finishes long before it.
    const PutAway::Outcome outcome = deliver({two}, PromiseDelivery::defaultDeadline, &staging);
    EXPECT_EQ(outcome.placed, (QStringList{folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/b.txt")}));
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(QStringLiteral(".tavelin-incoming-")));
    EXPECT_EQ(QFileInfo(staging).absolutePath(), folder);
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(Scratch::names(folder), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(PromiseTest, SomeDeliveredAreMovedAndTheMissingAreNotMentioned)
{
    // A file that fails beside one that arrives costs no sentence. Only when nothing at all
    // arrives, as in the next test, is the failure told.
    const auto partial = source({{QStringLiteral("one.txt")}, {QStringLiteral("two.txt"), Fate::fail}}, 2);
    const PutAway::Outcome outcome = deliver({partial}, PromiseDelivery::defaultDeadline);
    EXPECT_EQ(outcome.placed, QStringList{folder + QStringLiteral("/one.txt")});
    EXPECT_TRUE(outcome.problems.isEmpty());
}

TEST_F(PromiseTest, NoneDeliveredReportsThatNothingCame)
{
    const auto failing = source({{QStringLiteral("x"), Fate::fail}}, 1);
    QString staging;
    const PutAway::Outcome outcome = deliver({failing}, PromiseDelivery::defaultDeadline, &staging);
    EXPECT_TRUE(outcome.placed.isEmpty());
    EXPECT_EQ(outcome.problems, QStringList{Incoming::notHandedOver});
    EXPECT_FALSE(QFileInfo::exists(staging));
}

TEST_F(PromiseTest, TheDeadlineEndsTheWait)
{
    const auto silent = source({{QStringLiteral("late.txt"), Fate::never}}, 1);
    QString staging;
    // The source stays silent, so only the 50 ms can end this wait. The outcome is the same
    // sentence as for a source that failed.
    const PutAway::Outcome outcome = deliver({silent}, 50ms, &staging);
    EXPECT_EQ(outcome.problems, QStringList{Incoming::notHandedOver});
    EXPECT_FALSE(QFileInfo::exists(staging));

    // Two types mean two reports are awaited and only one comes, so the wait runs to the deadline.
    // What arrived by then is still filed.
    const auto half = source({{QStringLiteral("early.txt")}, {QStringLiteral("never.txt"), Fate::never}}, 2);
    EXPECT_EQ(deliver({half}, 50ms).placed, QStringList{folder + QStringLiteral("/early.txt")});
}

TEST_F(PromiseTest, AReportAfterTheEndIsNotFiled)
{
    auto held = std::make_shared<HeldReceiver>();
    PutAway::Outcome outcome;
    QString staging;
    {
        // The inner scope destroys the delivery before the report is made, so the late call meets
        // a callback whose delivery no longer exists.
        PromiseDelivery delivery({held}, folder, 20ms);
        staging = delivery.staging();
        outcome = QCoro::waitFor(delivery.outcome());
    }
    EXPECT_EQ(outcome.problems, QStringList{Incoming::notHandedOver});
    EXPECT_FALSE(QFileInfo::exists(staging));
    // The call must do no harm although the delivery and its staging folder are both gone, and it
    // must not bring anything into the papers folder.
    held->report(staging + QStringLiteral("/late.txt"));
    EXPECT_TRUE(Scratch::names(folder).isEmpty());
}

TEST_F(PromiseTest, ReceiversWithoutTypesCountAsOne)
{
    // Each source names 0 types yet will bring a file. Adding up the plain counts would give 0
    // expected reports instead of 3, and the wait could end before any file came.
    const Receivers three = {source({{QStringLiteral("1.txt")}}, 0), source({{QStringLiteral("2.txt")}}, 0),
                             source({{QStringLiteral("3.txt")}}, 0)};
    PromiseDelivery delivery(three, folder);
    EXPECT_EQ(delivery.expected(), 3);
    EXPECT_EQ(QCoro::waitFor(delivery.outcome()).placed.size(), 3);
    // Even an empty list of receivers expects 1, so the count doesn't fall to zero.
    EXPECT_EQ(PromiseDelivery({}, folder, 10ms).expected(), 1);
}

TEST_F(PromiseTest, AStagingFolderThatCannotBeMadeFailsAtOnce)
{
    // A regular file stands where the destination should be, so no staging folder can be made
    // inside it.
    const QString blocker = scratch.write(QStringLiteral("file"));
    const auto receiver = source({{QStringLiteral("a.txt")}}, 1);
    PromiseDelivery delivery({receiver}, blocker, PromiseDelivery::defaultDeadline);
    const PutAway::Outcome outcome = QCoro::waitFor(delivery.outcome());
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_TRUE(outcome.problems[0].startsWith(QStringLiteral("Couldn't copy \u201cthe dropped file\u201d. ")))
        << outcome.problems[0].toStdString();
    // The sources aren't asked at all when there is no place for them to write.
    EXPECT_EQ(receiver->asked(), 0);
    EXPECT_EQ(Scratch::read(blocker), "paper");
}

TEST_F(PromiseTest, TakenNamesHiddenNamesAndFilesOutsideTheStagingFolder)
{
    scratch.write(QStringLiteral("Tavelin/report.pdf"), "older");
    const QString outside = scratch.write(QStringLiteral("Documents/precious.txt"), "mine");
    // Three types for three reports: one name already taken, one hidden, and one file written
    // outside the staging folder.
    const auto mixed = source({{QStringLiteral("report.pdf")}, {QStringLiteral(".env")}, {QStringLiteral("precious.txt"), Fate::elsewhere}}, 3);
    mixed->setElsewhere(scratch.path(QStringLiteral("Documents")));
    QString staging;
    const PutAway::Outcome outcome = deliver({mixed}, PromiseDelivery::defaultDeadline, &staging);
    EXPECT_EQ(outcome.placed, QStringList{folder + QStringLiteral("/report 2.pdf")});
    // The only sentence is the one for .env. The file reported from elsewhere is left out of both
    // lists, without a word.
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_TRUE(outcome.problems[0].contains(QStringLiteral(".env"))) << outcome.problems[0].toStdString();
    EXPECT_EQ(Scratch::read(folder + QStringLiteral("/report.pdf")), "older");
    EXPECT_EQ(Scratch::read(outside), "mine") << "a file outside the staging folder is never taken";
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(Scratch::names(folder), (QStringList{QStringLiteral("report 2.pdf"), QStringLiteral("report.pdf")}));
}

TEST_F(PromiseTest, BeginAsksTheSourcesAtOnce)
{
    const auto receiver = source({{QStringLiteral("now.txt")}}, 1);
    const Incoming::Work work = Incoming::begin(Incoming::Promises{{receiver}}, folder, true);
    // Checked before work() is called: begin itself has to ask the sources, and the work it
    // returns only waits for them and files what came.
    EXPECT_EQ(receiver->asked(), 1);
    const PutAway::Outcome outcome = QCoro::waitFor(work());
    EXPECT_EQ(outcome.placed, QStringList{folder + QStringLiteral("/now.txt")});
}

} // namespace
