/*
 * Gives the paper drawings their fixed colours through small functions, inline so that several
 * source files can include them without clashing definitions.
 */
#pragma once

#include "draw/Color.h"

#include <QColor>

// The colours of the papers' own drawing: slips, card faces and the overflow tag.
namespace PaperColors {

inline QColor folderSlip() { return hexColor(0xE7C47C); }
inline QColor line() { return hexColor(0xDDD8CE); }
// Fills both the back and its tab, which therefore read as one piece.
inline QColor folderBack() { return hexColor(0xC99E4E); }
inline QColor folderSheet() { return hexColor(0xFBFAF6); }
inline QColor folderFrontTop() { return hexColor(0xEACB86); }
inline QColor folderFrontBottom() { return hexColor(0xDDB767); }
inline QColor skyTop() { return hexColor(0xEFC59C); }
// The lightest of the three sky stops, placed at 0.58.
inline QColor skyMiddle() { return hexColor(0xF5DABD); }
inline QColor skyBottom() { return hexColor(0xE8B98D); }
inline QColor sun() { return hexColor(0xFFF4DA); }
// MiniLandscape paints this hill first, so farHill() covers it where they overlap.
inline QColor nearHill() { return hexColor(0x809F6F); }
inline QColor farHill() { return hexColor(0x5E8456); }
inline QColor tagText() { return hexColor(0x3A3733); }
inline QColor tagFace() { return hexColor(0xF2ECDF); }

} // namespace PaperColors
