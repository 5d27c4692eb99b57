/*
 * Wraps a memory store and logs the key of each write and removal before passing the call on.
 */
#pragma once

#include "platform/settings/MemoryDefaultsStore.h"

#include <QStringList>

// A memory store that remembers which keys were written or removed, in order.
class RecordingStore final : public DefaultsStore {
public:
    explicit RecordingStore(QVariantMap values = {}) : inner_(std::move(values)) {}

    QVariant value(const QString& key) const override { return inner_.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        writes.append(key);
        inner_.setValue(key, value);
    }
    void remove(const QString& key) override
    {
        removals.append(key);
        inner_.remove(key);
    }
    QVariantMap dictionary() const override { return inner_.dictionary(); }

    // Kept apart from removals, so the order between a write and a removal is not recorded.
    // Repeated keys are listed each time.
    QStringList writes;
    QStringList removals;

private:
    MemoryDefaultsStore inner_;
};
