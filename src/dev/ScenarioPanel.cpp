/*
 * Exercises the papers browser, the cabinet sizes and the Decorate menu on the running
 * application. Browser edits go through its model, and their effect is read back from the
 * cabinet's shelf, so a check passes on what was stored and not on what the browser shows. Sizes
 * are judged by the panel's frame on screen, and the menu by the preferences it changes. Live
 * objects are looked up again after a wait instead of being kept across it. The stretch expects
 * notes.txt in the Inbox and leaves the medium size and the usual look behind.
 */
#include "dev/ScenarioPanel.h"

#include "browser/BrowserController.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopController.h"
#include "desktop/MenuContent.h"
#include "dev/Runner.h"
#include "dev/ScenarioSteps.h"
#include "files/ShelfStore.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QMenu>
#include <QUuid>
#include <QWidget>

#include <array>
#include <cmath>
#include <utility>

namespace ScenarioPanel {

namespace {

// The ids that group this stretch's checks in the report; the first is shared by several functions
// below.
const QString papersId = QStringLiteral("E11");
const QString sizesId = QStringLiteral("E12");
const QString decorateId = QStringLiteral("E13");

using ScenarioSteps::cabinet;

// The browser's model as the application holds it now; null while there is no browser.
BrowserModel* browserModel(const Runner& runner)
{
    auto* controller = runner.part<BrowserController>(QStringLiteral("browser"));
    return controller ? &controller->browser() : nullptr;
}

// Detail for a failed edit: the browser's own sentence, or nothing when it has none or there is no
// browser.
QString statusLine(const Runner& runner)
{
    const BrowserModel* browser = browserModel(runner);
    return browser ? browser->status().value_or(QString()) : QString();
}

// A copy of the first binder with exactly this name. None is also an answer that counts: the
// removal step waits for it.
std::optional<Binder> binderNamed(const Runner& runner, const QString& name)
{
    if (const CabinetModel* model = cabinet(runner)) {
        for (const Binder& binder : model->shelf().binders()) {
            if (binder.name == name)
                return binder;
        }
    }
    return std::nullopt;
}

// Searches only the Inbox, not the binders. That is why finding a paper here proves that it came
// back out of a removed binder.
std::optional<ShelfFile> paperNamed(const Runner& runner, const QString& name)
{
    for (const ShelfFile& file : ScenarioSteps::inbox(runner)) {
        if (file.name == name)
            return file;
    }
    return std::nullopt;
}


// The window is found among the application's top-level widgets by its type. Pass true to ask
// whether it is on show, false to reach it for closing even when hidden.
BrowserPanel* browserWindow(bool visibleOnly)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* panel = qobject_cast<BrowserPanel*>(window);
        if (panel && (!visibleOnly || panel->isVisible()))
            return panel;
    }
    return nullptr;
}

// The panel's frame as the window system shows it, where it can tell; Qt's own record otherwise.
std::optional<QRectF> panelFrame(const Runner& runner)
{
    const auto* desktop = runner.part<DesktopController>(QStringLiteral("desktop"));
    const QWidget* panel = desktop ? desktop->panel() : nullptr;
    if (!panel)
        return std::nullopt;
    return QRectF(desktop->shownFrame().value_or(panel->frameGeometry()));
}

// One step of the panel's binder and paper editing: the action on the live browser, then a wait
// for the store to show its effect.
struct EditStep {
    // The check's title in the report.
    QString name;
    // Run once, and skipped when there is no browser.
    std::function<void(BrowserModel&)> action;
    // Tested during the wait, so it must look the store up itself each time.
    std::function<bool()> done;
    // Whether the report adds the browser's status line to the check.
    bool statusDetail;
};

// The step is taken by reference and used again after the wait, so the caller has to keep it alive
// until this task ends; editBinders does so by awaiting each step in turn.
QCoro::Task<> runEditStep(Runner& runner, const EditStep& step)
{
    if (BrowserModel* browser = browserModel(runner))
        step.action(*browser);
    QCoro::Task<bool> doneWait = runner.wait(5, step.done);
    const bool done = co_await doneWait;
    // An empty function means no detail at all, as opposed to a detail that comes out empty.
    runner.check(papersId, step.name, done,
                 step.statusDetail ? std::function<QString()>([&runner] { return statusLine(runner); })
                                   : std::function<QString()>());
}

