/*
 * Keeps the settings in memory and in a key-value store. The constructor runs load(), which passes
 * each stored value through a reader that checks its type and falls back when it is missing or
 * unusable. The setters go the other way: assign() converts the value with a stored() overload,
 * writes it and then updates the field with its change signal. A reader and the stored() overload
 * for the same type must therefore agree on the form. trimNote() stands apart: neither load() nor
 * setNote() calls it.
 */
#include "settings/Prefs.h"

#include "paths/Paths.h"
#include "platform/model/AssignChanged.h"
#include "platform/settings/DefaultsStore.h"

#include <QStringList>
#include <QTextBoundaryFinder>

const QString Prefs::defaultNote = QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax");

namespace {

// load() and the setters share these keys. Renaming one leaves the value saved under the old name
// unread, and the setting falls back to its default.
const QString keyFinish = QStringLiteral("finish");
const QString keySize = QStringLiteral("size");
const QString keyLighting = QStringLiteral("lighting");
const QString keyLamp = QStringLiteral("lamp");
const QString keyPlant = QStringLiteral("plant");
const QString keyNote = QStringLiteral("note");
const QString keyLastSeen = QStringLiteral("lastSeen");
const QString keyWelcomeDone = QStringLiteral("welcomeDone");
const QString keyFirstRunDone = QStringLiteral("firstRunDone");
const QString keyFirstDropDone = QStringLiteral("firstDropDone");
const QString keyLockerOfferDone = QStringLiteral("lockerOfferDone");
const QString keyTimeMachineNoteShown = QStringLiteral("timeMachineNoteShown");
const QString keyFirstUsed = QStringLiteral("firstUsed");
const QString keyFeedbackAskDone = QStringLiteral("feedbackAskDone");
const QString keyLockerIdleMinutes = QStringLiteral("lockerIdleMinutes");
const QString keyBindersSeeded = QStringLiteral("bindersSeeded");
const QString keyPlacements = QStringLiteral("placements");
const QString keyLastDisplay = QStringLiteral("lastDisplay");

bool isInteger(const QVariant& value)
{
    // The type itself is tested, since QVariant would also convert a text or a bool to a number.
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong || type == QMetaType::ULongLong
        || type == QMetaType::Long || type == QMetaType::ULong;
}

bool isNumber(const QVariant& value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// A text, or a number read as its decimal text.
std::optional<QString> readText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // A note that comes back from the store as the number 2024 is read as "2024". A bool, a list
    // or a missing value is no text.
    if (isNumber(value))
        return value.toString();
    return std::nullopt;
}

template <typename E>
E readEnum(const QVariant& value, E fallback)
{
    const std::optional<QString> text = readText(value);
    // Falls back both when there is no text and when the text names no enumerator, such as a value
    // that this build does not know.
    return text ? fromRaw<E>(*text).value_or(fallback) : fallback;
}

bool readBool(const QVariant& value)
{
    // Strict: the number 1 and the text "true" count as false, as does a missing value.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// Seconds since 1970 within the years 1 to 9999, which hold every date Tavelin writes. The range
// is checked on the double: converting a number beyond it (1e303, infinity, NaN) to an integer is
// undefined.
std::optional<QDateTime> readDate(const QVariant& value)
{
    if (!isNumber(value))
        return std::nullopt;
    constexpr double firstSecond = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double lastSecond = 253402300800.0;  // 10000-01-01T00:00:00Z
    const double seconds = value.toDouble();
    // Written as a negated range because each comparison with NaN is false, so NaN is refused as
    // well.
    if (!(seconds >= firstSecond && seconds < lastSecond))
        return std::nullopt;
    // The store holds seconds and Qt takes milliseconds: 1.5 becomes 1500. What is finer than a
    // millisecond is dropped.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
}

int readIdleMinutes(const QVariant& value)
{
    if (isInteger(value)) {
        // Compared in 64 bits: narrowing to int first could turn 4294967301 into 5. A number
        // stored as a double, even a whole one, gets the default.
        const qlonglong minutes = value.toLongLong();
        for (int offered : Prefs::idleMinuteChoices) {
            if (minutes == offered)
                return offered;
        }
    }
    return Prefs::defaultIdleMinutes;
}

Prefs::Placements readPlacements(const QVariant& value)
{
    // All or nothing: a single entry that is not a list, or a single item that is not a number,
    // discards the whole map rather than leaving part of the placements. The length of a list is
    // not checked, so users of the placements cannot count on one.
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    Prefs::Placements placements;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantList)
            return {};
        QList<double> numbers;
        for (const QVariant& item : it.value().toList()) {
            if (!isNumber(item))
                return {};
            numbers.append(item.toDouble());
        }
        placements.insert(it.key(), numbers);
    }
    return placements;
}

