#pragma once

#include "locker/LockerEnclave.h"
#include "locker/P256Key.h"
#include "locker/SealCipher.h"

#include <QRandomGenerator>

#include <stdexcept>

// A software double of a device key store, for tests only: each instance is one "device" with
// its own wrapping secret, so a blob made by one instance does not restore on another. A device
// asked for user presence calls its prompt, which may throw (a cancellation).
class SoftwareEnclave : public LockerEnclave {
public:
    struct Refused : std::runtime_error {
        Refused()
            : std::runtime_error("refused")
        {
        }
    };

    std::function<void(const QString& reason)> prompt; // called at each use of a key made with presence
    int prompts = 0;
    bool failCreate = false;

    SoftwareEnclave()
    {
        device_.resize(32);
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(device_.data()),
                                             reinterpret_cast<quint32*>(device_.data() + 32));
    }

    Created create(bool userPresence) override
    {
        if (failCreate)
            throw Refused();
        P256Key key = P256Key::generate();
        const QByteArray inner = QByteArray(1, userPresence ? '\1' : '\0') + key.privateScalar() + key.publicKey();
        return {SealCipher::seal(device_, inner, "device"), std::make_unique<DeviceKey>(std::move(key), userPresence, this, QString())};
    }

    std::unique_ptr<Key> restore(const QByteArray& blob, const QString& reason) override
    {
        const auto inner = SealCipher::open(device_, blob, "device");
        if (!inner || inner->size() != 1 + 32 + 65)
            return nullptr;
        auto key = P256Key::fromPrivate(inner->mid(1, 32), inner->mid(33));
        if (!key)
            return nullptr;
        return std::make_unique<DeviceKey>(std::move(*key), inner->at(0) == '\1', this, reason);
    }

private:
    class DeviceKey : public Key {
    public:
        DeviceKey(P256Key key, bool presence, SoftwareEnclave* device, QString reason)
            : key_(std::move(key))
            , presence_(presence)
            , device_(device)
            , reason_(std::move(reason))
        {
        }
        QByteArray publicKey() const override { return key_.publicKey(); }
        QByteArray agree(const QByteArray& peer) override
        {
            if (presence_ && !reason_.isEmpty()) {
                ++device_->prompts;
                if (device_->prompt)
                    device_->prompt(reason_);
            }
            const auto point = P256Key::fromPublic(peer);
            if (!point)
                throw std::runtime_error("bad peer key");
            return key_.agree(*point);
        }

    private:
        P256Key key_;
        bool presence_;
        SoftwareEnclave* device_;
        QString reason_;
    };

    QByteArray device_;
};
