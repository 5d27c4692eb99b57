#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One row of a menu as plain data: built afresh from the model each time a menu is needed, then
// turned into (or patched onto) a QMenu. A row with children is a submenu.
struct MenuEntry {
    enum class Kind { item, separator };

    Kind kind = Kind::item;
    QString title;
    QKeySequence shortcut;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    std::optional<QColor> swatch;
    std::function<void()> handler;
    QList<MenuEntry> children;

    static MenuEntry separator()
    {
        MenuEntry entry;
        entry.kind = Kind::separator;
        return entry;
    }
    bool isSubmenu() const { return !children.isEmpty(); }
};
