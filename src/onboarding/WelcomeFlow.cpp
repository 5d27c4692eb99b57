/*
 * Holds the state of the welcome tour and poses two demo cabinets to match it. go() records the
 * step and hands over to stage(), which drops the last visit's timers and highlights, poses the
 * doors or the locker, and queues timed moves through later(). dropped() takes the sample paper in
 * once and refuses repeats, while choose() writes the plant to the real and the demo settings
 * alike. Both endings meet in end(), which reports a single time. The demo cabinets are built on
 * demoPrefs_, so those settings must exist before them and go after them.
 */
#include "onboarding/WelcomeFlow.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "files/FileKind.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "onboarding/Onboarding.h"
#include "platform/model/AssignChanged.h"
#include "settings/Prefs.h"

#include <QPointer>

#include <algorithm>

namespace {

QDateTime since1970(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A dot counts only with text on both sides: "one.pdf" has an extension, while ".profile" (dot at
// 0) and "notes." (dot at the end) have none.
bool hasExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && dot < name.size() - 1;
}

// The look is copied once, at construction, so a later change to the real settings does not show
// in the demo unless it is written to both, as choose() does for the plant. The size is fixed at
// large whatever the user has.
std::unique_ptr<Prefs> demoSettings(const Prefs& real)
{
    auto demo = std::make_unique<Prefs>();
    demo->setFinish(real.finish());
    demo->setPlant(real.plant());
    demo->setLamp(real.lamp());
    demo->setSize(CabinetSize::large);
    demo->setLighting(real.lighting());
    // Long after every sample paper, so none of them counts as new.
    demo->setLastSeen(since1970(100));
    return demo;
}

} // namespace

const QString WelcomeFlow::previewFolder = QStringLiteral("/tmp/tavelin-preview");
const QString WelcomeFlow::sampleName = QStringLiteral("Passport scan.pdf");

// The range is checked before the cast to size_t, where a negative number would turn into a huge
// index. previous() and the window's forward button rely on this: they pass -1 or 5 at the ends of
// the tour and get none.
std::optional<WelcomeFlow::Step> WelcomeFlow::stepOf(int rawValue)
{
    if (rawValue < 0 || rawValue >= int(steps.size()))
        return std::nullopt;
    return steps[size_t(rawValue)];
}

std::optional<WelcomeFlow::Step> WelcomeFlow::previous(Step step)
{
    return stepOf(int(step) - 1);
}

QList<ShelfFile> WelcomeFlow::papers(const QStringList& names, const QString& folder)
{
    QList<ShelfFile> files;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString path = joined(folder, name);
        files.append({path, name, fileKindOf(path, !hasExtension(name)), since1970(i)});
    }
    return files;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The binders hold papers of the same names, but each path runs through its binder's own
// folder, which keeps the paths apart.
const QList<Binder>& WelcomeFlow::binders()
{
    static const QList<Binder> list = [] {
        QList<Binder> made;
        for (size_t i = 0; i < Binder::starters.size(); ++i) {
            const QString name = QString::fromUtf8(Binder::starters[i].name);
            const QString path = joined(previewFolder, name);
            made.append({path, name, Binder::starters[i].color, since1970(qint64(i)),
                         papers({QStringLiteral("one.pdf"), QStringLiteral("two.pdf")}, path)});
        }
        return made;
    }();
    return list;
}

// A null clock falls back to the system one. The demo settings are made in the initialiser list
// because both cabinets built in the body take a reference to them.
WelcomeFlow::WelcomeFlow(Prefs& prefs, bool replay, bool lockerReady, bool openAtLogin, Paths::Root root,
                         std::shared_ptr<ModelClock> clock, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , root_(std::move(root))
    , clock_(clock ? std::move(clock) : ModelClock::system())
    , replay_(replay)
    , lockerReady_(lockerReady)
    , demoPrefs_(demoSettings(prefs))
    , openAtLogin_(openAtLogin)
{
    auto shelf = std::make_unique<ShelfStore>(
        papers({QStringLiteral("Rent agreement.pdf"), QStringLiteral("Offer letter.docx"), QStringLiteral("IMG_2041.jpg")},
               previewFolder),
        binders());
    // The demo lockers lie under a root of their own: the tour never names the user's locker.
    const Paths::Root& demoRoot = Paths::previewRoot();
    auto locker = std::make_unique<Locker>(Locker::State::locked, QList<ShelfFile>{}, demoRoot);
    demo_ = std::make_unique<CabinetModel>(*demoPrefs_, std::move(shelf), std::move(locker), clock_);

    // Only the path is used: nothing is read there.
    const QString lockerFolder = joined(Paths::support(demoRoot), QStringLiteral("Locker"));
    auto ids = std::make_unique<Locker>(
        Locker::State::locked,
        papers({QStringLiteral("Passport.pdf"), QStringLiteral("Aadhaar.pdf"), QStringLiteral("PAN card.jpg")}, lockerFolder),
        demoRoot);
    // This cabinet gets an empty shelf, since the locker page needs nothing but its locker.
    lockerDemo_ = std::make_unique<CabinetModel>(*demoPrefs_, std::make_unique<ShelfStore>(QList<ShelfFile>{}, QList<Binder>{}),
                                                 std::move(ids), clock_);
}

// The demo cabinets go first: they hold the demo settings.
WelcomeFlow::~WelcomeFlow()
{
    // Timers go before the cabinets, as their actions reach into them.
    staged_.clear();
    lockerDemo_.reset();
    demo_.reset();
}

void WelcomeFlow::setDragOffset(const QSizeF& offset)
{
    assignChanged(this, dragOffset_, offset, &WelcomeFlow::dragOffsetChanged);
}

void WelcomeFlow::setOpenAtLogin(bool on)
{
    assignChanged(this, openAtLogin_, on, &WelcomeFlow::openAtLoginChanged);
}

void WelcomeFlow::setWantsLocker(bool on)
{
    assignChanged(this, wantsLocker_, on, &WelcomeFlow::wantsLockerChanged);
}

void WelcomeFlow::setDoors(DoorState state)
{
    demo_->doors().setState(state);
}

// The step is stored and announced before the demo is posed, so a slot on stepChanged still finds
// the previous pose. Going to the step already shown announces nothing but stages it afresh.
void WelcomeFlow::go(Step step)
{
    assignChanged(this, step_, step, &WelcomeFlow::stepChanged);
    stage();
}

void WelcomeFlow::stage()
{
    // A new visit: what an earlier one staged would act on the wrong visit.
    staged_.clear();
    // Prompt, hover and drop light are set by single pages, so they are taken back here for
    // whichever page comes next.
    demo_->bubbles().setPrompt(std::nullopt);
    demo_->pointer().setHovered(std::nullopt);
    demo_->setDropHover(std::nullopt);

    Locker& ids = lockerDemo_->locker();
    switch (step_) {
    case Step::meet:
        setDoors(DoorState::closed);
        // Both delays are started now and do not follow one another: the doors open at 0.7 s and
        // begin to close at 2.6 s, about 1.9 s later.
        later(meetOpensAfter, [](WelcomeFlow& flow) { flow.demo().openDoors(); });
        later(meetClosesAfter, [](WelcomeFlow& flow) { flow.demo().closeDoors(); });
        // later() queues nothing in still frames, so the pose is set directly. The doors peek here
        // because the closed end of the sequence would show nothing of the inside.
        if (stillFrames_)
            setDoors(DoorState::peek);
        break;
    case Step::putAway:
        setDoors(DoorState::closed);
        // Someone coming back after putting the paper away is not asked again.
        if (!putAway_)
            demo_->bubbles().setPrompt(Onboarding::dropPrompt());
        break;
    case Step::takeOut:
        stageTakeOut();
        break;
    case Step::locker:
        ids.setPreviewState(Locker::State::locked);
        later(lockerOpensAfter, [](WelcomeFlow& flow) { flow.lockerDemo().locker().setPreviewState(Locker::State::unlocked); });
        if (stillFrames_)
            ids.setPreviewState(Locker::State::unlocked);
        break;
    case Step::yours:
        setDoors(DoorState::closed);
        break;
    }
}

void WelcomeFlow::stageTakeOut()
{
    ShelfStore& shelf = demo_->shelf();
    const auto named = [](const ShelfFile& file) { return file.name == sampleName; };
    // The paper is missing when the user went past the put-away page without dropping it. It is
    // then added with a date of 50 s, below the demo's last-seen mark of 100 s.
    if (std::none_of(shelf.files().begin(), shelf.files().end(), named)) {
        ShelfFile sample = papers({sampleName}, previewFolder).constFirst();
        sample.added = since1970(50);
        placeSample(sample);
    }
    // A paper dropped on the page before carries the real time and would count as new against the
    // old mark, so the mark moves up to now.
    demoPrefs_->setLastSeen(QDateTime::currentDateTimeUtc());
    setDoors(DoorState::open);
    // The search runs after the sample may have been added, because placeSample() replaces the
    // shelf's list. If no sample is found, nothing is hovered.
    const auto first = std::find_if(shelf.files().begin(), shelf.files().end(), named);
    demo_->pointer().setHovered(first == shelf.files().end() ? std::nullopt : std::optional<QString>(first->path));
}

void WelcomeFlow::placeSample(const ShelfFile& sample)
{
    // Only a preview store may have its list replaced; with any other store the call does nothing.
    ShelfStore& shelf = demo_->shelf();
    if (!shelf.isPreview())
        return;
    // One card per paper: the take-out page may have put the sample there already.
    QList<ShelfFile> files = shelf.files();
    files.removeIf([&sample](const ShelfFile& file) { return file.path == sample.path; });
    files.append(sample);
    shelf.setFiles(files);
}

void WelcomeFlow::dropped(bool onTavelin)
{
    demo_->setDropHover(std::nullopt);
    // A miss and a second drop end alike: the paper returns to its place by a zero offset, and the
    // shelf is left alone.
    if (!onTavelin || putAway_) {
        setDragOffset({0, 0});
        return;
    }
    // The two flags change one after the other, each with its own signal, so a slot on
    // swallowedChanged still reads putAway() as false.
    swallowed_ = true;
    Q_EMIT swallowedChanged();
    putAway_ = true;
    Q_EMIT putAwayChanged();
    demo_->bubbles().setPrompt(std::nullopt);
    const QString path = joined(previewFolder, sampleName);
    placeSample({path, sampleName, fileKindOf(sampleName, false), QDateTime::currentDateTimeUtc()});
    // The bubble names the user's real folder, although the sample itself went only onto the demo
    // shelf.
    demo_->say(QStringLiteral("Put away in ") + Paths::friendly(Paths::tavelinFolder(root_)), putAwaySaidSeconds);
    demo_->plant().wobble();
}

void WelcomeFlow::choose(PlantKind plant)
{
    prefs_.setPlant(plant);
    demoPrefs_->setPlant(plant);
    demo_->plant().wobble();
}

void WelcomeFlow::closedEarly()
{
    end(true);
}

void WelcomeFlow::finish()
{
    end(false);
}

void WelcomeFlow::end(bool closedEarly)
{
    // The flag is set before the signal and the callback, so an ending that either of them
    // triggers in turn stops here. Skipping and then closing the window therefore reports once, as
    // the skip.
    if (finished_)
        return;
    finished_ = true;
    staged_.clear();
    Q_EMIT finishedChanged();
    if (onFinish_)
        onFinish_(*this, closedEarly);
}

void WelcomeFlow::later(double seconds, std::function<void(WelcomeFlow&)> action)
{
    if (stillFrames_)
        return;
    // Held by the flow and dropped with it or with the visit; the guard covers a job already due.
    const QPointer<WelcomeFlow> self(this);
    // go() changes the step before stage() clears the timers, and an action falling due in between
    // is caught by comparing the steps.
    const Step noted = step_;
    staged_.push_back(clock_->start(seconds, [self, noted, action = std::move(action)] {
        if (!self || self->step_ != noted || self->finished_)
            return;
        action(*self);
    }));
}
