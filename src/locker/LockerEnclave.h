#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A device-bound P-256 key-agreement key, the part of the locker's seal that never leaves the
// device (a Secure Enclave). Linux has none: the application runs without one, so its key goes
// to the keyring; the tests seal through a software double.
class LockerEnclave {
public:
    // One restored device key.
    class Key {
    public:
        virtual ~Key() = default;
        virtual QByteArray publicKey() const = 0; // X9.63, 65 bytes
        // ECDH with a peer's X9.63 public key; this is where a device would ask the user. Its
        // errors (a cancellation, a refusal) pass through the seal unchanged.
        virtual QByteArray agree(const QByteArray& peerPublicKey) = 0;
    };

    struct Created {
        QByteArray blob; // opaque and device-bound: only this device turns it back into a key
        std::unique_ptr<Key> key;
    };

    virtual ~LockerEnclave() = default;
    // Makes a new device key; throws when the device cannot.
    virtual Created create(bool userPresence) = 0;
    // The key of a blob made by this device, or null when this device cannot restore it.
    virtual std::unique_ptr<Key> restore(const QByteArray& blob, const QString& reason) = 0;
};
