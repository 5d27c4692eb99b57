#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A typed key-value store for settings. Values keep their types: bool, qlonglong, double,
// QString, QDateTime, QVariantList and QVariantMap. An absent key reads as an invalid QVariant.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;

    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QVariantMap dictionary() const = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }
};
