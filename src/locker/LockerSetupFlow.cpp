/*
 * Moves the set-up through its steps and has the locker made with the one key generated at
 * construction. Every step change goes through setStep, and the view follows the change signals.
 * create hands the work to a coroutine that holds only weak pointers, so flow and locker may each
 * go away while it runs.
 */
#include "locker/LockerSetupFlow.h"

#include "locker/Locker.h"
#include "locker/LockerAttempt.h"
#include "locker/RecoveryKey.h"
#include "platform/model/AssignChanged.h"

#include <algorithm>

using namespace std::chrono_literals;

LockerSetupFlow::LockerSetupFlow(Locker& locker, QObject* parent)
    : QObject(parent)
    , locker_(&locker)
    , key_(RecoveryKey::generate())
{
}

Locker* LockerSetupFlow::locker() const
{
    return locker_;
}

void LockerSetupFlow::setTyped(const QString& typed)
{
    assignChanged(this, typed_, typed, &LockerSetupFlow::typedChanged);
}

bool LockerSetupFlow::matches() const
{
    return RecoveryKey::matchesLastGroup(typed_, key_);
}

// Dashes and spaces are not counted: "AB-12" has four symbols and shows no mismatch yet.
bool LockerSetupFlow::showsMismatch() const
{
    const auto symbols = std::count_if(typed_.cbegin(), typed_.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    return symbols >= 5 && !matches();
}

void LockerSetupFlow::showKey()
{
    setStep(Key{});
}

void LockerSetupFlow::showConfirm()
{
    setStep(Confirm{});
}

void LockerSetupFlow::back()
{
    setTyped(QString());
    setStep(Key{});
}

// Every call copies again, but the signal is sent only the first time.
void LockerSetupFlow::copyKey(QClipboard* clipboard)
{
    RecoveryKey::copy(key_, clipboard, 60s);
    if (copied_)
        return;
    copied_ = true;
    Q_EMIT copiedChanged();
}

// Also serves a retry: after a failure the typed group still matches, so the same key is used.
void LockerSetupFlow::create()
{
    if (!matches() || std::holds_alternative<Creating>(step_))
        return;
    setStep(Creating{});
    QCoro::Task<> making = make(this, locker_, key_);
}

QCoro::Task<> LockerSetupFlow::make(QPointer<LockerSetupFlow> flow, QPointer<Locker> locker, QString key)
{
    QCoro::Task<std::optional<QString>> creating
        = LockerAttempt::run(locker, &Locker::create, key, QStringLiteral("The locker is gone."));
    const std::optional<QString> failure = co_await creating;
    // The flow may have been destroyed during the wait; the result is then dropped.
    if (!flow)
        co_return;
    if (failure)
        flow->setStep(Failed{*failure});
    else
        flow->setStep(Done{});
}

void LockerSetupFlow::finish(bool done)
{
    if (finished_)
        return;
    finished_ = true;
    Q_EMIT finished(done);
}

void LockerSetupFlow::setStep(Step step)
{
    assignChanged(this, step_, std::move(step), &LockerSetupFlow::stepChanged);
}
