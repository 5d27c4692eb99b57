#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class LockerEnclave;

// Seals the locker's key to a device key (an ECIES-style envelope) and opens such a seal: a P-256
// device key that never leaves the device, a one-time P-256 key whose public half is stored,
// their ECDH secret, HKDF-SHA256 and AES-256-GCM over the key's text. The result is the content
// of "Locker.seal", a binary property list {version 1, enclaveKey, ephemeralKey, box}.
namespace LockerSeal {

// Why a seal did not open. notThisMac: the device key cannot be restored on this computer;
// damaged: not a readable version 1 seal, or its box does not open.
enum class OpenFailure { notThisMac, damaged };

struct OpenError : std::exception {
    explicit OpenError(OpenFailure failure)
        : failure(failure)
    {
    }
    const char* what() const noexcept override { return failure == OpenFailure::damaged ? "damaged seal" : "sealed elsewhere"; }
    OpenFailure failure;
};

// The 22-byte label of the format: HKDF info and AES-GCM associated data.
inline const QByteArray info = QByteArrayLiteral("Tavelin locker seal v1");

// The seal file's bytes. The device's errors pass through unchanged.
QByteArray seal(const QString& key, LockerEnclave& enclave, bool userPresence);

// The key. Throws OpenError, or the device key's own error (a cancellation) unchanged. Blocks
// while the device asks the user, so callers run it off the main thread.
QString open(const QByteArray& bytes, LockerEnclave& enclave, const QString& reason);

} // namespace LockerSeal
