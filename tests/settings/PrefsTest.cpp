/*
 * Runs Prefs against stores prepared in advance and checks both what it loads and what it leaves
 * behind in the store. Most tests seed a RecordingStore, build a Prefs on it, then compare
 * getters, signal counts and the log of written keys. Loading can itself write: missing or
 * malformed dates are stored anew and lastDisplay is written back or removed, so tests that count
 * writes must allow for that. Two tests use a JSON file on disk instead, and the last two cover
 * note trimming and the size and lighting enums.
 */
#include "RecordingStore.h"
#include "platform/settings/JsonDefaultsStore.h"
#include "settings/Prefs.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The seeded values go in through the constructor and are not logged, so whatever appears in the
// log afterwards came from Prefs or from the test itself.
std::shared_ptr<RecordingStore> storeWith(QVariantMap values)
{
    return std::make_shared<RecordingStore>(std::move(values));
}

TEST(Prefs, AnEmptyStoreGivesDefaultsAndRecordsTheDates)
{
    // One millisecond of slack keeps the later comparisons true if a time loses a fraction on its
    // way through seconds held as a double.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    auto store = storeWith({});
    Prefs prefs(store);
    EXPECT_EQ(prefs.finish(), Finish::sage);
    EXPECT_EQ(prefs.size(), CabinetSize::medium);
    EXPECT_EQ(prefs.lighting(), Lighting::automatic);
    EXPECT_EQ(prefs.lamp(), Lamp::amber);
    EXPECT_EQ(prefs.plant(), PlantKind::moneyPlant);
    EXPECT_EQ(prefs.note(), QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax"));
    // The length is in UTF-16 units: lines of 16, 12, 10 and 16 plus three line breaks make 57.
    EXPECT_EQ(prefs.note().size(), 57);
    EXPECT_FALSE(prefs.welcomeDone() || prefs.firstRunDone() || prefs.firstDropDone() || prefs.lockerOfferDone()
                 || prefs.timeMachineNoteShown() || prefs.feedbackAskDone() || prefs.bindersSeeded());
    EXPECT_EQ(prefs.lockerIdleMinutes(), 5);
    EXPECT_TRUE(prefs.placements().isEmpty());
    EXPECT_FALSE(prefs.lastDisplay());
    EXPECT_GE(prefs.lastSeen(), before);
    EXPECT_GE(prefs.firstUsed(), before);

    // Only the two dates are stored on first load, in this order. The other defaults stay out of
    // the store, so their keys remain absent until assigned.
    EXPECT_EQ(store->writes, (QStringList{QStringLiteral("lastSeen"), QStringLiteral("firstUsed")}));
    // Having no last display is expressed by removing the key, even when it was not there to begin
    // with.
    EXPECT_EQ(store->removals, QStringList{QStringLiteral("lastDisplay")});
    // Dates are stored as seconds with a fraction, while QDateTime counts milliseconds, hence the
    // division by 1000.
    EXPECT_DOUBLE_EQ(store->value(QStringLiteral("lastSeen")).toDouble(), prefs.lastSeen().toMSecsSinceEpoch() / 1000.0);
}

TEST(Prefs, StoredValuesLoad)
{
    // Numbers come both as doubles and as integers, since both must load: 1700000000.5 seconds
    // becomes 1700000000500 ms, and the integer 2 in the placement becomes 2.0.
    auto store = storeWith({
        {QStringLiteral("finish"), QStringLiteral("slate")},
        {QStringLiteral("size"), QStringLiteral("large")},
        {QStringLiteral("lighting"), QStringLiteral("night")},
        {QStringLiteral("lamp"), QStringLiteral("moonlight")},
        {QStringLiteral("plant"), QStringLiteral("cactus")},
        {QStringLiteral("note"), QStringLiteral("  untrimmed \n")},
        {QStringLiteral("lastSeen"), 1700000000.5},
        {QStringLiteral("firstUsed"), qlonglong(1600000000)},
        {QStringLiteral("welcomeDone"), true},
        {QStringLiteral("bindersSeeded"), true},
        {QStringLiteral("lockerIdleMinutes"), qlonglong(30)},
        {QStringLiteral("placements"), QVariantMap{{QStringLiteral("display-1"), QVariantList{1.5, qlonglong(2)}}}},
        {QStringLiteral("lastDisplay"), QStringLiteral("display-1")},
    });
    Prefs prefs(store);
    EXPECT_EQ(prefs.finish(), Finish::slate);
    EXPECT_EQ(prefs.size(), CabinetSize::large);
    EXPECT_EQ(prefs.lighting(), Lighting::night);
    EXPECT_EQ(prefs.lamp(), Lamp::moonlight);
    EXPECT_EQ(prefs.plant(), PlantKind::cactus);
    // Loading keeps the spaces and the line break at the ends of the note.
    EXPECT_EQ(prefs.note(), QStringLiteral("  untrimmed \n"));
    EXPECT_EQ(prefs.lastSeen().toMSecsSinceEpoch(), 1700000000500);
    EXPECT_EQ(prefs.firstUsed().toMSecsSinceEpoch(), 1600000000000);
    EXPECT_TRUE(prefs.welcomeDone());
    EXPECT_TRUE(prefs.bindersSeeded());
    EXPECT_EQ(prefs.lockerIdleMinutes(), 30);
    EXPECT_EQ(prefs.placements(), (Prefs::Placements{{QStringLiteral("display-1"), {1.5, 2.0}}}));
    EXPECT_EQ(prefs.lastDisplay(), QStringLiteral("display-1"));
    // Both dates were present and well formed, so they are not stored again.
    EXPECT_EQ(store->writes, QStringList{QStringLiteral("lastDisplay")}) << "only lastDisplay is written back";
}

// Each malformed value loads its default and stays in the store untouched.
TEST(Prefs, MalformedValuesLoadTheirDefaults)
{
    // Each row puts one value under one key and names the getter to ask. Most rows have the wrong
    // type, case or spacing. The minutes value 10 has the right type but is not one of the offered
    // limits, and the number 42 for the note is the exception: it loads as the text "42" rather
    // than as the default.
    const struct {
        const char* key;
        QVariant value;
        // The getters return different types, so each row brings its own comparison.
        std::function<bool(const Prefs&)> isDefault;
    } cases[] = {
        {"finish", QStringLiteral("Sage "), [](const Prefs& p) { return p.finish() == Finish::sage; }},
        {"finish", QStringLiteral("SLATE"), [](const Prefs& p) { return p.finish() == Finish::sage; }},
        {"size", QStringLiteral("Large"), [](const Prefs& p) { return p.size() == CabinetSize::medium; }},
        {"size", qlonglong(2), [](const Prefs& p) { return p.size() == CabinetSize::medium; }},
        {"lighting", true, [](const Prefs& p) { return p.lighting() == Lighting::automatic; }},
        {"lamp", QVariantList{QStringLiteral("rose")}, [](const Prefs& p) { return p.lamp() == Lamp::amber; }},
        {"plant", QStringLiteral(""), [](const Prefs& p) { return p.plant() == PlantKind::moneyPlant; }},
        {"plant", QStringLiteral("Cactus"), [](const Prefs& p) { return p.plant() == PlantKind::moneyPlant; }},
        {"note", QVariantMap{}, [](const Prefs& p) { return p.note() == Prefs::defaultNote; }},
        {"note", qlonglong(42), [](const Prefs& p) { return p.note() == QStringLiteral("42"); }},
        {"welcomeDone", qlonglong(1), [](const Prefs& p) { return !p.welcomeDone(); }},
        {"firstDropDone", QStringLiteral("true"), [](const Prefs& p) { return !p.firstDropDone(); }},
        {"lockerIdleMinutes", qlonglong(10), [](const Prefs& p) { return p.lockerIdleMinutes() == 5; }},
        {"lockerIdleMinutes", QStringLiteral("15"), [](const Prefs& p) { return p.lockerIdleMinutes() == 5; }},
        {"lockerIdleMinutes", 15.5, [](const Prefs& p) { return p.lockerIdleMinutes() == 5; }},
        {"lockerIdleMinutes", true, [](const Prefs& p) { return p.lockerIdleMinutes() == 5; }},
        {"placements", QVariantMap{{QStringLiteral("a"), QVariantList{1.0}}, {QStringLiteral("b"), QVariantList{2.0}},
                                   {QStringLiteral("c"), QVariantList{3.0}}, {QStringLiteral("d"), QStringLiteral("x")}},
         [](const Prefs& p) { return p.placements().isEmpty(); }},
        {"placements", QVariantMap{{QStringLiteral("a"), QVariantList{1.0, QStringLiteral("2")}}},
         [](const Prefs& p) { return p.placements().isEmpty(); }},
        {"placements", QVariantList{}, [](const Prefs& p) { return p.placements().isEmpty(); }},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // A fresh store with a single key keeps the rows from affecting one another.
        auto store = storeWith({{key, c.value}});
        Prefs prefs(store);
        EXPECT_TRUE(c.isDefault(prefs)) << c.key << " " << c.value.toString().toStdString();
        // Falling back to a default must not overwrite what the user had stored. Dates behave
        // differently and have their own test below.
        EXPECT_EQ(store->value(key), c.value) << c.key << ": the stored value stays until assigned";
    }
}

// Numbers no date can hold (seconds outside the years 1 to 9999) are absent like any other
// malformed date, never converted.
TEST(Prefs, MalformedDatesAreReplacedByTheTimeOfLoading)
{
    // The large integers would overflow 64 bits when turned into milliseconds, and converting
    // 1e303, an infinity or NaN to an integer is undefined in C++. NaN also compares false with
    // both bounds, so a check that only asks whether a value is too small or too large would let
    // it through. The last two values lie just outside the permitted years, one at each end.
    const QVariant malformed[] = {
        QStringLiteral("yesterday"),
        true,
        1e303,
        -1e303,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<qlonglong>::max(),
        std::numeric_limits<qlonglong>::min(),
        std::numeric_limits<qulonglong>::max(),
        253402300800.0,  // 10000-01-01
        -62135596800.5, // just before 0001-01-01
    };
    for (const QVariant& value : malformed) {
        const std::string label = value.toString().toStdString();
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        auto store = storeWith({{QStringLiteral("lastSeen"), value}, {QStringLiteral("firstUsed"), value}});
        Prefs prefs(store);
        EXPECT_GE(prefs.lastSeen(), before) << label;
        EXPECT_GE(prefs.firstUsed(), before) << label;
        for (const char* key : {"lastSeen", "firstUsed"}) {
            const QVariant stored = store->value(QString::fromLatin1(key));
            // The type is checked as well as the value: the largest qlonglong exceeds the present
            // time in seconds and would pass the lower bound below even if it had been left in
            // place.
            EXPECT_EQ(stored.typeId(), QMetaType::Double) << key << " " << label;
            EXPECT_GE(stored.toDouble(), before.toMSecsSinceEpoch() / 1000.0) << key << " " << label << ": not replaced";
        }
    }
}

TEST(Prefs, DatesAtTheEdgesOfTheYearsOneTo9999Load)
{
    // Both ends are included: the first is 0001-01-01 00:00:00 UTC and the second 9999-12-31
    // 23:59:59 UTC, one second before the first value refused above.
    for (const double seconds : {-62135596800.0, 253402300799.0}) {
        auto store = storeWith({{QStringLiteral("lastSeen"), seconds}, {QStringLiteral("firstUsed"), seconds}});
        Prefs prefs(store);
        EXPECT_EQ(prefs.lastSeen(), QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)) << seconds;
        EXPECT_EQ(prefs.firstUsed(), QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)) << seconds;
        // An accepted date is not stored again. The removal of the absent lastDisplay is logged in
        // a separate list and does not count here.
        EXPECT_TRUE(store->writes.isEmpty()) << seconds;
    }
}

