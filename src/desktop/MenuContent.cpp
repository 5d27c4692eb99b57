/*
 * Builds the menus as plain MenuEntry lists from the model's present state, then turns such lists
 * into a QMenu or brings a shown one up to date. Rows are built afresh each time; their handlers
 * check that the model, and through it the shell, still exists only when chosen, so a menu may
 * outlive what it was built from. fill() makes the actions and refresh() compares shapes: with
 * equal shapes the existing actions are patched in place, otherwise the menu is emptied and filled
 * again. Matching entries to actions by index rests on fill() adding one action per entry, in
 * order.
 */
#include "desktop/MenuContent.h"

#include "cabinet/model/CabinetActions.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "desktop/DrawnIcon.h"
#include "desktop/MenuAction.h"
#include "files/FileName.h"
#include "files/Opener.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "paths/Paths.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/Trash.h"
#include "settings/Prefs.h"

#include <QCoroTask>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <array>

namespace MenuContent {
namespace {

using Handler = std::function<void()>;

constexpr double trashProblemSeconds = 5;

MenuEntry row(const QString& title, Handler handler, const QKeySequence& shortcut = {})
{
    MenuEntry entry;
    entry.title = title;
    entry.handler = std::move(handler);
    entry.shortcut = shortcut;
    return entry;
}

// One of a setting's values, checked when it is the current one.
MenuEntry choice(const QString& title, bool current, Handler handler, std::optional<QColor> swatch = std::nullopt)
{
    MenuEntry entry = row(title, std::move(handler));
    entry.checkable = true;
    entry.checked = current;
    entry.swatch = std::move(swatch);
    return entry;
}

MenuEntry submenu(const QString& title, QList<MenuEntry> children)
{
    MenuEntry entry;
    entry.title = title;
    entry.children = std::move(children);
    return entry;
}

// The work runs with the model while it lives.
Handler withModel(CabinetModel& model, std::function<void(CabinetModel&)> work)
{
    // A QPointer turns null when the model is destroyed, so a handler kept by an open menu then
    // does nothing.
    return [model = QPointer<CabinetModel>(&model), work = std::move(work)] {
        if (model)
            work(*model);
    };
}

// The work runs with the shell, and does nothing once the shell is gone.
Handler withShell(CabinetModel& model, std::function<void(CabinetActions&)> work)
{
    // The shell is looked up at the time of the choice, so a handler built before there was a
    // shell still reaches a later one.
    return withModel(model, [work = std::move(work)](CabinetModel& live) {
        if (CabinetActions* actions = live.actions())
            work(*actions);
    });
}

// The updater checks now, when it runs.
Handler checkForUpdates(CabinetModel& model)
{
    return withShell(model, [](CabinetActions& shell) {
        const CabinetActions::UpdateOffer updates = shell.updateOffer();
        if (updates.updaterRunning && updates.check)
            updates.check();
    });
}

QList<MenuEntry> lockerRows(CabinetModel& model)
{
    // The unlocked state has two rows and the others one, so entering or leaving it changes the
    // menu's shape and refresh() rebuilds it, while going from locked to busy is a patch of the
    // same row.
    switch (model.locker().state()) {
    case Locker::State::notSetUp:
        return {row(QStringLiteral("Set Up Locker…"), withShell(model, [](CabinetActions& shell) { shell.showLockerSetup(); }))};
    case Locker::State::locked:
        return {row(QStringLiteral("Open Locker"), withModel(model, [](CabinetModel& live) { live.openLocker(); }))};
    case Locker::State::unlocked:
        return {row(QStringLiteral("Lock Locker"), withModel(model, [](CabinetModel& live) { live.closeLocker(); })),
                row(QStringLiteral("Show Locker in File Manager"), withModel(model, [](CabinetModel& live) {
                        live.workspace().open(QUrl::fromLocalFile(live.locker().mountPoint()));
                    }))};
    case Locker::State::unlocking:
    case Locker::State::locking:
        break;
    }
    MenuEntry busy = row(QStringLiteral("Locker Is Busy…"), [] {});
    busy.enabled = false;
    return {busy};
}

MenuEntry sizeMenu(CabinetModel& model)
{
    QList<MenuEntry> sizes;
    for (const CabinetSize size : allCases<CabinetSize>()) {
        // The tick is read from the setting while the entries are built; choosing a row just
        // writes the setting, and a later update() moves the tick.
        sizes.append(choice(title(size), model.prefs().size() == size,
                            withModel(model, [size](CabinetModel& live) { live.prefs().setSize(size); })));
    }
    return submenu(QStringLiteral("Size"), sizes);
}

MenuEntry decorateMenu(CabinetModel& model)
{
    Prefs& prefs = model.prefs();
    QList<MenuEntry> finishes;
    for (const Finish finish : allCases<Finish>()) {
        finishes.append(choice(title(finish), prefs.finish() == finish,
                               withModel(model, [finish](CabinetModel& live) { live.prefs().setFinish(finish); }),
                               color(finish)));
    }
    QList<MenuEntry> lamps;
    for (const Lamp lamp : allCases<Lamp>()) {
        lamps.append(choice(title(lamp), prefs.lamp() == lamp,
                            withModel(model, [lamp](CabinetModel& live) { live.prefs().setLamp(lamp); }), glow(lamp)));
    }
    QList<MenuEntry> plants;
    for (const PlantKind plant : allCases<PlantKind>()) {
        plants.append(choice(title(plant), prefs.plant() == plant,
                             withModel(model, [plant](CabinetModel& live) { live.prefs().setPlant(plant); })));
    }
    return submenu(QStringLiteral("Decorate"),
                   {submenu(QStringLiteral("Finish"), finishes), submenu(QStringLiteral("Light"), lamps),
                    submenu(QStringLiteral("Plant"), plants),
                    row(QStringLiteral("Edit Note…"), withShell(model, [](CabinetActions& shell) { shell.showNoteEditor(); }))});
}

// A folder as the system names it, so that a folder reached through a link is still itself.
QString realFolder(const QString& path)
{
    return Paths::resolved(path);
}

Handler moveTo(CabinetModel& model, const QString& paper, const std::optional<QString>& binder)
{
    // An empty binder stands for the inbox. The move is not awaited, so its result never comes
    // back to the menu.
    return withModel(model, [paper, binder](CabinetModel& live) { QCoro::Task<> moving = live.move({paper}, binder); });
}

bool isSubmenu(const QAction& action)
{
    return action.menu<QMenu*>() != nullptr;
}

void setSwatch(QAction& action, const std::optional<QColor>& color)
{
    if (!color) {
        if (!action.icon().isNull())
            action.setIcon(QIcon());
        return;
    }
    const QIcon icon = swatch(*color);
    // swatch() returns the same cached icon for the same colour, so equal cache keys mean the row
    // already shows it.
    if (action.icon().cacheKey() != icon.cacheKey())
        action.setIcon(icon);
}

// Needs a menu whose shape equals that of the entries, which update() checks first: actions[i] is
// read with no bounds check of its own, and each submenu is matched with its entry's children.
// Apart from the handler, properties are set only where they differ, so unchanged rows of a shown
// menu are left alone.
void patch(QMenu& menu, const QList<MenuEntry>& fresh)
{
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const MenuEntry& entry = fresh[i];
        QAction& action = *actions[i];
        if (entry.kind == MenuEntry::Kind::separator)
            continue;
        // Compared in escaped form, since that is what fill() gave the action; a raw title with an
        // ampersand would differ on every pass.
        const QString text = menuText(entry.title);
        if (action.text() != text)
            action.setText(text);
        if (action.isCheckable() != entry.checkable)
            action.setCheckable(entry.checkable);
        if (action.isChecked() != entry.checked)
            action.setChecked(entry.checked);
        if (action.isEnabled() != entry.enabled)
            action.setEnabled(entry.enabled);
        if (action.shortcut() != entry.shortcut)
            action.setShortcut(entry.shortcut);
        setSwatch(action, entry.swatch);
        // The handler is replaced even when the row looks the same, because it may hold another
        // path or value. Submenu actions are not MenuAction and keep none.
        if (auto* own = qobject_cast<MenuAction*>(&action))
            own->setHandler(entry.handler);
        if (QMenu* sub = action.menu<QMenu*>())
            patch(*sub, entry.children);
    }
}

// Removes every row, and the submenus the menu made for them.
void clear(QMenu& menu)
{
    QList<QMenu*> submenus;
    // Collected before menu.clear(), as the actions that lead to them are out of reach afterwards.
    // Clearing a QMenu leaves its submenus alive; only those parented to this menu are deleted
    // here, as addMenu(title) makes them.
    for (QAction* action : menu.actions()) {
        QMenu* sub = action->menu<QMenu*>();
        if (sub && sub->parent() == &menu)
            submenus.append(sub);
    }
    menu.clear();
    qDeleteAll(submenus);
}

} // namespace