// Follows one binder through its life: made as "Medical", renamed "Health", recoloured, given a
// paper, removed. Each step needs the one before it to have worked, and after the rename the
// binder is found only under its new name.
QCoro::Task<> editBinders(Runner& runner)
{
    const QString prescription = QStringLiteral("Prescription.pdf");
    // The steps hold references to the runner and to the paper's name, which stay valid because
    // both outlast the loop below.
    const std::array<EditStep, 5> steps{{
        {QStringLiteral("panel: new binder “Medical”"),
         [](BrowserModel& browser) {
             browser.beginAddingBinder();
             browser.setNewBinderName(QStringLiteral("Medical"));
             browser.commitNewBinder();
         },
         [&runner] { return binderNamed(runner, QStringLiteral("Medical")).has_value(); }, true},
        {QStringLiteral("panel: renamed to “Health”"),
         [](BrowserModel& browser) {
             browser.beginRenamingBinder();
             browser.setBinderNameText(QStringLiteral("Health"));
             browser.commitBinderRename();
         },
         [&runner] { return binderNamed(runner, QStringLiteral("Health")).has_value(); }, true},
        {QStringLiteral("panel: recoloured"), [](BrowserModel& browser) { browser.setColor(6); },
         [&runner] {
             // The binder is fetched afresh, and a missing one counts as not done.
             const std::optional<Binder> health = binderNamed(runner, QStringLiteral("Health"));
             return health && health->color == 6;
         },
         false},
        {QStringLiteral("panel: drop into the open binder"),
         [&runner, &prescription](BrowserModel& browser) {
             // The file has to be on disk before its path is handed to the browser. It goes to
             // whatever the browser has current, which should still be the binder just recoloured.
             const QString file = runner.make(prescription, QStringLiteral("x"));
             // Filed in its own time; the wait below watches the store.
             QCoro::Task<> filing = browser.receive(Incoming::Files{{file}, {}}, browser.current(), false);
         },
         [&runner] {
             const std::optional<Binder> health = binderNamed(runner, QStringLiteral("Health"));
             return health && health->files.size() == 1;
         },
         false},
        {QStringLiteral("panel: removing the binder puts its paper back in the Inbox"),
         [](BrowserModel& browser) { browser.removeBinder(); },
         [&runner, &prescription] {
             // Both are needed: a binder that vanished with its paper would meet only the first
             // condition.
             return !binderNamed(runner, QStringLiteral("Health")) && paperNamed(runner, prescription).has_value();
         },
         true},
    }};
    // One at a time, since a step started early would act on a binder that isn't ready.
    for (const EditStep& step : steps)
        co_await runEditStep(runner, step);
}

// Renames the notes.txt left by the first drops. Without that paper or a browser it returns and
// reports no check.
QCoro::Task<> renameNotes(Runner& runner)
{
    const std::optional<ShelfFile> notes = paperNamed(runner, QStringLiteral("notes.txt"));
    BrowserModel* browser = browserModel(runner);
    if (!notes || !browser)
        co_return;
    // The rename is begun on a path, and the new text has no extension. The stored name must still
    // end in ".txt", so "Wi-Fi password" becomes "Wi-Fi password.txt".
    browser->beginRename(notes->path);
    browser->setRenameText(QStringLiteral("Wi-Fi password"));
    browser->commitRename();
    QCoro::Task<bool> renamedWait = runner.wait(5, [&runner] {
        return paperNamed(runner, QStringLiteral("Wi-Fi password.txt")).has_value();
    });
    const bool renamed = co_await renamedWait;
    runner.check(papersId, QStringLiteral("panel: rename keeps the extension (“Wi-Fi password.txt”)"), renamed,
                 [&runner] { return statusLine(runner); });
}

// Fills the top shelf to its limit, one binder after another without waiting, then asks for one more.
void ninthBinder(Runner& runner)
{
    BrowserModel* browser = browserModel(runner);
    const CabinetModel* model = cabinet(runner);
    if (browser && model) {
        // Counted from the size at the start instead of reading the shelf each round, because the
        // shelf may lag behind the commits. With a limit of 8 and three binders standing, the loop
        // makes five.
        for (auto count = model->shelf().binders().size(); count < Binder::shelfLimit; ++count) {
            browser->beginAddingBinder();
            // A "B" and four hexadecimal digits, such as "B3f9a", to keep the names apart from
            // each other and from the starters.
            browser->setNewBinderName(u'B' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(4));
            browser->commitNewBinder();
        }
        // The request beyond the limit. It should open no name field.
        browser->beginAddingBinder();
    }
    // A refusal shows in two ways: no field is open and the status gives the limit. The 8 is
    // written out here and in the check's title, so a new shelfLimit means changing both texts.
    const bool refused = browser && !browser->addingBinder() && browser->status()
        && browser->status()->contains(QStringLiteral("holds 8"));
    runner.check(papersId, QStringLiteral("panel: a ninth binder is refused with a sentence"), refused,
                 [&runner] { return statusLine(runner); });
}

// Opens the browser through the cabinet's actions, runs the edits and closes it again. The full
// shelf comes last, since editBinders needs room for a new binder.
QCoro::Task<> papersPanel(Runner& runner)
{
    if (CabinetModel* model = cabinet(runner); model && model->actions())
        model->actions()->showBrowser(std::nullopt);
    // Looked up after showBrowser, so a browser made by that call is found. Without one the edits
    // can't run, and a single failed check stands for the group.
    if (!browserModel(runner)) {
        runner.check(papersId, QStringLiteral("papers panel controller"), false);
        co_return;
    }
    QCoro::Task<bool> opensWait = runner.wait(2, [] { return browserWindow(true) != nullptr; });
    const bool opens = co_await opensWait;
    runner.check(papersId, QStringLiteral("papers panel opens"), opens);

    co_await editBinders(runner);
    if (BrowserModel* browser = browserModel(runner))
        browser->open(std::nullopt); // the Inbox, nothing selected, no status, no field
    co_await renameNotes(runner);
    ninthBinder(runner);
    // A hidden window is closed as well, in case it never came on show.
    if (BrowserPanel* window = browserWindow(false))
        window->close();
}

