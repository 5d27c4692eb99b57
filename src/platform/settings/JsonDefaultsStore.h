#pragma once

#include "platform/settings/DefaultsStore.h"

#include <optional>

// Settings kept as one JSON object in one file, read once when made and written atomically
// (mode 0600) after every change. A file that is missing, unreadable, no ordinary file, too large
// or not a JSON object reads as empty and is left alone until the next change replaces it. A
// failed write keeps the in-memory value and the file as it was.
class JsonDefaultsStore final : public DefaultsStore {
public:
    explicit JsonDefaultsStore(QString path);

    // The file of the standard store of an identifier: $XDG_CONFIG_HOME/tavelin/<identifier>.json.
    static QString standardPath(const QString& identifier);

    // The whole dictionary kept in a file, or none when there is no readable one.
    static std::optional<QVariantMap> read(const QString& path);

    // Writes a whole dictionary as a file; false when it could not be written.
    static bool write(const QString& path, const QVariantMap& values);

    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;

    QString path() const { return path_; }
    QVariant value(const QString& key) const override { return values_.value(key); }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QVariantMap dictionary() const override { return values_; }

private:
    void save() const;

    QString path_;
    QVariantMap values_;
};
