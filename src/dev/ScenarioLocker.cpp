/*
 * Takes the live locker through its whole life: created with a new recovery key, opened, filled,
 * then locked by the doors, by desktop events and by the menu, and finally left open for the
 * application's quit. The steps depend on each other, because each way of locking starts with an
 * unlock and should leave the locker locked for the next. Locker operations go through one helper
 * that turns an exception into a sentence for a FAIL line. The cabinet model is looked up again
 * after each suspension instead of being held across it.
 */
#include "dev/ScenarioLocker.h"

#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/Hit.h"
#include "desktop/DesktopContentView.h"
#include "desktop/DesktopController.h"
#include "desktop/InteractionView.h"
#include "desktop/MenuContent.h"
#include "dev/HarnessEvent.h"
#include "dev/QuitMonitor.h"
#include "dev/Runner.h"
#include "dev/ScenarioSteps.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "locker/LockerKey.h"
#include "locker/LockerWatchdog.h"
#include "locker/RecoveryKey.h"
#include "platform/session/DesktopStandIns.h"
#include "platform/session/SystemEvents.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace ScenarioLocker {

namespace {

using State = Locker::State;

// Every wait of the stretch.
constexpr double timeout = 5;

// Locked means closed and detached: a locker that says locked with its volume still mounted is not.
bool locked(const Runner& runner)
{
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    return model && model->locker().state() == State::locked && !model->locker().isMounted();
}

QCoro::Task<bool> waitLocked(Runner& runner)
{
    // The answer comes as soon as both conditions hold, so five seconds are spent only on a locker
    // that stays open.
    QCoro::Task<bool> waiting = runner.wait(timeout, [&runner] { return locked(runner); });
    co_return co_await waiting;
}

void openDoors(const Runner& runner)
{
    if (CabinetModel* model = ScenarioSteps::cabinet(runner))
        model->openDoors();
}

using Operation = std::function<QCoro::Task<>(Locker&)>;

// Runs an operation on the live locker; the sentence of what it threw (never holding the recovery
// key), none when it returned. The operation is a named object of the caller: GCC 12 destroys a
// lambda temporary written inside the co_await of a coroutine call twice, captures and all.
QCoro::Task<std::optional<QString>> attempt(Runner& runner, const Operation& operation, const QString& recoveryKey)
{
    // Both reference parameters are used after the suspension, so the caller keeps the operation
    // and the key in its own frame until this task has finished.
    CabinetModel* model = ScenarioSteps::cabinet(runner);
    if (!model)
        co_return QStringLiteral("The harness found no cabinet model.");
    std::exception_ptr error;
    try {
        // Awaited inside the try, so an exception thrown after the operation has suspended is
        // caught here as well as one thrown at its start.
        co_await operation(model->locker());
    } catch (...) {
        error = std::current_exception();
    }
    // The exception pointer keeps the exception alive past the handler, so its sentence can be
    // made here, with the key blanked out.
    if (error)
        co_return Runner::withoutKey(error, recoveryKey);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> unlock(Runner& runner)
{
    // Named for the reason given at attempt: a lambda written straight into the co_await would be
    // destroyed twice by GCC 12.
    const Operation operation = [](Locker& locker) { return locker.unlock(); };
    const QString noKey;
    std::optional<QString> error = co_await attempt(runner, operation, noKey);
    co_return error;
}

// Records a FAIL with a ready sentence. The lambda takes its own copy, and because the result is
// fixed to false, check does ask for it.
void failed(Runner& runner, const QString& id, const QString& name, const QString& sentence)
{
    runner.check(id, name, false, [sentence] { return sentence; });
}

// The first top-level row of the menu with exactly that title; none when there is none.
std::optional<MenuEntry> menuRow(CabinetModel& model, const QString& title)
{
    // The rows are built from the model at the moment of the call, so the titles follow the
    // locker's present state. The match is returned as a copy, handler included, and outlives the
    // list.
    for (const MenuEntry& entry : MenuContent::general(model)) {
        if (entry.kind == MenuEntry::Kind::item && entry.title == title)
            return entry;
    }
    return std::nullopt;
}

// The names of the locker's papers in store order.
QString paperNames(const Runner& runner)
{
    QStringList names;
    if (const CabinetModel* model = ScenarioSteps::cabinet(runner)) {
        for (const ShelfFile& file : model->locker().store().files())
            names.append(file.name);
    }
    return ScenarioSteps::names(names);
}

// False also when there is no model or no watchdog object. A caller that wants to prove the
// watchdog stood down has to check for the model separately.
bool watchdogRunning(const Runner& runner)
{
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    return model && model->locker().watchdog() && model->locker().watchdog()->isRunning();
}

QCoro::Task<> setUp(Runner& runner)
{
    const QString id = QStringLiteral("E14");
    if (ScenarioSteps::missingModel(runner, id, QStringLiteral("locker: set up"))) {
        // The picture is taken on both ways out of this step, with or without a model.
        runner.snap(QStringLiteral("locker-locked"));
        co_return;
    }
    // Lives in this frame for the whole step: the operation below captures it by reference, and
    // attempt needs it to keep the key out of a failure's sentence.
    const QString recoveryKey = RecoveryKey::generate();
    const Operation create = [&recoveryKey](Locker& locker) { return locker.create(recoveryKey); };
    const std::optional<QString> error = co_await attempt(runner, create, recoveryKey);
    if (error) {
        failed(runner, id, QStringLiteral("locker: set up"), *error);
    } else {
        const CabinetModel* model = ScenarioSteps::cabinet(runner);
        // The lambda is called on the spot, and only when there is a model, because && stops
        // before it otherwise. Where the key should be depends on the context: sealed with an
        // enclave, in the keychain without one.
        const bool keySaved = model && [&locker = model->locker()] {
            const auto expected = locker.context().enclave ? LockerKey::Storage::sealed : LockerKey::Storage::keychain;
            return locker.state() == State::locked && LockerKey::storage(locker.context()) == expected;
        }();
        runner.check(id, QStringLiteral("locker: set up, locked, key saved in the keyring"), keySaved);
        // Fetched a second time as a non-const pointer, which menuRow needs to build the menu.
        CabinetModel* live = ScenarioSteps::cabinet(runner);
        runner.check(id, QStringLiteral("locker: menu now says Open Locker"),
                     live && menuRow(*live, QStringLiteral("Open Locker")).has_value());
    }
    runner.snap(QStringLiteral("locker-locked"));
}

// The papers dropped into the open locker, then a copy handed out of it; the copy, if one was made.
QCoro::Task<std::optional<QString>> fill(Runner& runner)
{
    const QString id = QStringLiteral("E15");
    const QList<QUrl> fixtures{
        QUrl::fromLocalFile(runner.make(QStringLiteral("Recovery codes.txt"), QStringLiteral("codes"))),
        QUrl::fromLocalFile(runner.make(QStringLiteral("ID front.jpg"), QStringLiteral("x"))),
    };
    // Aimed at (292 + 112 / 2, 280 + 110 / 2) = (348, 335). That point is inside the doors'
    // rectangle too, so the position alone tells a locker drop from an Inbox drop.
    runner.check(id, QStringLiteral("locker: drop onto the open locker accepted"),
                 runner.drop(fixtures, Runner::locker.center(), false));
    // Being accepted is not yet being stored, so the store is polled next. It must hold exactly
    // two papers, which counts on the locker being empty before this drop.
    QCoro::Task<bool> insideWait = runner.wait(timeout, [&runner] {
        const CabinetModel* model = ScenarioSteps::cabinet(runner);
        return model && model->locker().store().files().size() == 2;
    });
    const bool inside = co_await insideWait;
    runner.check(id, QStringLiteral("locker: papers inside the encrypted image"), inside,
                 [&runner] { return paperNames(runner); });

    runner.snap(QStringLiteral("locker-open"));
    std::optional<QString> copy;
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    if (model && !model->locker().store().files().isEmpty())
        copy = ScenarioSteps::handOut(runner, model->locker().store().files().first().path);
    // A copy that was never made fails this check through the first operand, and the later ones
    // are then not evaluated.
    runner.check(id, QStringLiteral("locker: dragging a paper out hands over a copy outside the image"),
                 copy && model && !model->locker().contains(*copy));
    co_return copy;
}

// What the opening leaves for the doors' step: whether the locker opened, and the copy handed out.
struct Opening {
    // Stays false when the locker did not open, and run then leaves out the doors' step. When it
    // is true the copy can still be none.
    bool opened = false;
    std::optional<QString> copy;
};

// Opens the locker, looks it over and fills it.
QCoro::Task<Opening> open(Runner& runner)
{
    const QString id = QStringLiteral("E15");
    if (ScenarioSteps::missingModel(runner, id, QStringLiteral("locker: open")))
        co_return Opening{};
    if (const auto error = co_await unlock(runner)) {
        failed(runner, id, QStringLiteral("locker: open"), *error);
        // The doors' step normally ends by opening the doors. It is skipped after a failed
        // opening, so they are opened here instead.
        openDoors(runner);
        co_return Opening{};
    }
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    // Both are asked for: a state that says unlocked without a mounted volume would not do.
    runner.check(id, QStringLiteral("locker: open"),
                 model && model->locker().isMounted() && model->locker().state() == State::unlocked);
    runner.check(id, QStringLiteral("locker: mounted privately (owners honoured, top folder 0700)"),
                 model && model->locker().mountIsPrivate());
    runner.check(id, QStringLiteral("locker: a watchdog stands by while it's open"), watchdogRunning(runner));
    std::optional<QString> copy = co_await fill(runner);
    co_return Opening{true, std::move(copy)};
}

QCoro::Task<> shutDoors(Runner& runner, const std::optional<QString>& copy)
{
    const QString id = QStringLiteral("E16");
    if (ScenarioSteps::missingModel(runner, id, QStringLiteral("locker: shutting the doors locks it")))
        co_return;
    // Clicks the open door as a user would and never calls the locker itself, so the check proves
    // that closing the doors is what locks it.
    ScenarioSteps::cabinet(runner)->click(Hit::of(Hit::Kind::openDoor), 1);
    const bool shut = co_await waitLocked(runner);
    runner.check(id, QStringLiteral("locker: shutting the doors locks it"), shut);
    // Read only after the wait for the lock: with the volume detached, a path that still pointed
    // into the image could no longer be read.
    runner.check(id, QStringLiteral("locker: the handed-out copy still reads"), copy && QFileInfo(*copy).isReadable());
    // The model is tested first, because watchdogRunning is also false without one and would pass
    // for a watchdog that stood down.
    runner.check(id, QStringLiteral("locker: the watchdog stands down once it's locked"),
                 ScenarioSteps::cabinet(runner) && !watchdogRunning(runner));
    openDoors(runner);
}

// A way the user goes away, told by the desktop's own services over the bus as a real desktop
// tells it; `back` undoes it before the next.
struct Away {
    // Doubles as the title of the check, so it appears in the report as written.
    QString name;
    SystemEvents::Trigger trigger;
    // Used only in the failure sentence when the application does not hear the trigger.
    QString service;
    // Returns none when the desktop was told, otherwise the sentence of what went wrong.
    std::function<std::optional<QString>(DesktopStandIns&)> go;
    // May be empty, as it is for the session lock, so it is tested before it is called.
    std::function<std::optional<QString>(DesktopStandIns&)> back;
};

// Built on the first call and kept for the life of the process, so references to its entries stay
// valid while the steps are suspended.
const std::vector<Away>& aways()
{
    using Trigger = SystemEvents::Trigger;
    static const std::vector<Away> list{
        {QStringLiteral("locker: the screen locking locks it (logind Lock, real AutoLock)"), Trigger::screenLocked,
         QStringLiteral("logind"), [](DesktopStandIns& desktop) { return desktop.lockSession(); }, {}},
        {QStringLiteral("locker: the screen saver starting locks it (ScreenSaver ActiveChanged, real AutoLock)"),
         Trigger::screenSaverStarted, QStringLiteral("a screen saver"),
         [](DesktopStandIns& desktop) { return desktop.setScreenSaverActive(true); },
         [](DesktopStandIns& desktop) { return desktop.setScreenSaverActive(false); }},
        {QStringLiteral("locker: the system going to sleep locks it (logind PrepareForSleep, real AutoLock)"),
         Trigger::systemSleep, QStringLiteral("logind"),
         [](DesktopStandIns& desktop) { return desktop.prepareForSleep(true); },
         [](DesktopStandIns& desktop) { return desktop.prepareForSleep(false); }},
        {QStringLiteral("locker: another user taking the seat locks it (logind session no longer Active, real AutoLock)"),
         Trigger::userSwitchedAway, QStringLiteral("logind"),
         [](DesktopStandIns& desktop) { return desktop.setSessionActive(false); },
         [](DesktopStandIns& desktop) { return desktop.setSessionActive(true); }},
    };
    return list;
}

// Asks for the part afresh each time, so a wait can poll this before the application has its event
// listener; until then it is false.
bool hears(const Runner& runner, SystemEvents::Trigger trigger)
{
    const auto* events = runner.part<SystemEvents>(QStringLiteral("systemEvents"));
    return events && events->isAvailable(trigger);
}

// Reopens the locker, has the desktop say the user went away, and expects the application's own
// auto-lock to lock it; false when the reopening threw.
QCoro::Task<bool> goAway(Runner& runner, const Away& away, DesktopStandIns& desktop)
{
    const QString id = QStringLiteral("E17");
    if (const auto error = co_await unlock(runner)) {
        failed(runner, id, QStringLiteral("locker: reopen"), *error);
        co_return false;
    }
    // The signal is sent only once the application listens. One sent earlier would reach nobody,
    // and the lock would never come.
    QCoro::Task<bool> hearing = runner.wait(timeout, [&runner, trigger = away.trigger] { return hears(runner, trigger); });
    if (!co_await hearing) {
        failed(runner, id, away.name, QStringLiteral("the application hears no %1 on the bus").arg(away.service));
        // True means go on with the next way, not that this one passed; the failure is already
        // recorded.
        co_return true;
    }
    if (const auto error = away.go(desktop)) {
        failed(runner, id, away.name, *error);
        co_return true;
    }
    const bool shut = co_await waitLocked(runner);
    runner.check(id, away.name, shut);
    // Undone only after the lock has been waited for and recorded, so the undoing cannot disturb
    // the result. What it returns is dropped.
    if (away.back)
        away.back(desktop);
    co_return true;
}

QCoro::Task<> goAway(Runner& runner)
{
    if (ScenarioSteps::missingModel(runner, QStringLiteral("E17"), aways().front().name))
        co_return;
    // One object serves all the ways and lives in this frame until the last is done.
    DesktopStandIns desktop = DesktopStandIns::ofThisSession();
    for (const Away& away : aways()) {
        QCoro::Task<bool> going = goAway(runner, away, desktop);
        // The ways that remain would each need the locker reopened first, so a failed reopening
        // ends the step.
        if (!co_await going)
            co_return;
    }
}

QCoro::Task<> menuLock(Runner& runner)
{
    const QString id = QStringLiteral("E18");
    const QString name = QStringLiteral("menu: Lock Locker locks it");
    if (ScenarioSteps::missingModel(runner, id, name))
        co_return;
    if (const auto error = co_await unlock(runner)) {
        failed(runner, id, QStringLiteral("locker: reopen"), *error);
        co_return;
    }
    if (CabinetModel* model = ScenarioSteps::cabinet(runner)) {
        // Looked up after the unlock, because the title follows the state: setUp expects "Open
        // Locker" on a locked locker, and this step expects "Lock Locker" on an open one.
        const auto row = menuRow(*model, QStringLiteral("Lock Locker"));
        // With no such row or no handler nothing is called; the wait below then runs out and the
        // check fails.
        if (row && row->handler)
            row->handler();
    }
    const bool locked = co_await waitLocked(runner);
    runner.check(id, name, locked);
}

void escape(Runner& runner)
{
    const QString id = QStringLiteral("E19");
    const QString name = QStringLiteral("Esc closes the doors");
    if (ScenarioSteps::missingModel(runner, id, name))
        return;
    // Opened first, so that finding the doors closed afterwards shows the key's effect and not how
    // they stood before.
    openDoors(runner);
    auto* desktop = runner.part<DesktopController>(QStringLiteral("desktop"));
    if (desktop) {
        // Straight to the view, as the key's handler sees it: no queue in between.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        // sendEvent returns after the view has handled the key and does not take ownership, so the
        // event can live on the stack and the doors can be read right away, without a wait.
        QApplication::sendEvent(&desktop->content().interaction(), &key);
    }
    const CabinetModel* model = ScenarioSteps::cabinet(runner);
    // The detail tells the two failures apart: without a controller the key was never sent, while
    // an empty detail means it was sent and the doors are not closed.
    runner.check(id, name, model && model->doors().state() == DoorState::closed, [found = desktop != nullptr] {
        return found ? QString() : QStringLiteral("the harness found no desktop controller");
    });
}

// The application quits with the locker open, for its own quit to close it.
QCoro::Task<> reopenBeforeQuit(Runner& runner)
{
    const QString id = QStringLiteral("E20");
    const QString name = QStringLiteral("locker: reopen before quit");
    if (ScenarioSteps::missingModel(runner, id, name))
        co_return;
    // Success adds no PASS line, just a note, since the outcome shows only after the process has
    // ended.
    if (const auto error = co_await unlock(runner))
        failed(runner, id, name, *error);
    else
        runner.note(QStringLiteral("quitting with the locker open; the harness checks it's detached after exit"));
}

// The summary, the report on disk, then the application's own quit behind the waiting events.
void finish(Runner& runner)
{
    // The count covers the runner's checks from the whole run, not only this stretch.
    runner.add(runner.failures() == 0 ? QStringLiteral("SUMMARY  ALL PASS")
                                      : QStringLiteral("SUMMARY  %1 FAILED").arg(runner.failures()));
    // Needed before the quit is posted: add does not write to disk, so the summary would otherwise
    // be missing from the report.
    runner.flush();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The pointer is static and turns null if the monitor is destroyed, so a monitor that is still
    // alive is used again and not doubled.
    if (!Runner::quitMonitor)
        Runner::quitMonitor = new QuitMonitor(*app);
    // Posted, not sent, so this coroutine can finish before the quit is handled. The event queue
    // takes ownership, which is why the event is made with new.
    QCoreApplication::postEvent(app, new HarnessEvent(QuitMonitor::quitSubtype));
}

} // namespace

// The first lock check after the opening is the doors' step, which needs an open locker. The steps
// after it unlock for themselves, and finish comes last because it sets off the quit.
QCoro::Task<> run(Runner& runner)
{
    co_await setUp(runner);
    const Opening opening = co_await open(runner);
    if (opening.opened)
        co_await shutDoors(runner, opening.copy);
    co_await goAway(runner);
    co_await menuLock(runner);
    escape(runner);
    co_await reopenBeforeQuit(runner);
    finish(runner);
}

} // namespace ScenarioLocker