// How each kind of value is written to the store.
template <typename E>
QVariant stored(E value)
    requires std::is_enum_v<E>
{
    return rawValue(value);
}
QVariant stored(const QString& value) { return value; }
QVariant stored(bool value) { return value; }
// Widened to 64 bits, one of the integer types that readIdleMinutes() accepts.
QVariant stored(int value) { return qlonglong(value); }
// Seconds with a fraction, the form readDate() expects: 1500 ms is written as 1.5.
QVariant stored(const QDateTime& value) { return double(value.toMSecsSinceEpoch()) / 1000.0; }
QVariant stored(const Prefs::Placements& placements)
{
    // Built from generic lists and maps, because readPlacements() accepts only those two types.
    QVariantMap map;
    for (auto it = placements.cbegin(); it != placements.cend(); ++it) {
        QVariantList numbers;
        for (double number : it.value())
            numbers.append(number);
        map.insert(it.key(), numbers);
    }
    return map;
}

} // namespace

Prefs::Prefs(std::shared_ptr<DefaultsStore> defaults, QObject* parent)
    : QObject(parent)
    , defaults_(std::move(defaults))
{
    // Without a store the fields keep their initial values and the setters change memory only.
    if (defaults_)
        load();
}

Prefs::~Prefs() = default;

Prefs& Prefs::shared()
{
    static Prefs* instance = new Prefs(Paths::defaults(Paths::devRoot())); // lives as long as the process
    return *instance;
}

void Prefs::load()
{
    const DefaultsStore& store = *defaults_;
    // The fields are set directly, without change signals, as this runs while the object is being
    // constructed.
    finish_ = readEnum(store.value(keyFinish), Finish::sage);
    size_ = readEnum(store.value(keySize), CabinetSize::medium);
    lighting_ = readEnum(store.value(keyLighting), Lighting::automatic);
    lamp_ = readEnum(store.value(keyLamp), Lamp::amber);
    plant_ = readEnum(store.value(keyPlant), PlantKind::moneyPlant);
    note_ = readText(store.value(keyNote)).value_or(defaultNote);

    const std::optional<QDateTime> seen = readDate(store.value(keyLastSeen));
    lastSeen_ = seen.value_or(QDateTime::currentDateTimeUtc());
    welcomeDone_ = readBool(store.value(keyWelcomeDone));
    firstRunDone_ = readBool(store.value(keyFirstRunDone));
    firstDropDone_ = readBool(store.value(keyFirstDropDone));
    lockerOfferDone_ = readBool(store.value(keyLockerOfferDone));
    timeMachineNoteShown_ = readBool(store.value(keyTimeMachineNoteShown));
    const std::optional<QDateTime> used = readDate(store.value(keyFirstUsed));
    firstUsed_ = used.value_or(QDateTime::currentDateTimeUtc());
    feedbackAskDone_ = readBool(store.value(keyFeedbackAskDone));
    bindersSeeded_ = readBool(store.value(keyBindersSeeded));
    lockerIdleMinutes_ = readIdleMinutes(store.value(keyLockerIdleMinutes));
    placements_ = readPlacements(store.value(keyPlacements));
    // Goes through the setter, unlike the fields above, so the store is tidied as well: a number
    // is rewritten as text, and a value of an unusable type is removed.
    setLastDisplay(readText(store.value(keyLastDisplay)));

    // A date that was missing or unreadable has just become the present moment. It is written back
    // so that the next start reads this same moment instead of taking a new one; a date that was
    // read is left alone.
    if (!seen)
        defaults_->setValue(keyLastSeen, stored(lastSeen_));
    if (!used)
        defaults_->setValue(keyFirstUsed, stored(firstUsed_));
}

// The common path of the setters. The type of the field picks the stored() overload, so a setting
// of a new type needs an overload here and a matching reader in load().
template <typename T>
void Prefs::assign(T& field, const T& value, const QString& key, void (Prefs::*changed)())
{
    // Written before the field changes, so whatever the change signal runs finds the store up to
    // date. The write is made even when the value equals the present one.
    if (defaults_)
        defaults_->setValue(key, stored(value));
    assignChanged(this, field, value, changed);
}