QList<MenuEntry> general(CabinetModel& model)
{
    QList<MenuEntry> rows;
    const CabinetActions* shell = model.actions();
    const CabinetActions::UpdateOffer updates = shell ? shell->updateOffer() : CabinetActions::UpdateOffer{};
    // This row and its separator put two entries at the top, so an update turning up changes the
    // shape and forces a rebuild.
    if (updates.waitingVersion) {
        rows.append(row(QStringLiteral("Update Available (%1)…").arg(*updates.waitingVersion), checkForUpdates(model)));
        rows.append(MenuEntry::separator());
    }
    rows.append(row(QStringLiteral("Show Tavelin"), withShell(model, [](CabinetActions& shell) { shell.showCabinet(); })));
    rows.append(row(model.doors().isOpen() ? QStringLiteral("Close Doors") : QStringLiteral("Open Doors"),
                    withModel(model, [](CabinetModel& live) {
                        // The doors are asked again when the row is chosen, since they may have
                        // moved while the menu showed the older title.
                        if (live.doors().isOpen())
                            live.closeDoors();
                        else
                            live.openDoors();
                    })));
    rows.append(MenuEntry::separator());
    rows.append(lockerRows(model));
    rows.append(row(QStringLiteral("Browse Papers…"),
                    withShell(model, [](CabinetActions& shell) { shell.showBrowser(std::nullopt); })));
    rows.append(row(QStringLiteral("Open Tavelin Folder"), withModel(model, [](CabinetModel& live) {
                        live.workspace().open(QUrl::fromLocalFile(live.shelf().folder()));
                    })));
    rows.append(MenuEntry::separator());
    rows.append(sizeMenu(model));
    rows.append(decorateMenu(model));
    rows.append(MenuEntry::separator());
    rows.append(row(QStringLiteral("Settings…"), withShell(model, [](CabinetActions& shell) { shell.showSettings(); }),
                    QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    if (updates.updaterRunning)
        rows.append(row(QStringLiteral("Check for Updates…"), checkForUpdates(model)));
    if (!shell || shell->takesFeedback())
        rows.append(row(QStringLiteral("Send Feedback…"),
                        withShell(model, [](CabinetActions& shell) { shell.showFeedback(QStringLiteral("menu")); })));
    rows.append(row(QStringLiteral("Quit Tavelin"), withShell(model, [](CabinetActions& shell) { shell.requestQuit(); }),
                    QKeySequence(Qt::CTRL | Qt::Key_Q)));
    return rows;
}

QList<MenuEntry> fileItems(const QString& path, bool inLocker, CabinetModel& model)
{
    QList<MenuEntry> rows{
        row(QStringLiteral("Open"), withModel(model, [path](CabinetModel& live) { Opener::open(path, live.workspace()); })),
        row(QStringLiteral("Preview"), withModel(model, [path](CabinetModel& live) {
                // toggleQuickLook() takes no path, so the paper is selected first.
                live.pointer().setSelected(path);
                live.toggleQuickLook();
            })),
        row(QStringLiteral("Show in File Manager"),
            withModel(model, [path](CabinetModel& live) { live.workspace().reveal(path); })),
    };
    if (inLocker)
        return rows;

    const QString folder = realFolder(FileName::parent(path));
    QList<MenuEntry> targets;
    // The folder the paper is in is left out of the targets, compared by resolved path on both
    // sides: a paper in a binder called Bills is offered Inbox and the other binders, one in the
    // inbox just the binders.
    if (folder != realFolder(model.shelf().folder()))
        targets.append(row(QStringLiteral("Inbox"), moveTo(model, path, std::nullopt)));
    for (const Binder& binder : model.shelf().binders()) {
        if (realFolder(binder.path) != folder)
            targets.append(row(binder.name, moveTo(model, path, binder.path)));
    }
    if (!targets.isEmpty())
        rows.append(submenu(QStringLiteral("Move to"), targets));
    rows.append(row(QStringLiteral("Move to Trash"), withModel(model, [path](CabinetModel& live) {
                        if (const std::optional<FileError> error = Trash::move(path))
                            live.say(error->reason(), trashProblemSeconds);
                    })));
    return rows;
}

// Writes the menu's structure as text: - for a separator, i for a row, i[...] for a submenu. A
// row, a separator and a submenu of two rows give i-i[ii]. Titles, ticks and icons leave no trace,
// so they can differ and still be patched.
QString shape(const QList<MenuEntry>& entries)
{
    QString text;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::separator)
            text += u'-';
        else if (entry.isSubmenu())
            text += QStringLiteral("i[") + shape(entry.children) + u']';
        else
            text += u'i';
    }
    return text;
}

