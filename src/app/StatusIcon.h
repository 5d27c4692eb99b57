#pragma once

#include <QColor>
#include <QIcon>

#include <array>

// The tray icon: a small cabinet glyph on a transparent ground, drawn as lines in an 18 x 18 grid
// and rendered at each size a tray may ask for, so that no panel gets a blurred scale of another
// size. Dark ink for light panels, light ink for dark ones. Each is drawn once, on first use.
namespace StatusIcon {

inline constexpr double grid = 18;
inline constexpr std::array<int, 10> sizes{16, 18, 22, 24, 32, 36, 48, 64, 96, 128};

QColor ink(bool dark);
QIcon icon(bool dark);

} // namespace StatusIcon