void Prefs::setFinish(Finish value) { assign(finish_, value, keyFinish, &Prefs::finishChanged); }
void Prefs::setSize(CabinetSize value) { assign(size_, value, keySize, &Prefs::sizeChanged); }
void Prefs::setLighting(Lighting value) { assign(lighting_, value, keyLighting, &Prefs::lightingChanged); }
void Prefs::setLamp(Lamp value) { assign(lamp_, value, keyLamp, &Prefs::lampChanged); }
void Prefs::setPlant(PlantKind value) { assign(plant_, value, keyPlant, &Prefs::plantChanged); }
void Prefs::setNote(const QString& value) { assign(note_, value, keyNote, &Prefs::noteChanged); }
void Prefs::setLastSeen(const QDateTime& value) { assign(lastSeen_, value, keyLastSeen, &Prefs::lastSeenChanged); }
void Prefs::setWelcomeDone(bool value) { assign(welcomeDone_, value, keyWelcomeDone, &Prefs::welcomeDoneChanged); }
void Prefs::setFirstRunDone(bool value) { assign(firstRunDone_, value, keyFirstRunDone, &Prefs::firstRunDoneChanged); }
void Prefs::setFirstDropDone(bool value) { assign(firstDropDone_, value, keyFirstDropDone, &Prefs::firstDropDoneChanged); }
void Prefs::setLockerOfferDone(bool value)
{
    assign(lockerOfferDone_, value, keyLockerOfferDone, &Prefs::lockerOfferDoneChanged);
}
void Prefs::setTimeMachineNoteShown(bool value)
{
    assign(timeMachineNoteShown_, value, keyTimeMachineNoteShown, &Prefs::timeMachineNoteShownChanged);
}
void Prefs::setFirstUsed(const QDateTime& value) { assign(firstUsed_, value, keyFirstUsed, &Prefs::firstUsedChanged); }
void Prefs::setFeedbackAskDone(bool value)
{
    assign(feedbackAskDone_, value, keyFeedbackAskDone, &Prefs::feedbackAskDoneChanged);
}
void Prefs::setLockerIdleMinutes(int value)
{
    // The value is not checked here. load() accepts only one of idleMinuteChoices, so another
    // number would last until the settings are next loaded and then give way to the default.
    assign(lockerIdleMinutes_, value, keyLockerIdleMinutes, &Prefs::lockerIdleMinutesChanged);
}
void Prefs::setBindersSeeded(bool value) { assign(bindersSeeded_, value, keyBindersSeeded, &Prefs::bindersSeededChanged); }
void Prefs::setPlacements(const Placements& value) { assign(placements_, value, keyPlacements, &Prefs::placementsChanged); }

void Prefs::setLastDisplay(const std::optional<QString>& value)
{
    // No value is stored as no key, which load() reads back as no value, so this setter cannot use
    // assign().
    if (defaults_) {
        if (value)
            defaults_->setValue(keyLastDisplay, *value);
        else
            defaults_->remove(keyLastDisplay);
    }
    assignChanged(this, lastDisplay_, value, &Prefs::lastDisplayChanged);
}

// Keeps the first noteMaxLines lines and, of each, the first noteMaxCharacters graphemes; the rest
// is dropped. Graphemes are what a reader sees as characters, so an emoji or an accented letter
// made of several code units counts once and is never cut in half.
QString Prefs::trimNote(const QString& note)
{
    QStringList lines = note.split(u'\n');
    if (lines.size() > noteMaxLines)
        lines.resize(noteMaxLines);
    for (QString& line : lines) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
        // Each step moves to the end of one more grapheme. Were the limit 3, "abcde" would stop at
        // position 3 with a count of 3 and be cut to "abc".
        int count = 0;
        while (count < noteMaxCharacters && graphemes.toNextBoundary() != -1)
            ++count;
        // A shorter line runs out of boundaries before the count reaches the limit and stays
        // whole. A line of exactly the limit stops at its own end, where the cut removes nothing.
        if (count == noteMaxCharacters && graphemes.position() != -1)
            line.truncate(graphemes.position());
    }
    return lines.join(u'\n');
}
