/*
 * Reduces the locker's states to yes-or-no answers and turns its unlocking coroutine into signals.
 * unlock() awaits the locker in a coroutine of its own and passes a failure to unlockFailedWith(),
 * which sorts it into silence, recoveryKeyNeeded or unlockFailed. Success emits nothing here; it
 * shows in the locker's state.
 */
#include "cabinet/model/LockerCompartment.h"

#include "locker/Locker.h"
#include "locker/LockerKey.h"
#include "locker/Unlock.h"
#include "platform/model/UserError.h"

#include <QCoroTask>
#include <QPointer>

LockerCompartment::LockerCompartment(std::unique_ptr<Locker> locker, QObject* parent)
    : QObject(parent)
    , locker_(std::move(locker))
{
}

LockerCompartment::~LockerCompartment() = default;

bool LockerCompartment::isOpen() const
{
    return locker_->state() == Locker::State::unlocked;
}

bool LockerCompartment::needsLocking() const
{
    const Locker::State state = locker_->state();
    return state == Locker::State::unlocked || state == Locker::State::unlocking || locker_->isMounted();
}

void LockerCompartment::lock()
{
    QCoro::Task<> locking = locker_->lock();
}

void LockerCompartment::unlock()
{
    // Both pointers are parameters, not captures: parameters are copied into the coroutine's
    // frame, while the lambda object is gone after this statement, though the coroutine may still
    // be waiting.
    [](QPointer<LockerCompartment> self, QPointer<Locker> locker) -> QCoro::Task<> {
        std::exception_ptr error;
        try {
            QCoro::Task<> unlocking = locker->unlock();
            co_await unlocking;
        } catch (...) {
            error = std::current_exception();
        }
        // The compartment may be destroyed during the wait; self is then null and the failure goes
        // untold.
        if (error && self)
            self->unlockFailedWith(error);
    }(this, locker_.get());
}

void LockerCompartment::unlockFailedWith(std::exception_ptr error)
{
    if (Unlock::isCancel(error))
        return;
    try {
        std::rethrow_exception(error);
    } catch (const LockerKey::NeedsRecoveryKey& needs) {
        Q_EMIT recoveryKeyNeeded(needs.message);
        return;
    } catch (...) {
        // Any other failure: told below in the locker's own sentence for it.
    }
    Q_EMIT unlockFailed(UserError::sentenceOf(error));
}
