/*
 * Keeps the application's settings and remembered facts as typed fields, so a getter reads memory
 * and never goes to the store. Each property has a getter, a setter and a change signal of its
 * own, and all the setters can share the one assign template. The field initialisers are the
 * values a property has when nothing else has been loaded. Code that shows a setting reads the
 * getter once and then follows the matching signal.
 */
#pragma once

#include "settings/CabinetSize.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"
#include "settings/Lighting.h"
#include "settings/PlantKind.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class DefaultsStore;

// Every setting and remembered fact of the application. With a store, each property is loaded
// from it once and written back under its own key at every assignment (changed or not); without
// one, everything lives in memory. Observers hear only of real changes. Main thread only.
class Prefs final : public QObject {
    Q_OBJECT

public:
    using Placements = QMap<QString, QList<double>>;

    // Each instance copies this into note_ while it is constructed. It is an ordinary static
    // object, so a Prefs built during another source file's static initialisation could run before
    // the text exists.
    static const QString defaultNote;
    static constexpr int noteMaxLines = 5;
    // Counted per line, so a full note has 5 x 40 = 200 characters plus 4 line breaks. The QString
    // can be longer still, as one user-perceived character may take several UTF-16 units.
    static constexpr int noteMaxCharacters = 40;
    // The idle limits the locker offers, in minutes, and the one it has until another is chosen.
    static constexpr std::array<int, 4> idleMinuteChoices{1, 5, 15, 30};
    static constexpr int defaultIdleMinutes = 5;

    explicit Prefs(std::shared_ptr<DefaultsStore> defaults = nullptr, QObject* parent = nullptr);
    ~Prefs() override;

    // The process-wide instance over Paths::defaults(), made on first use.
    static Prefs& shared();

    // At most five lines of at most 40 user-perceived characters each.
    static QString trimNote(const QString& note);

    // Null when the instance lives in memory only, so callers check before using it.
    const std::shared_ptr<DefaultsStore>& defaults() const { return defaults_; }

    Finish finish() const { return finish_; }
    CabinetSize size() const { return size_; }
    Lighting lighting() const { return lighting_; }
    Lamp lamp() const { return lamp_; }
    PlantKind plant() const { return plant_; }
    QString note() const { return note_; }
    QDateTime lastSeen() const { return lastSeen_; }
    bool welcomeDone() const { return welcomeDone_; }
    bool firstRunDone() const { return firstRunDone_; }
    bool firstDropDone() const { return firstDropDone_; }
    bool lockerOfferDone() const { return lockerOfferDone_; }
    bool timeMachineNoteShown() const { return timeMachineNoteShown_; }
    QDateTime firstUsed() const { return firstUsed_; }
    bool feedbackAskDone() const { return feedbackAskDone_; }
    int lockerIdleMinutes() const { return lockerIdleMinutes_; }
    bool bindersSeeded() const { return bindersSeeded_; }
    // Returns a copy. Changing it affects neither this object nor the store until it is handed
    // back through setPlacements.
    Placements placements() const { return placements_; }
    // Empty optional means that no display is remembered, which stays distinct from a remembered
    // empty string.
    std::optional<QString> lastDisplay() const { return lastDisplay_; }

    void setFinish(Finish value);
    void setSize(CabinetSize value);
    void setLighting(Lighting value);
    void setLamp(Lamp value);
    void setPlant(PlantKind value);
    void setNote(const QString& value);
    void setLastSeen(const QDateTime& value);
    void setWelcomeDone(bool value);
    void setFirstRunDone(bool value);
    void setFirstDropDone(bool value);
    void setLockerOfferDone(bool value);
    void setTimeMachineNoteShown(bool value);
    void setFirstUsed(const QDateTime& value);
    void setFeedbackAskDone(bool value);
    void setLockerIdleMinutes(int value);
    void setBindersSeeded(bool value);
    void setPlacements(const Placements& value);
    void setLastDisplay(const std::optional<QString>& value);

Q_SIGNALS:
    void finishChanged();
    void sizeChanged();
    void lightingChanged();
    void lampChanged();
    void plantChanged();
    void noteChanged();
    void lastSeenChanged();
    void welcomeDoneChanged();
    void firstRunDoneChanged();
    void firstDropDoneChanged();
    void lockerOfferDoneChanged();
    void timeMachineNoteShownChanged();
    void firstUsedChanged();
    void feedbackAskDoneChanged();
    void lockerIdleMinutesChanged();
    void bindersSeededChanged();
    void placementsChanged();
    void lastDisplayChanged();

private:
    void load();
    // The signal comes as a member pointer, so one body serves properties of different types. T is
    // deduced from both field and value, which therefore need exactly the same type.
    template <typename T>
    void assign(T& field, const T& value, const QString& key, void (Prefs::*changed)());

    std::shared_ptr<DefaultsStore> defaults_;
    Finish finish_ = Finish::sage;
    CabinetSize size_ = CabinetSize::medium;
    Lighting lighting_ = Lighting::automatic;
    Lamp lamp_ = Lamp::amber;
    PlantKind plant_ = PlantKind::moneyPlant;
    QString note_ = defaultNote;
    // The clock is read at construction, so the time is valid even when nothing is stored.
    // firstUsed_ makes its own reading and may differ by a moment.
    QDateTime lastSeen_ = QDateTime::currentDateTimeUtc();
    bool welcomeDone_ = false;
    bool firstRunDone_ = false;
    bool firstDropDone_ = false;
    bool lockerOfferDone_ = false;
    bool timeMachineNoteShown_ = false;
    QDateTime firstUsed_ = QDateTime::currentDateTimeUtc();
    bool feedbackAskDone_ = false;
    // Starts at 5, which is also one of idleMinuteChoices; keep the default among the choices so
    // that a list of them can show it as selected.
    int lockerIdleMinutes_ = defaultIdleMinutes;
    bool bindersSeeded_ = false;
    Placements placements_;
    std::optional<QString> lastDisplay_;
};