TEST(Prefs, AssignmentsAlwaysWriteButNotifyOnlyOnChange)
{
    auto store = storeWith({});
    Prefs prefs(store);
    QSignalSpy finish(&prefs, &Prefs::finishChanged);
    QSignalSpy placements(&prefs, &Prefs::placementsChanged);
    QSignalSpy seen(&prefs, &Prefs::lastSeenChanged);
    // Loading has already stored the two dates; clearing the log here leaves only the keys of the
    // assignments below.
    store->writes.clear();

    // Sage is already the value, so this writes without a signal and the next line does both: two
    // writes, one signal.
    prefs.setFinish(Finish::sage);
    prefs.setFinish(Finish::cream);
    // The map is empty already, and the third assignment repeats the second. Only the middle one
    // changes anything, which gives three writes and one signal.
    prefs.setPlacements({});
    prefs.setPlacements({{QStringLiteral("d"), {1, 2}}});
    prefs.setPlacements({{QStringLiteral("d"), {1, 2}}});
    // The zone is one hour east of UTC. The clock reading differs but the instant does not, and
    // QDateTime compares instants.
    prefs.setLastSeen(prefs.lastSeen().toTimeZone(QTimeZone(3600)));

    EXPECT_EQ(finish.count(), 1);
    EXPECT_EQ(placements.count(), 1);
    EXPECT_EQ(seen.count(), 0) << "the same instant in another zone is no change";
    EXPECT_EQ(store->writes.count(QStringLiteral("finish")), 2);
    EXPECT_EQ(store->writes.count(QStringLiteral("placements")), 3);
    EXPECT_EQ(store->value(QStringLiteral("finish")), QStringLiteral("cream"));
    EXPECT_EQ(store->value(QStringLiteral("placements")).toMap().value(QStringLiteral("d")).toList(), (QVariantList{1.0, 2.0}));
}

