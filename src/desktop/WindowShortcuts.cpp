#include "desktop/WindowShortcuts.h"

#include "desktop/AppWindow.h"
#include "desktop/MenuAction.h"
#include "desktop/MenuContent.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Every row of the tree that shows a shortcut, submenus included.
void collect(const QList<MenuEntry>& entries, QList<MenuEntry>& found)
{
    for (const MenuEntry& entry : entries) {
        if (!entry.shortcut.isEmpty() && entry.handler)
            found.append(entry);
        collect(entry.children, found);
    }
}

// A window of its own, not a menu, a combo box's list or a tooltip: adding actions to those
// would show them as rows or do nothing.
} // namespace

WindowShortcuts::WindowShortcuts(CabinetModel& model, QObject* parent)
    : QObject(parent)
{
    QList<MenuEntry> rows;
    collect(MenuContent::general(model), rows);
    for (const MenuEntry& row : rows) {
        auto* action = new MenuAction(MenuContent::menuText(row.title), row.handler, this);
        action->setShortcut(row.shortcut);
        // Matched while any window of the application is active; an action added to a hidden
        // window alone would never match.
        action->setShortcutContext(Qt::ApplicationShortcut);
        actions_.append(action);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (AppWindow::isOwn(*window))
            attach(*window);
    }
    qApp->installEventFilter(this);
}

WindowShortcuts::~WindowShortcuts()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (AppWindow::isOwn(*widget))
            attach(*widget);
    }
    return QObject::eventFilter(watched, event);
}

void WindowShortcuts::attach(QWidget& window) const
{
    // Adding an action a widget holds already leaves it there once.
    window.addActions(actions_);
}
