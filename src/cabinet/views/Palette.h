/*
 * Makes each colour anew from its hexadecimal value on every call, singly or as a pair for the
 * shelf's top and edge.
 */
#pragma once

#include "draw/Color.h"

#include <array>

// The fixed drawing colours of the cabinet.
namespace Palette {

inline QColor oakDark() { return hexColor(0xB88F62); }
inline QColor brass() { return hexColor(0xC9A45C); }
inline QColor brassLight() { return hexColor(0xEAD39C); }
inline QColor brassDark() { return hexColor(0x9C7A3C); }
inline QColor charcoal() { return hexColor(0x3B3F44); }
inline QColor velvet() { return hexColor(0x74283A); }
inline QColor paper() { return hexColor(0xFBFAF6); }
inline QColor ink() { return hexColor(0x34407A); }
inline std::array<QColor, 2> shelfTop() { return {hexColor(0xA9845D), hexColor(0xCDAA7F)}; }
// The second colour equals oakDark() but is written out separately, so changing one leaves the
// other as it was.
inline std::array<QColor, 2> shelfEdge() { return {hexColor(0xE1C398), hexColor(0xB88F62)}; }

} // namespace Palette
