/*
 * Rethrows a stored exception and picks the sentence by its type. Handlers are tried in order, so
 * the locker's own types stand before std::exception, which would take those deriving from it.
 */
#include "locker/LockerError.h"

#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "platform/SecretStore.h"

namespace LockerError {

QString sentence(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Hdiutil::Failure& failure) {
        return failure.message;
    } catch (const LockerKey::NeedsRecoveryKey& needs) {
        return needs.message();
    } catch (const LockerKey::Keychain::Failure& failure) {
        return failure.message;
    } catch (const SecretStore::Failure& failure) {
        return failure.message;
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
    }
    // Reached by a null error and by exceptions outside std::exception.
    return QStringLiteral("Something went wrong.");
}

} // namespace LockerError
