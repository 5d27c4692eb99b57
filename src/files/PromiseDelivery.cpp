/*
 * Collects files that drop sources write on their own time, then files them together. The
 * constructor makes the staging folder, asks each receiver and sets the deadline; reports and
 * deadline meet in State, where the first to complete the wait ends it. outcome() waits for that
 * end and does the moving and cleaning up on a worker thread. State is shared because reports may
 * still come when the delivery itself is gone.
 */
#include "files/PromiseDelivery.h"

#include "files/IncomingSave.h"
#include "platform/files/FileOps.h"
#include "platform/model/ModelClock.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QUuid>
#include <QtConcurrent>

#include <mutex>

struct PromiseDelivery::State {
    QString folder;
    QString staging;
    int expected = 1;
    std::optional<QString> failed; // written before any report can come, read after the wait

    std::mutex lock;
    QStringList arrived; // guarded by lock
    int seen = 0;        // guarded by lock
    bool done = false;   // guarded by lock
    QPromise<void> waiters;
    // Taken from waiters, so it must stay declared after it: members are initialised in order of
    // declaration.
    QFuture<void> ended = waiters.future();

    // A report names a file the source wrote into the staging folder itself; anything else
    // (a path elsewhere, "..", the folder itself) is counted but never filed.
    bool isStaged(const QString& path) const
    {
        const QFileInfo info(path);
        const QString name = info.fileName();
        // For staging folder S, "S/a.pdf" passes, while "S/sub/a.pdf" and "S/../a.pdf" do not:
        // their folders, once cleaned, are not S.
        return info.isAbsolute() && !name.isEmpty() && name != u"." && name != u".."
            && QDir::cleanPath(info.absolutePath()) == staging;
    }

    void arrive(const std::optional<QString>& path)
    {
        bool all = false;
        {
            const std::lock_guard guard(lock);
            if (path && isStaged(*path))
                arrived.append(*path);
            // Failed and refused reports count too, or a single one would hold the wait until the
            // deadline.
            ++seen;
            all = seen >= expected;
        }
        if (all)
            finish();
    }

    void finish()
    {
        {
            const std::lock_guard guard(lock);
            // The last report and the deadline can both get here, from different threads; only the
            // first goes on.
            if (done)
                return;
            done = true;
        }
        // Outside the lock, so that nothing set off by the future runs while it is held.
        waiters.finish();
    }

    QStringList takeArrived()
    {
        const std::lock_guard guard(lock);
        return arrived;
    }
};

PromiseDelivery::PromiseDelivery(QList<std::shared_ptr<PromiseReceiver>> receivers, QString folder,
                                 std::chrono::milliseconds deadline)
    : state_(std::make_shared<State>())
{
    // Cleaned here because isStaged compares a cleaned path with staging, character by character.
    state_->folder = QDir::cleanPath(folder);
    state_->staging = state_->folder + QStringLiteral("/.tavelin-incoming-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    int expected = 0;
    // Receivers with 2, 0 and 1 types make 2 + 1 + 1 = 4 reports to wait for.
    for (const auto& receiver : receivers)
        expected += std::max(1, receiver->fileTypeCount());
    state_->expected = std::max(1, expected);
    state_->waiters.start();

    FileOps::Failure failure = FileOps::makePath(state_->folder);
    if (!failure)
        failure = FileOps::makeFolder(state_->staging);
    if (failure) {
        state_->failed = PutAway::message(*failure, QStringLiteral("the dropped file"), true);
        // No receiver has been asked, so no report will come: the wait ends at once and outcome()
        // gives the failure.
        state_->finish();
        return;
    }
    // Weak, so a source that reports late, or never lets go of its callback, does not keep the
    // state alive.
    const std::weak_ptr<State> weak = state_;
    for (const auto& receiver : receivers) {
        receiver->receive(state_->staging, [weak](std::optional<QString> path) {
            if (const std::shared_ptr<State> state = weak.lock())
                state->arrive(path);
        });
    }
    ModelClock::system()->after(std::chrono::duration<double>(deadline).count(), QCoreApplication::instance(), [weak] {
        if (const std::shared_ptr<State> state = weak.lock())
            state->finish();
    });
}

PromiseDelivery::~PromiseDelivery() = default;

QString PromiseDelivery::staging() const
{
    return state_->staging;
}

int PromiseDelivery::expected() const
{
    return state_->expected;
}

QCoro::Task<PutAway::Outcome> PromiseDelivery::outcome()
{
    // The coroutine's own share keeps the state alive even if the delivery is destroyed during a
    // wait.
    const std::shared_ptr<State> state = state_;
    // Named before they are awaited: GCC 12 destroys a temporary inside co_await twice.
    QFuture<void> ended = state->ended;
    co_await ended;
    const QStringList arrived = state->takeArrived();
    // Moving and deleting may take long, so they run off the calling thread, on copies of what
    // they need.
    QFuture<PutAway::Outcome> filing = QtConcurrent::run([state, arrived] {
        PutAway::Outcome outcome;
        if (!arrived.isEmpty()) {
            outcome = PutAway::put(arrived, state->folder, false);
            if (state->failed)
                outcome.problems.append(*state->failed);
        } else {
            outcome.problems.append(state->failed.value_or(Incoming::notHandedOver));
        }
        // What was not moved (a hidden name, a failure) goes with the staging folder.
        QDir(state->staging).removeRecursively();
        return outcome;
    });
    PutAway::Outcome outcome = co_await filing;
    co_return outcome;
}
