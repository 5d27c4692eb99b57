#pragma once

#include "platform/settings/DefaultsStore.h"

// A store that lives only in memory: for tests and for settings that must not persist.
class MemoryDefaultsStore final : public DefaultsStore {
public:
    MemoryDefaultsStore() = default;
    explicit MemoryDefaultsStore(QVariantMap values) : values_(std::move(values)) {}

    QVariant value(const QString& key) const override { return values_.value(key); }
    void setValue(const QString& key, const QVariant& value) override { values_.insert(key, value); }
    void remove(const QString& key) override { values_.remove(key); }
    QVariantMap dictionary() const override { return values_; }

private:
    QVariantMap values_;
};
