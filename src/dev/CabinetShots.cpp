/*
 * Renders a fixed set of named pictures into a folder and reports whether all of them were
 * written. render() makes one Run, whose methods describe the pictures as Shot values; shot()
 * renders each and passes it to the shared ShotList, which counts failures. Window pictures and
 * line-ups come from their own helpers but end in the same list. The pixel scale comes from the
 * environment, with a fallback for text that scaleFrom() does not accept.
 */
#include "dev/CabinetShots.h"

#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "dev/LineUp.h"
#include "dev/SceneShot.h"
#include "dev/ShotList.h"
#include "dev/WindowShots.h"
#include "onboarding/Onboarding.h"
#include "release/FeedbackAsk.h"
#include "settings/Prefs.h"
#include "settings/RawEnum.h"

#include <QDir>
#include <QRegularExpression>


#include <cmath>

namespace CabinetShots {
namespace {

// Used when the variable is unset, malformed or out of range.
constexpr double defaultScale = 2;
// Still accepted itself; anything above falls back to the default instead of being cut to 8.
constexpr double largestScale = 8;

// The instant after the first two sample papers and before the next two.
QDateTime newSinceInstant()
{
    // A fixed instant, 1.5 seconds after the epoch, so the split between old and new papers does
    // not depend on when the pictures are made.
    return QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC);
}

// One run: the folder's list of written pictures and the fixtures every picture shares.
class Run {
public:
    Run(const QString& folder, double scale)
        : list_(folder)
        , fixtures_(ShotFixtures::make(Paths::previewRoot()))
        , scale_(scale)
    {
    }

    ShotList& list() { return list_; }

    // Fields a caller leaves out keep the defaults of Shot, so changing a default there changes
    // many of the pictures below.
    void shot(const Shot& shot)
    {
        // The binders are chosen here, not by the caller: the shared sample ones, or an empty list
        // when the shot turns them off.
        list_.write(SceneShot::render(shot, shot.sampleBinders ? fixtures_.binders : QList<Binder>{}, scale_), shot.name);
    }

    void firstSeries()
    {
        const ShotFixtures& f = fixtures_;
        shot({.name = QStringLiteral("01-closed"), .prompt = Onboarding::dropPrompt()});
        shot({.name = QStringLiteral("02-peek"), .doors = DoorState::peek});
        shot({.name = QStringLiteral("03-open"), .doors = DoorState::open, .files = f.fourPapers, .hovered = f.fourPapers.at(1).path});
        // Index 9 is the last of the ten papers, so this list must not get shorter.
        shot({.name = QStringLiteral("04-open-ten"), .doors = DoorState::open, .files = f.tenPapers, .selected = f.tenPapers.at(9).path});
        shot({.name = QStringLiteral("05-open-full"), .doors = DoorState::open, .files = f.manyPapers});
        shot({.name = QStringLiteral("06-locker-open"), .doors = DoorState::open, .files = f.fourPapers,
              .locker = Locker::State::unlocked, .lockerFiles = f.lockerPapers, .hovered = f.lockerPapers.at(0).path});
        shot({.name = QStringLiteral("07-locker-empty"), .doors = DoorState::open, .locker = Locker::State::unlocked});
        shot({.name = QStringLiteral("08-locker-offer"), .prompt = Onboarding::lockerOffer()});
        int i = 0;
        for (const Finish finish : allCases<Finish>()) {
            // The index supplies the second digit: the first finish gets names starting with
            // "10-", the fourth "13-". An eleventh finish would get "110-" and leave the two-digit
            // numbering.
            const QString stem = QStringLiteral("1%1-%2").arg(i++).arg(rawValue(finish));
            shot({.name = stem + QStringLiteral("-closed"), .finish = finish});
            shot({.name = stem + QStringLiteral("-open"), .finish = finish, .doors = DoorState::open, .files = f.fourPapers});
        }
    }