// One wording for all sizes. When the group can't run, the failure goes under the small size, the
// first one tried.
QString sizeCheckName(CabinetSize size)
{
    return QStringLiteral("size ") + title(size) + QStringLiteral(": window resizes, feet stay put");
}

// Sets each size in the preferences and waits for the panel to reach it. The feet are measured
// once, before the first change, so every size is held to the same point and small shifts can't
// add up.
QCoro::Task<> sizes(Runner& runner)
{
    if (ScenarioSteps::missingModel(runner, sizesId, sizeCheckName(CabinetSize::small)))
        co_return;
    const std::optional<QRectF> start = panelFrame(runner);
    if (!start) {
        runner.check(sizesId, sizeCheckName(CabinetSize::small), false,
                     [] { return QStringLiteral("the harness found no desktop panel"); });
        co_return;
    }
    // The panel's frame is in screen coordinates with y down: the feet are the middle of its
    // bottom edge. The window system takes its time to show a new frame: it is awaited whole.
    const QPointF feet(start->center().x(), start->bottom());
    // Medium comes last and so is the size that stays.
    for (const CabinetSize size : {CabinetSize::small, CabinetSize::large, CabinetSize::medium}) {
        if (CabinetModel* model = cabinet(runner))
            model->prefs().setSize(size);
        const double s = scale(size);
        // The cabinet scales, but the 84 added to the height does not. At a scale of 1 the panel
        // is 560 by 734; at 0.5 it would be 280 by 409, not 367.
        const QSizeF expected(560 * s, 650 * s + 84);
        // Size and feet must agree in the same test, each within about a point, which leaves room
        // for rounding to whole pixels. A frame caught halfway through the change doesn't pass.
        QCoro::Task<bool> stoodWait = runner.wait(5, [&runner, expected, feet] {
            const std::optional<QRectF> frame = panelFrame(runner);
            return frame && std::abs(frame->width() - expected.width()) <= 1
                && std::abs(frame->height() - expected.height()) <= 1 && std::abs(frame->bottom() - feet.y()) < 1
                && std::abs(frame->center().x() - feet.x()) <= 1;
        });
        const bool stood = co_await stoodWait;
        // The frame is measured again for the report; a missing panel appears as four zeros.
        runner.check(sizesId, sizeCheckName(size), stood, [&runner, expected] {
                         return ScenarioSteps::rect(panelFrame(runner).value_or(QRectF())) + QStringLiteral(" vs ")
                             + ScenarioSteps::size(expected);
                     });
        runner.snap(QStringLiteral("size-") + rawValue(size));
    }
}

// Chooses three entries through the real menu, then reads the preferences at once. Nothing is
// awaited, so a choice has to take effect while it is fired.
void decorate(Runner& runner)
{
    const QString name = QStringLiteral("decorate menu: finish, light and plant change");
    if (ScenarioSteps::missingModel(runner, decorateId, name))
        return;
    // Titles from the outermost menu inwards; they have to match the menu's own wording.
    const std::array<QStringList, 3> paths{{
        {QStringLiteral("Decorate"), QStringLiteral("Finish"), QStringLiteral("Slate")},
        {QStringLiteral("Decorate"), QStringLiteral("Light"), QStringLiteral("Rose")},
        {QStringLiteral("Decorate"), QStringLiteral("Plant"), QStringLiteral("Cactus")},
    }};
    for (const QStringList& path : paths) {
        // The menu as the tray would show it now, made afresh for each path.
        QMenu menu;
        MenuContent::fill(menu, MenuContent::general(*cabinet(runner)));
        Runner::fire(Runner::menuItem(menu.actions(), path));
    }
    // Read only after all three choices, so a later one that undid an earlier one would show.
    Prefs& prefs = cabinet(runner)->prefs();
    runner.check(decorateId, name,
                 prefs.finish() == Finish::slate && prefs.lamp() == Lamp::rose && prefs.plant() == PlantKind::cactus);
    runner.snap(QStringLiteral("decorated"));
    // Set directly, for the picture only; no check depends on it.
    prefs.setLighting(Lighting::night);
    runner.snap(QStringLiteral("night"));
    // The look as it was before the menu changed it.
    prefs.setLighting(Lighting::automatic);
    // Fixed values, not ones saved beforehand: if the starting look changes, these lines have to
    // follow.
    prefs.setFinish(Finish::sage);
    prefs.setLamp(Lamp::amber);
    prefs.setPlant(PlantKind::moneyPlant);
}

} // namespace

// The papers come first because they depend on what the earlier drops left in the Inbox. The
// runner must outlive the task.
QCoro::Task<> run(Runner& runner)
{
    co_await papersPanel(runner);
    co_await sizes(runner);
    decorate(runner);
}

} // namespace ScenarioPanel
