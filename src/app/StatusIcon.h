#pragma once

#include <QIcon>

// The tray icon: a small cabinet glyph of 18 x 18 points on a transparent ground, black for light
// panels and white for dark ones. Each is drawn once, on first use.
namespace StatusIcon {

QIcon icon(bool dark);

} // namespace StatusIcon
