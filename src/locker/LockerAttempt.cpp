/*
 * Turns one run of a locker operation into a value: an exception, including the one thrown here
 * for a locker already gone, comes back as its sentence, and success as nullopt.
 */
#include "locker/LockerAttempt.h"

#include "locker/Locker.h"
#include "platform/model/UserError.h"

namespace LockerAttempt {

QCoro::Task<std::optional<QString>> run(QPointer<Locker> locker, Operation operation, QString text, QString gone)
{
    std::exception_ptr error;
    try {
        if (!locker)
            throw UserError(gone);
        QCoro::Task<> running = (locker.data()->*operation)(text);
        co_await running;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return UserError::sentenceOf(error);
    co_return std::nullopt;
}

} // namespace LockerAttempt
