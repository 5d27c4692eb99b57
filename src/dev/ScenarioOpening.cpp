/*
 * Drives the application through its first use and reports each expectation as a check, with ids
 * E01 to E08. The steps share no variables: they work through the runner, the store's shelves and
 * the files on the runner's desk, so each one starts from what the earlier ones left behind. The
 * usual step makes files, drops them at a point on the cabinet, waits for the store or a bubble to
 * show the effect, then checks the outcome. The order is therefore fixed: the click that opens the
 * doors comes after the tour has closed them, and the name clash needs the paper that the first
 * drop put away.
 */
#include "dev/ScenarioOpening.h"

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopController.h"
#include "dev/Runner.h"
#include "dev/ScenarioSteps.h"
#include "files/ShelfStore.h"
#include "onboarding/Onboarding.h"
#include "paths/Paths.h"
#include "platform/files/FilePath.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <set>

namespace ScenarioOpening {
namespace {

using namespace ScenarioSteps;

// Drops aimed here are meant for the Inbox; binderDrop works out a point inside the cabinet
// instead.
QPointF doorsCentre()
{
    return Runner::doors.center();
}

// The whole name must match, extension included, so "Resume.pdf" is not found when only "Resume
// 2.pdf" is there.
bool inboxHolds(const Runner& runner, const QString& name)
{
    return inboxNames(runner).contains(name);
}

// Returns a copy of the first binder with this name, as it stands now. A wait has to call this
// again on each test, since an earlier copy won't show files that arrive later.
std::optional<Binder> firstBinder(const Runner& runner, const QString& name)
{
    if (const CabinetModel* model = cabinet(runner)) {
        for (const Binder& binder : model->shelf().binders()) {
            if (binder.name == name)
                return binder;
        }
    }
    return std::nullopt;
}

// None stands both for a missing model and for no message on show; callers that need text supply
// their own fallback.
std::optional<QString> messageText(const Runner& runner)
{
    const CabinetModel* model = cabinet(runner);
    if (!model || !model->bubbles().message())
        return std::nullopt;
    return model->bubbles().message()->text;
}

// Looks for the action's id rather than the prompt's wording, so the text can change without
// upsetting the check. The id is the same one that lockerOffer later passes to bubbleAction.
bool promptOffers(const Runner& runner, const QString& action)
{
    const CabinetModel* model = cabinet(runner);
    if (!model || !model->bubbles().prompt())
        return false;
    const QList<Bubble::Action>& actions = model->bubbles().prompt()->actions;
    return std::any_of(actions.begin(), actions.end(), [&action](const Bubble::Action& a) { return a.id == action; });
}

// A drop carries URLs, so the path on the desk is turned into a file URL. The name may also be
// that of a folder.
QUrl desktopFile(const Runner& runner, const QString& name)
{
    return QUrl::fromLocalFile(FilePath::join(runner.desk(), name));
}

QString openingNote()
{
    // A dash takes the place of the root when none is set, which keeps the line's form the same
    // for every run.
    const QString root = Paths::devRoot() ? *Paths::devRoot() : QStringLiteral("-");
    // The clock is read in UTC, which is what makes the fixed "+0000" true.
    return QStringLiteral("E2E run ") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           + QStringLiteral(" +0000 \u00b7 TAVELIN_ROOT=") + root;
}

// The panel stands inside the first screen it meets, a point in from every side.
bool insideVisibleDesktop(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The point of slack forgives a frame that overhangs slightly. On a screen at (0, 0), a
        // frame starting at x = -1 is tested from x = 0 and passes, while one starting at x = -2
        // is tested from x = -1 and fails. Screens after the first one met are not looked at, so a
        // panel lying across two screens fails.
        const QRectF area(screen->geometry());
        if (area.intersects(QRectF(frame)))
            return area.contains(QRectF(frame).adjusted(1, 1, -1, -1));
    }
    // The frame touches no screen.
    return false;
}

// A set, because the comparison in launch should not depend on the order in which the binders
// stand.
std::set<QString> starterNames()
{
    std::set<QString> names;
    for (const Binder::Starter& starter : Binder::starters)
        names.insert(QString::fromUtf8(starter.name));
    return names;
}

// The check's name lists the starters in ascending order.
QString starterTitle(const std::set<QString>& starters)
{
    const QStringList names(starters.begin(), starters.end());
    return QStringLiteral("launch: starter binders made (") + names.join(QStringLiteral(", ")) + u')';
}

// Looks only at what exists right after the start and waits for nothing, so it has to run before
// any step that changes the shelves.
void launch(Runner& runner)
{
    const auto* desktop = runner.part<DesktopController>(QStringLiteral("desktop"));
    const QWidget* panel = desktop ? desktop->panel() : nullptr;
    const auto noPanel = [] { return QStringLiteral("the harness found no desktop panel"); };
    // Where the window system cannot say how it stacks the panel, the check cannot pass.
    const std::optional<bool> below = panel ? desktop->atDesktopLevel() : std::nullopt;
    // Keeps "cannot tell" apart from "not below": both fail the check, but only the first gets the
    // sentence about the window system.
    const bool told = below.has_value();
    runner.check(QStringLiteral("E01"), QStringLiteral("launch: panel on screen at the desktop level, behind windows"),
                 panel && panel->isVisible() && below.value_or(false), [panel, told, noPanel] {
                     if (!panel)
                         return noPanel();
                     return told ? QString()
                                  : QStringLiteral("this window system can't tell whether the panel stays below other windows");
                 });
    runner.check(QStringLiteral("E01"), QStringLiteral("launch: tavelin stands inside the visible desktop"),
                 panel && insideVisibleDesktop(panel->frameGeometry()), [panel, noPanel] {
                     return panel ? rect(QRectF(panel->frameGeometry())) : noPanel();
                 });

    // Both sides are compared as sets of names. An extra binder fails the check just as a missing
    // one does, and without a model the list stays empty.
    const std::set<QString> starters = starterNames();
    QStringList binders;
    if (const CabinetModel* model = cabinet(runner)) {
        for (const Binder& binder : model->shelf().binders())
            binders.append(binder.name);
    }
    runner.check(QStringLiteral("E01"), starterTitle(starters), std::set<QString>(binders.begin(), binders.end()) == starters,
                 [binders] { return names(binders); });
    runner.check(QStringLiteral("E01"), QStringLiteral("launch: menu bar item exists"),
                 runner.part<QObject>(QStringLiteral("menuBar")) != nullptr);
}

// Watches the tour without touching anything: the doors must open, then close again with the
// request for a file. Both waits look the model up afresh each time they test, rather than holding
// a pointer across the wait.
QCoro::Task<> firstRun(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E02"), QStringLiteral("first run: the doors open by themselves")))
        co_return;
    QCoro::Task<bool> openedWait = runner.wait(3, [&runner] {
        const CabinetModel* model = cabinet(runner);
        return model && model->doors().state() == DoorState::open;
    });
    const bool opened = co_await openedWait;
    runner.check(QStringLiteral("E02"), QStringLiteral("first run: the doors open by themselves"), opened);
    runner.snap(QStringLiteral("first-run-open"));

    // Closed doors alone are not enough, since they were closed before the tour too. The prompt
    // must also carry the text of Onboarding::dropPrompt(), so another prompt does not pass.
    QCoro::Task<bool> askedWait = runner.wait(4, [&runner] {
        const CabinetModel* model = cabinet(runner);
        return model && model->doors().state() == DoorState::closed && model->bubbles().prompt()
               && model->bubbles().prompt()->text == Onboarding::dropPrompt().text;
    });
    const bool asked = co_await askedWait;
    runner.check(QStringLiteral("E02"), QStringLiteral("first run: they close and ask for a file"), asked);
    runner.snap(QStringLiteral("first-run-prompt"));
}

// Drops a mixed handful in one go: three plain files, a folder and a file with a name outside
// ASCII. Later steps use what it leaves in the Inbox, above all Resume.pdf.
QCoro::Task<> mixedDrop(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E03"), QStringLiteral("drop: accepted over the doors")))
        co_return;
    // The path is kept to see afterwards that the original has left the desk.
    const QString resume = runner.make(QStringLiteral("Resume.pdf"), QStringLiteral("x"));
    runner.make(QStringLiteral("IMG_4471.HEIC"), QStringLiteral("x"));
    runner.make(QStringLiteral("notes.txt"), QStringLiteral("wifi: on the router"));
    runner.make(QStringLiteral("Trip docs/ticket.pdf"), QStringLiteral("x"));
    const QString scan = QStringLiteral("\u092A\u093E\u0938\u092A\u094B\u0930\u094D\u091F \u0938\u094D\u0915\u0948"
                                        "\u0928 \u2705.pdf");
    runner.make(scan, QStringLiteral("x"));
    // "Trip docs" goes in as the folder itself, not as the ticket inside it, so it counts as one
    // thing and the total is five.
    const QList<QUrl> files{desktopFile(runner, QStringLiteral("Resume.pdf")),
                            desktopFile(runner, QStringLiteral("IMG_4471.HEIC")),
                            desktopFile(runner, QStringLiteral("notes.txt")),
                            desktopFile(runner, QStringLiteral("Trip docs")), desktopFile(runner, scan)};

    runner.check(QStringLiteral("E03"), QStringLiteral("drop: accepted over the doors"),
                 runner.drop(files, doorsCentre(), false));
    // Exactly five, so the Inbox has to be empty before this drop; a paper already there would
    // make it six and fail.
    QCoro::Task<bool> fiveWait = runner.wait(5, [&runner] { return inboxNames(runner).size() == 5; });
    const bool five = co_await fiveWait;
    runner.check(QStringLiteral("E03"), QStringLiteral("drop: five things on the shelves"), five,
                 [&runner] { return names(inboxNames(runner)); });
    // Tested only after the wait above, because the move need not be finished when drop returns.
    // Resume.pdf stands for the rest.
    runner.check(QStringLiteral("E03"), QStringLiteral("drop: originals moved off the desktop"), !QFile::exists(resume));
    // Only the start of the sentence is compared; the place named after it is left open.
    QCoro::Task<bool> toldWait = runner.wait(5, [&runner] {
        const std::optional<QString> text = messageText(runner);
        return text && text->startsWith(QStringLiteral("Put away in"));
    });
    const bool told = co_await toldWait;
    runner.check(QStringLiteral("E03"), QStringLiteral("drop: tells you where it went"), told,
                 [&runner] { return messageText(runner).value_or(QStringLiteral("nil")); });
    runner.note(QStringLiteral("first drop also opens the file manager on the put-away file (by design)"));
    // The offer comes after the message about the drop, so it has a longer limit than the other
    // waits here.
    QCoro::Task<bool> offeredWait = runner.wait(9, [&runner] { return promptOffers(runner, QStringLiteral("setUpLocker")); });
    const bool offered = co_await offeredWait;
    runner.check(QStringLiteral("E03"), QStringLiteral("drop: offers the locker afterwards"), offered);
    runner.snap(QStringLiteral("locker-offer"));
}

// Accepts null, so callers can pass on a lookup that found no window.
void closeWindow(QWidget* window)
{
    if (window)
        window->close();
}

// Answers the offer that mixedDrop waited for, by sending the action's id to the model just as the
// bubble would, then closes the window so that it doesn't stand over later steps.
QCoro::Task<> lockerOffer(Runner& runner)
{
    const QString name = QStringLiteral("locker offer: Set up opens the locker window");
    if (missingModel(runner, QStringLiteral("E04"), name))
        co_return;
    cabinet(runner)->bubbleAction(QStringLiteral("setUpLocker"));
    // The window may be deleted while the wait below runs; QPointer turns null then, where a plain
    // pointer would dangle.
    const QPointer<QWidget> kept = runner.part<QWidget>(QStringLiteral("setupWindow"));
    QCoro::Task<bool> shownWait = runner.wait(2, [&runner] {
        const auto* window = runner.part<QWidget>(QStringLiteral("setupWindow"));
        return window && window->isVisible();
    });
    const bool shown = co_await shownWait;
    runner.check(QStringLiteral("E04"), name, shown);
    closeWindow(kept);
    // Looked up again, since the application may hold another window now than it did before the
    // wait, or may have had none then.
    closeWindow(runner.part<QWidget>(QStringLiteral("setupWindow")));
}

// Opens the cabinet for the drop onto a binder that follows. The state is read straight after the
// click, without a wait, so the click has to change it before returning.
void doors(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E05"), QStringLiteral("doors open on click")))
        return;
    cabinet(runner)->click(Hit::of(Hit::Kind::door), 1);
    runner.check(QStringLiteral("E05"), QStringLiteral("doors open on click"), cabinet(runner)->doors().isOpen());
    runner.snap(QStringLiteral("open-with-papers"));
}

// Lays the shelf out from the current binders and picks the slot by its binder's name. The slot is
// returned by value because the layout lives only as long as the loop.
std::optional<BinderShelf::Slot> slotNamed(const Runner& runner, const QString& name)
{
    const CabinetModel* model = cabinet(runner);
    if (!model)
        return std::nullopt;
    for (const BinderShelf::Slot& slot : BinderShelf::make(model->shelf().binders()).slots) {
        if (slot.binder.name == name)
            return slot;
    }
    return std::nullopt;
}

QCoro::Task<> binderDrop(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E06"), QStringLiteral("binder: IDs on the top shelf")))
        co_return;
    // Without a slot there is no point to drop on, so the group reports one failed check and
    // stops.
    const std::optional<BinderShelf::Slot> slot = slotNamed(runner, QStringLiteral("IDs"));
    if (!slot) {
        runner.check(QStringLiteral("E06"), QStringLiteral("binder: IDs on the top shelf"), false);
        co_return;
    }
    const QString passport = runner.make(QStringLiteral("Passport scan.pdf"), QStringLiteral("x"));
    // A slot's frame is measured from the interior's corner, so that corner is added to get a
    // point for the drop. If the interior began at (40, 100) and the slot's centre were (30, 20),
    // the drop would land at (70, 120).
    const QPointF at = Runner::interior.topLeft() + slot->frame.center();
    runner.check(QStringLiteral("E06"), QStringLiteral("binder: drop onto IDs accepted"),
                 runner.drop({QUrl::fromLocalFile(passport)}, at, false));
    // Exactly one file, which relies on IDs being empty until now.
    QCoro::Task<bool> filedWait = runner.wait(5, [&runner] {
        const std::optional<Binder> ids = firstBinder(runner, QStringLiteral("IDs"));
        return ids && ids->files.size() == 1;
    });
    const bool filed = co_await filedWait;
    runner.check(QStringLiteral("E06"), QStringLiteral("binder: filed in IDs"), filed);
    // Read after the filing has shown, so that it is this drop's message. Having none passes the
    // next check; only the locker's wording fails it.
    const std::optional<QString> message = messageText(runner);
    runner.note(QStringLiteral("binder drop message: ") + message.value_or(QStringLiteral("none")));
    runner.check(QStringLiteral("E06"), QStringLiteral("binder: no locker/backups wording for a binder drop"),
                 !message || !message->contains(QStringLiteral("Locked away")),
                 [message] { return message.value_or(QString()); });
}

// The last argument of drop is what differs from the other steps: true asks for a copy. Both
// halves must hold, the paper in the Inbox and the original still on the desk.
QCoro::Task<> copyDrop(Runner& runner)
{
    if (missingModel(runner, QStringLiteral("E07"), QStringLiteral("copy drop: original stays, copy inside")))
        co_return;
    const QString offer = runner.make(QStringLiteral("Offer letter.pdf"), QStringLiteral("x"));
    runner.drop({QUrl::fromLocalFile(offer)}, doorsCentre(), true);
    QCoro::Task<bool> copiedWait = runner.wait(5, [&runner] { return inboxHolds(runner, QStringLiteral("Offer letter.pdf")); });
    const bool copied = co_await copiedWait;
    runner.check(QStringLiteral("E07"), QStringLiteral("copy drop: original stays, copy inside"),
                 copied && QFile::exists(offer));
}

// Needs the Resume.pdf that mixedDrop put in the Inbox. That drop moved the original off the desk,
// so the same name can be made there again, with other contents.
QCoro::Task<> nameClash(Runner& runner)
{
    const QString name = QStringLiteral("name clash: second Resume.pdf becomes \u201cResume 2.pdf\u201d");
    if (missingModel(runner, QStringLiteral("E08"), name))
        co_return;
    const QString resume = runner.make(QStringLiteral("Resume.pdf"), QStringLiteral("v2"));
    runner.drop({QUrl::fromLocalFile(resume)}, doorsCentre(), false);
    // The number goes before the extension, so "Resume.pdf 2" would not pass.
    QCoro::Task<bool> renamedWait = runner.wait(5, [&runner] { return inboxHolds(runner, QStringLiteral("Resume 2.pdf")); });
    const bool renamed = co_await renamedWait;
    runner.check(QStringLiteral("E08"), name, renamed);
}

} // namespace

// Each step is awaited to its end before the next begins, because they share one cabinet and one
// desk. The runner is held by reference and must outlive the task.
QCoro::Task<> run(Runner& runner)
{
    runner.note(openingNote());
    launch(runner);
    co_await firstRun(runner);
    co_await mixedDrop(runner);
    co_await lockerOffer(runner);
    doors(runner);
    co_await binderDrop(runner);
    co_await copyDrop(runner);
    co_await nameClash(runner);
}

} // namespace ScenarioOpening
