/*
 * Keeps settings as a QVariantMap in memory and mirrors them to a JSON file. The constructor fills
 * values_ through read(), and setValue and remove change that map first, then pass the whole of it
 * through save() to write(). toJson and fromJson call themselves through their map helpers, so
 * nested maps and lists convert to any depth. The static read and write work on a path alone and
 * need no store object.
 */
#include "platform/settings/JsonDefaultsStore.h"

#include "platform/files/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// JSON has no date: a date is written as {"$date": "<ISO 8601 with milliseconds>"}.
const QString dateTag = QStringLiteral("$date");

QJsonValue toJson(const QVariant& value);

QJsonObject toJsonObject(const QVariantMap& map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return object;
}

// A type without a case of its own is written as its string form and comes back as a QString: an
// unsigned 64-bit number, for example, returns as text.
QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        // Converting to UTC keeps the moment but not the original zone: 12:00 at +02:00 is written
        // as 10:00:00.000Z and read back as a UTC time.
        return QJsonObject{{dateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QVariantMap:
        return toJsonObject(value.toMap());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(toJson(item));
        return array;
    }
    default:
        return value.toString();
    }
}

QVariant fromJson(const QJsonValue& value);

QVariant fromJsonObject(const QJsonObject& object)
{
    // The tag must be the sole key and hold a string. An object with a second key, or whose text
    // does not parse as a date, falls through and stays an ordinary map.
    if (object.size() == 1 && object.contains(dateTag) && object.value(dateTag).isString()) {
        QDateTime date = QDateTime::fromString(object.value(dateTag).toString(), Qt::ISODateWithMs);
        if (date.isValid())
            return date;
    }
    QVariantMap map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return map;
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return fromJsonObject(value.toObject());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    default:
        return value.toVariant(); // whole numbers come back as qlonglong, others as double
    }
}

} // namespace

// path_ is declared before values_, so it is already set when read() uses it; swapping the two
// members would read from an unset path.
JsonDefaultsStore::JsonDefaultsStore(QString path)
    : path_(std::move(path))
    , values_(read(path_).value_or(QVariantMap{}))
{
}

QString JsonDefaultsStore::standardPath(const QString& identifier)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/tavelin/") + identifier + QStringLiteral(".json");
}

std::optional<QVariantMap> JsonDefaultsStore::read(const QString& path)
{
    const RegularFile::Contents contents = RegularFile::read(path, maxFileSize);
    const QByteArray* bytes = std::get_if<QByteArray>(&contents);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // A top-level array parses without error, so the object check is needed too. An empty file
    // fails to parse and gives none.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJsonObject(document.object()).toMap();
}

bool JsonDefaultsStore::write(const QString& path, const QVariantMap& values)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Only a folder created here gets mode 0700; one that exists keeps its permissions.
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return false;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    // QSaveFile writes to a temporary file and renames it over the target in commit(), so a
    // failure midway leaves the old settings whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrowed before any content is written, so other users cannot open the file while it holds
    // settings.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result needs no check here: after a failed write, commit() returns false.
    file.write(QJsonDocument(toJsonObject(values)).toJson(QJsonDocument::Indented));
    return file.commit();
}

void JsonDefaultsStore::setValue(const QString& key, const QVariant& value)
{
    values_.insert(key, value);
    save();
}

void JsonDefaultsStore::remove(const QString& key)
{
    values_.remove(key);
    save();
}

void JsonDefaultsStore::save() const
{
    // Settings never report write failures: the in-memory value is the truth for this run.
    write(path_, values_);
}
