#pragma once

#include <QIcon>
#include <QPalette>
#include <QRectF>

class QColor;
class QPainter;

// The small symbols of Tavelin's windows, drawn as paths so that they show on every desktop,
// whatever icon theme it has or lacks.
namespace Symbol {

enum class Name {
    tray, // the Inbox
    folder, // a folder shown in the file manager
    folderPlus, // a new binder
    ellipsisCircle, // a menu of more actions
};

// Draws the symbol to fill the square box in one colour.
void paint(QPainter& painter, Name name, const QRectF& box, const QColor& color);

// An icon of the symbol at any size and scale, painted in the role's colour of the application's
// palette at the time it is drawn, so it follows a change between light and dark; greyed when
// disabled.
QIcon icon(Name name, QPalette::ColorRole role = QPalette::WindowText);

} // namespace Symbol
