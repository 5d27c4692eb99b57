#include "desktop/MenuContent.h"

// Stub: the menu tree is filled in by the menu work.
namespace MenuContent {

QList<MenuEntry> general(CabinetModel&) { return {}; }
QList<MenuEntry> fileItems(const QString&, bool, CabinetModel&) { return {}; }
QString shape(const QList<MenuEntry>&) { return {}; }
void fill(QMenu&, const QList<MenuEntry>&) {}
bool update(QMenu&, const QList<MenuEntry>&) { return false; }
QIcon swatch(const QColor&) { return {}; }

} // namespace MenuContent
