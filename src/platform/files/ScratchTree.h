#pragma once

#include <QString>

// The file-system side of a scratch folder that a test run may wipe: who owns it, and removal
// that stays inside it. Nothing here follows a symbolic link: a link met on the way or inside is
// removed as a link, never entered.
namespace ScratchTree {

// Whether the path (links followed) is a folder owned by the effective user.
bool ownedByUser(const QString& path);

// Whether the path, its links followed, lies below the folder `root` (a real path) by whole
// components. A path whose last component cannot be resolved (a stale mount point) is judged by
// its folder's real path; a path that cannot be resolved at all lies nowhere.
bool holds(const QString& root, const QString& path);

// Removes the item at `relative` below the folder `root` (a real path), with everything in it.
// The walk opens each component below the root without following links, so what goes always lies
// inside the root. A relative path that is empty, absolute or holds ".." removes nothing. False
// when the item was missing or something could not be removed.
bool remove(const QString& root, const QString& relative);

} // namespace ScratchTree