    // The number is part of the name, so the calls need not follow it: 25 to 27 come after 33
    // here.
    void secondSeries()
    {
        const ShotFixtures& f = fixtures_;
        shot({.name = QStringLiteral("22-slate-on-wallpaper"), .finish = Finish::slate, .wallpaper = Wallpapers::dusk});
        shot({.name = QStringLiteral("23-cream-on-wallpaper"), .finish = Finish::cream, .wallpaper = Wallpapers::dusk});
        shot({.name = QStringLiteral("24-new-papers"), .files = f.fourPapers, .newSince = newSinceInstant()});
        shot({.name = QStringLiteral("30-night-closed"), .finish = Finish::slate, .wallpaper = Wallpapers::dark,
              .lighting = Lighting::night});
        shot({.name = QStringLiteral("31-night-open"), .finish = Finish::slate, .doors = DoorState::open, .files = f.fourPapers,
              .locker = Locker::State::unlocked, .lockerFiles = f.lockerPapers, .wallpaper = Wallpapers::dark,
              .lighting = Lighting::night});
        shot({.name = QStringLiteral("32-night-cream-new"), .finish = Finish::cream, .files = f.fourPapers,
              .prompt = Onboarding::dropPrompt(), .wallpaper = Wallpapers::dark, .lighting = Lighting::night,
              .newSince = newSinceInstant()});
        // Names no finish, so what this picture shows rests on the default finish of Shot.
        shot({.name = QStringLiteral("33-night-sage"), .wallpaper = Wallpapers::dusk, .lighting = Lighting::night});
        shot({.name = QStringLiteral("25-binder-hover"), .doors = DoorState::open, .files = f.fourPapers, .hoveredBinder = 4});
        shot({.name = QStringLiteral("26-binder-drop"), .doors = DoorState::open, .files = f.fourPapers, .dropOnBinder = 1});
        shot({.name = QStringLiteral("27-peek-light"), .doors = DoorState::peek, .files = f.fourPapers, .lighting = Lighting::night});
    }

    // The application's windows, then the feedback ask over the cabinet and the note inside the
    // left door.
    void windowsAndNotes()
    {
        const ShotFixtures& f = fixtures_;
        // Adds its pictures to this run's list, so their failures count towards the result of
        // render() too.
        WindowShots::render(list_, f);
        shot({.name = QStringLiteral("56-feedback-ask"), .files = f.fourPapers, .prompt = FeedbackAsk::bubble()});
        shot({.name = QStringLiteral("57-feedback-ask-night"), .files = f.fourPapers, .prompt = FeedbackAsk::bubble(),
              .lighting = Lighting::night});
        shot({.name = QStringLiteral("63-own-note"), .doors = DoorState::open, .files = f.fourPapers,
              .configure = [](Prefs& prefs) { prefs.setNote(SampleNotes::noteA); }});
        // The note's text is a setting and goes in through the prefs; hovering is a state of the
        // pointer and needs the model, hence two separate hooks.
        shot({.name = QStringLiteral("66-note-hover"), .doors = DoorState::open, .files = f.fourPapers,
              .configure = [](Prefs& prefs) { prefs.setNote(SampleNotes::noteB); },
              .adjust = [](CabinetModel& model) { model.pointer().setHoveringNote(true); }});
    }

    // These helpers return finished pictures, so they go straight to the list without shot(). The
    // flag given to lamps() selects the look: false for day, true for night.
    void lineUps()
    {
        list_.write(LineUp::plants(), QStringLiteral("60-plants"));
        list_.write(LineUp::lamps(fixtures_, false, scale_), QStringLiteral("50-lights-day"));
        list_.write(LineUp::lamps(fixtures_, true, scale_), QStringLiteral("51-lights-night"));
    }

