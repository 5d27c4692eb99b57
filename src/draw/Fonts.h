#pragma once

#include <QFont>
#include <QString>

// The faces the drawing uses, loaded by family name: Inter stands in for the system font and
// Dancing Script for the handwriting face.
namespace Fonts {

QString systemFamily();
QString handwritingFamily();

// A font of `size` design points (one point is one pixel at scale 1, whatever the device).
QFont font(const QString& family, double size, QFont::Weight weight = QFont::Normal);
// The same for widgets, whose points follow the screen: set in pixels, one per design point.
QFont pixelFont(const QString& family, int size, QFont::Weight weight = QFont::Normal);

// Fonts are measured and laid out against this device: 72 dots per inch, so points are pixels.
const QPaintDevice& layoutDevice();

} // namespace Fonts
