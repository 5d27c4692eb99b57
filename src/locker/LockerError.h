#pragma once

#include <QString>

#include <exception>

// The sentence the user reads for a failure of the locker's operations: the error's own
// sentence for the locker's error types, the system's message for anything else.
namespace LockerError {

QString sentence(const std::exception_ptr& error);

} // namespace LockerError