    // Plates state the missing wallpaper explicitly, because leaving the field out would bring in
    // the default of Shot. The two size pictures at the end do leave it out.
    void platesAndSizes()
    {
        const ShotFixtures& f = fixtures_;
        shot({.name = QStringLiteral("plate-closed"), .wallpaper = std::nullopt});
        shot({.name = QStringLiteral("plate-peek"), .doors = DoorState::peek, .wallpaper = std::nullopt});
        shot({.name = QStringLiteral("plate-new-papers"), .files = f.fourPapers, .wallpaper = std::nullopt,
              .newSince = newSinceInstant()});
        shot({.name = QStringLiteral("plate-open-home"), .doors = DoorState::open, .files = f.fourPapers,
              .wallpaper = std::nullopt, .hoveredBinder = 4});
        shot({.name = QStringLiteral("plate-locker-open"), .doors = DoorState::open, .files = f.fourPapers,
              .locker = Locker::State::unlocked, .lockerFiles = f.lockerPapers, .wallpaper = std::nullopt});
        // A first start: the default size, an empty papers folder, no locker yet.
        shot({.name = QStringLiteral("plate-empty-closed"), .locker = Locker::State::notSetUp, .size = CabinetSize::medium,
              .wallpaper = std::nullopt, .sampleBinders = false});
        shot({.name = QStringLiteral("plate-empty-open"), .doors = DoorState::open, .locker = Locker::State::notSetUp,
              .size = CabinetSize::medium, .wallpaper = std::nullopt, .sampleBinders = false});
        shot({.name = QStringLiteral("plate-empty-prompt"), .locker = Locker::State::notSetUp, .prompt = Onboarding::dropPrompt(),
              .size = CabinetSize::medium, .wallpaper = std::nullopt, .sampleBinders = false});
        for (const Finish finish : allCases<Finish>())
            shot({.name = QStringLiteral("plate-closed-") + rawValue(finish), .finish = finish, .wallpaper = std::nullopt});
        // The lamp goes in through the prefs, unlike the finish above, which is a field of the
        // shot. It is captured by value, so the function does not depend on the loop variable
        // still being there when it runs.
        for (const Lamp lamp : allCases<Lamp>()) {
            shot({.name = QStringLiteral("plate-open-") + rawValue(lamp), .doors = DoorState::open, .files = f.fourPapers,
                  .wallpaper = std::nullopt, .configure = [lamp](Prefs& prefs) { prefs.setLamp(lamp); }});
        }
        shot({.name = QStringLiteral("20-small"), .size = CabinetSize::small});
        shot({.name = QStringLiteral("21-medium-open"), .doors = DoorState::open, .files = f.fourPapers, .size = CabinetSize::medium});
    }

private:
    // Gathers the outcome of every write; render() prints it and takes its result from it.
    ShotList list_;
    // Made once per run, so all series show the same papers and binders.
    ShotFixtures fixtures_;
    double scale_;
};

} // namespace

// True when no picture failed. A failed write does not end the run: the remaining pictures are
// still tried, and the printed list covers them all.
bool render(const QString& folder)
{
    // A folder that cannot be made shows as a failed write of every picture.
    QDir().mkpath(folder);
    Run run(folder, pixelScale());
    run.firstSeries();
    run.secondSeries();
    run.windowsAndNotes();
    run.lineUps();
    run.platesAndSizes();
    run.list().print();
    return run.list().failures() == 0;
}

// The environment is read on the first call and the result kept, so all callers in a process get
// the same scale and later changes to the variable have no effect.
double pixelScale()
{
    static const double scale = scaleFrom(qgetenv("TAVELIN_SHOT_SCALE"));
    return scale;
}

// Gives a scale above 0 and up to 8, else the default. "3" gives 3 and ".5" gives 0.5; an empty
// text, "2x" and "inf" fail the pattern; "-1" and "1e1" pass it but fall outside the range, so
// they give 2.
double scaleFrom(const QByteArray& text)
{
    // Digits with an optional sign, point and exponent, and nothing else: no spaces, no "inf".
    static const QRegularExpression number(QStringLiteral("\\A[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\z"));
    // Latin-1 turns each byte into one character, so stray bytes stay in the text and make the
    // match fail.
    const QString value = QString::fromLatin1(text);
    if (!number.match(value).hasMatch())
        return defaultScale;
    bool ok = false;
    const double scale = value.toDouble(&ok);
    // The pattern limits the form, not the size: "1e999" matches but is too large for a double and
    // is caught here.
    if (!ok || !std::isfinite(scale) || scale <= 0 || scale > largestScale)
        return defaultScale;
    return scale;
}

} // namespace CabinetShots
