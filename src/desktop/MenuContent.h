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
// Appends the rows to the menu.
void fill(QMenu& menu, const QList<MenuEntry>& entries);
// Patches the shown menu in place when its shape equals the fresh rows' shape; false otherwise.
bool update(QMenu& shown, const QList<MenuEntry>& fresh);
// A 12 x 12 colour dot, cached by colour.
QIcon swatch(const QColor& color);

} // namespace MenuContent