TEST(Prefs, IdleLimitKeepsOnlyTheOfferedValues)
{
    auto store = storeWith({});
    {
        Prefs prefs(store);
        // The setter takes any number, stores it and returns it. The restriction to the offered
        // limits applies when a value is loaded.
        prefs.setLockerIdleMinutes(7);
        EXPECT_EQ(prefs.lockerIdleMinutes(), 7);
    }
    EXPECT_EQ(store->value(QStringLiteral("lockerIdleMinutes")), qlonglong(7));
    for (int minutes : {1, 5, 15, 30, 7, 0, -1}) {
        store->setValue(QStringLiteral("lockerIdleMinutes"), qlonglong(minutes));
        const bool offered = minutes == 1 || minutes == 5 || minutes == 15 || minutes == 30;
        // A new Prefs is built each time because the stored value is read on loading: 30 stays 30,
        // while 7, 0 and -1 become 5.
        EXPECT_EQ(Prefs(store).lockerIdleMinutes(), offered ? minutes : 5) << minutes;
    }
}

TEST(Prefs, LastDisplayIsWrittenBackOrRemoved)
{
    auto store = storeWith({{QStringLiteral("lastDisplay"), QStringLiteral("screen-a")}});
    Prefs prefs(store);
    QSignalSpy changed(&prefs, &Prefs::lastDisplayChanged);
    prefs.setLastDisplay(std::nullopt);
    EXPECT_FALSE(store->contains(QStringLiteral("lastDisplay")));
    EXPECT_EQ(changed.count(), 1);
    // Clearing what is already clear sends no second signal.
    prefs.setLastDisplay(std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    // The optional now holds an empty string, which differs from holding nothing, so the signal is
    // sent.
    prefs.setLastDisplay(QStringLiteral(""));
    EXPECT_EQ(changed.count(), 2) << "an empty text is a value, not none";
}

// A Prefs built without a store reports none and starts from the defaults. Its assignments stay
// within the instance, so tests or previews can use several side by side.
TEST(Prefs, InstancesWithoutAStoreShareNothing)
{
    Prefs one;
    Prefs two;
    one.setFinish(Finish::slate);
    one.setNote(QStringLiteral("x"));
    EXPECT_EQ(two.finish(), Finish::sage);
    EXPECT_EQ(two.note(), Prefs::defaultNote);
    EXPECT_FALSE(one.defaults());
}

TEST(Prefs, ABrokenSettingsFileLoadsDefaultsAndIsReplacedOnlyWhenAssigned)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("app.json"));
    // The text breaks off inside an array. The finish before the break looks readable, but nothing
    // is taken from a file that does not parse as a whole.
    const QByteArray garbage = "{\"finish\": \"slate\", \"size\": [";
    {
        // The inner scope closes the file, so its bytes are on disk before the store reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    Prefs prefs(std::make_shared<JsonDefaultsStore>(path));
    EXPECT_EQ(prefs.finish(), Finish::sage);
    prefs.setFinish(Finish::cream);
    // A second store reads the same path while the first is still alive, so the assignment must
    // have reached the disk by now and cannot wait for a destructor.
    EXPECT_EQ(Prefs(std::make_shared<JsonDefaultsStore>(path)).finish(), Finish::cream);
}

