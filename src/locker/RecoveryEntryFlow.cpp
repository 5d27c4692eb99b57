/*
 * Runs attempts to open the locker with the typed key and announces the end of the window once.
 * open() refuses what cannot be tried, marks the flow as working and starts attempt(), a coroutine
 * that later returns with either an error to show or a call to finish(). Cancelling also goes
 * through finish(), so whichever comes first decides the result.
 */
#include "locker/RecoveryEntryFlow.h"

#include "locker/Locker.h"
#include "locker/LockerAttempt.h"
#include "platform/model/AssignChanged.h"

namespace {

// A tab is a control character, not a space separator, so it is tested by itself; line breaks are
// neither.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Why a locker in this state is not tried with a key; none when it is locked.
std::optional<QString> refusal(Locker::State state)
{
    switch (state) {
    case Locker::State::locked:
        return std::nullopt;
    case Locker::State::notSetUp:
        return QStringLiteral("There's no locker on this computer to open.");
    case Locker::State::unlocking:
        return QStringLiteral("The locker is opening already.");
    case Locker::State::unlocked:
        return QStringLiteral("The locker is open already.");
    case Locker::State::locking:
        return QStringLiteral("The locker is closing. Try again in a moment.");
    }
    return std::nullopt;
}

} // namespace

RecoveryEntryFlow::RecoveryEntryFlow(Locker& locker, QObject* parent)
    : QObject(parent)
    , locker_(&locker)
{
}

Locker* RecoveryEntryFlow::locker() const
{
    return locker_;
}

void RecoveryEntryFlow::setTyped(const QString& typed)
{
    assignChanged(this, typed_, typed, &RecoveryEntryFlow::typedChanged);
}

bool RecoveryEntryFlow::canOpen() const
{
    // Trimming serves this test only; open() passes the text on as typed.
    return !working_ && !trimmed(typed_).isEmpty();
}

QString RecoveryEntryFlow::trimmed(const QString& text)
{
    // For " ab\t", start stops at 1 and end at 3, giving "ab". For blanks only, start reaches end
    // and the result is empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void RecoveryEntryFlow::open()
{
    if (!canOpen())
        return;
    if (!locker_) {
        setError(QStringLiteral("There's no locker on this computer to open."));
        return;
    }
    // Refreshed first, so that the state tested next is not an old one.
    locker_->refresh();
    if (const std::optional<QString> why = refusal(locker_->state())) {
        setError(why);
        return;
    }
    // Set before the coroutine starts, because it runs at once up to its first suspension and may
    // even finish there.
    setWorking(true);
    setError(std::nullopt);
    QCoro::Task<> trying = attempt(this, locker_, typed_);
}

// Static, with guarded pointers and its own copy of the text, because the flow or the locker can
// be destroyed while it waits.
QCoro::Task<> RecoveryEntryFlow::attempt(QPointer<RecoveryEntryFlow> flow, QPointer<Locker> locker, QString typed)
{
    const auto unlock = static_cast<LockerAttempt::Operation>(&Locker::unlock);
    QCoro::Task<std::optional<QString>> opening
        = LockerAttempt::run(locker, unlock, typed, QStringLiteral("There's no locker on this computer to open."));
    const std::optional<QString> failure = co_await opening;
    if (!flow)
        co_return;
    flow->setWorking(false);
    if (failure) {
        flow->setError(failure);
        co_return;
    }
    // No failure is not taken as success: the state is read again, and a locker that is gone
    // counts as not open.
    flow->finish(locker && locker->state() == Locker::State::unlocked);
}

void RecoveryEntryFlow::finish(bool unlocked)
{
    if (finished_)
        return;
    // Set before the signal, so a listener that calls finish() again has no effect.
    finished_ = true;
    Q_EMIT finished(unlocked);
}

void RecoveryEntryFlow::setError(std::optional<QString> error)
{
    assignChanged(this, error_, std::move(error), &RecoveryEntryFlow::errorChanged);
}

void RecoveryEntryFlow::setWorking(bool working)
{
    assignChanged(this, working_, working, &RecoveryEntryFlow::workingChanged);
}
