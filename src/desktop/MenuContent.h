#pragma once

#include "desktop/MenuEntry.h"

#include <QIcon>
#include <QList>
#include <QString>

class CabinetModel;
class QMenu;

// The one menu of the application as a tree of rows: the tray menu shows general(), the cabinet's
// context menu shows a paper's fileItems() followed by general().
namespace MenuContent {

QList<MenuEntry> general(CabinetModel& model);
QList<MenuEntry> fileItems(const QString& path, bool inLocker, CabinetModel& model);

// "-" for a separator, "i" for a row, "i[...]" for a submenu.
QString shape(const QList<MenuEntry>& entries);
QString shape(const QMenu& menu);
// Appends the rows to the menu.
void fill(QMenu& menu, const QList<MenuEntry>& entries);
// Patches the shown menu in place when its shape equals the fresh rows' shape; false otherwise.
bool update(QMenu& shown, const QList<MenuEntry>& fresh);
// Brings a menu about to show up to date: patched in place when it can be, else emptied and filled.
void refresh(QMenu& menu, const QList<MenuEntry>& fresh);
// A 12 x 12 colour dot, cached by colour.
QIcon swatch(const QColor& color);

// A row's title as a menu shows it: "&" stays a character, never a mnemonic, and tabs or line
// breaks (a name may hold them) become spaces instead of splitting the row.
QString menuText(const QString& title);

} // namespace MenuContent