// Must use the same letters as the overload for entries, because update() compares the two
// strings.
QString shape(const QMenu& menu)
{
    QString text;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            text += u'-';
        else if (isSubmenu(*action))
            text += QStringLiteral("i[") + shape(*action->menu<QMenu*>()) + u']';
        else
            text += u'i';
    }
    return text;
}

void fill(QMenu& menu, const QList<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (entry.isSubmenu()) {
            QMenu* sub = menu.addMenu(menuText(entry.title));
            fill(*sub, entry.children);
            action = sub->menuAction();
        } else {
            // The menu owns the action, so clearing the menu deletes it with the handler inside;
            // MenuAction::fire() runs a copy for that reason.
            action = new MenuAction(menuText(entry.title), entry.handler, &menu);
            action->setShortcut(entry.shortcut);
            action->setCheckable(entry.checkable);
            action->setChecked(entry.checked);
            menu.addAction(action);
        }
        action->setEnabled(entry.enabled);
        if (entry.swatch)
            action->setIcon(swatch(*entry.swatch));
    }
}

bool update(QMenu& shown, const QList<MenuEntry>& fresh)
{
    if (shape(shown) != shape(fresh))
        return false;
    patch(shown, fresh);
    return true;
}

void refresh(QMenu& menu, const QList<MenuEntry>& fresh)
{
    if (update(menu, fresh))
        return;
    clear(menu);
    fill(menu, fresh);
}