TEST(Prefs, SettingsInAFolderThatCannotBeWrittenStayInMemory)
{
    QTemporaryDir temp;
    // An ordinary file stands where the settings folder would have to be. This blocks the path
    // whatever rights the user running the test has, which a read-only folder would not do for
    // root.
    QFile blocker(temp.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Prefs prefs(std::make_shared<JsonDefaultsStore>(temp.filePath(QStringLiteral("blocker/app.json"))));
    prefs.setSize(CabinetSize::small);
    EXPECT_EQ(prefs.size(), CabinetSize::small);
}

TEST(Prefs, TrimNote)
{
    // A line is cut to 40 characters as a reader sees them, not to 40 UTF-16 units.
    const QString fiftyLetters(50, u'a');
    const QString emojiLine = QStringLiteral("👩‍👩‍👧") + QString(44, u'x');
    // At most five lines are kept, and the break after the fifth goes with the rest. A letter with
    // a combining accent counts as one character, leaving room for 39 more, and so does the family
    // emoji, though it takes 8 UTF-16 units. A break at the end of a short note stays.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("one"), QStringLiteral("one")},
        {QStringLiteral("ends\n"), QStringLiteral("ends\n")},
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7"), QStringLiteral("1\n2\n3\n4\n5")},
        {fiftyLetters, QString(40, u'a')},
        {QStringLiteral("e\u0301") + QString(45, u'b'), QStringLiteral("e\u0301") + QString(39, u'b')},
        {emojiLine, QStringLiteral("👩‍👩‍👧") + QString(39, u'x')},
        {QString(40, u'c'), QString(40, u'c')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prefs::trimNote(c.input), c.expected) << c.input.toStdString();
}

TEST(SettingsEnums, SizesAndLighting)
{
    const struct {
        CabinetSize size;
        const char* title;
        double scale;
    } sizes[] = {{CabinetSize::small, "Small", 0.5}, {CabinetSize::medium, "Medium", 0.65}, {CabinetSize::large, "Large", 0.8}};
    for (const auto& c : sizes) {
        EXPECT_EQ(title(c.size), QString::fromLatin1(c.title));
        EXPECT_DOUBLE_EQ(scale(c.size), c.scale);
    }
    EXPECT_EQ(allCases<CabinetSize>(), (std::array{CabinetSize::small, CabinetSize::medium, CabinetSize::large}));
    EXPECT_EQ(allCases<Lighting>(), (std::array{Lighting::automatic, Lighting::day, Lighting::night}));

    // The second argument matters only for automatic; day and night override it.
    EXPECT_TRUE(isNight(Lighting::automatic, true));
    EXPECT_FALSE(isNight(Lighting::automatic, false));
    EXPECT_FALSE(isNight(Lighting::day, true));
    EXPECT_TRUE(isNight(Lighting::night, false));
}

} // namespace
