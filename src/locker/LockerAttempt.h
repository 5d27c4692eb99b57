#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class Locker;

// One try of a locker operation that takes a text (create with a recovery key, unlock with a
// typed one), for the flows whose window offers to try again after a failure.
namespace LockerAttempt {

using Operation = QCoro::Task<> (Locker::*)(QString);

// Runs the operation when the locker is still there. The sentence for the user of what went wrong
// (`gone` when the locker is), none when it succeeded.
QCoro::Task<std::optional<QString>> run(QPointer<Locker> locker, Operation operation, QString text, QString gone);

} // namespace LockerAttempt