QIcon swatch(const QColor& color)
{
    // Kept for the life of the process: a handful of colours at most.
    static QHash<QString, QIcon> swatches;
    // The alpha is part of the key, so two colours that differ only in opacity get separate icons.
    const QString key = color.name(QColor::HexArgb);
    if (const auto found = swatches.constFind(key); found != swatches.cend())
        return *found;
    const QIcon icon = DrawnIcon::make(QSize(12, 12), [color](QPainter& painter, const QRectF& bounds) {
        painter.setBrush(color);
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 0.5));
        // The 0.5 line straddles the edge of an ellipse set in by 0.5, so it covers 0.25 to 0.75
        // from the border and nothing is cut off on the 12-point square.
        painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    swatches.insert(key, icon);
    return icon;
}

QString menuText(const QString& title)
{
    QString text = title;
    for (QChar& character : text) {
        const char16_t code = character.unicode();
        // A title may be a binder's name and hold such characters. A tab would push the rest into
        // the shortcut column and line breaks would split the row, so each becomes one space.
        if (code == u'\t' || code == u'\n' || code == u'\r' || code == u'\v' || code == u'\f' || code == 0x85 ||
            code == 0x2028 || code == 0x2029)
            character = u' ';
    }
    // Qt reads a single ampersand as a mnemonic marker, so A&B becomes A&&B and shows as typed.
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

} // namespace MenuContent
