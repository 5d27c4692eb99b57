#include "platform/model/UserError.h"

UserError::UserError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString())
    , message(message)
    , kind(kind)
{
}

QString UserError::sentenceOf(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const UserError& failure) {
        return failure.message;
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        // An exception of no known type has no text: the plain sentence below.
    }
    return QStringLiteral("Something went wrong.");
}
