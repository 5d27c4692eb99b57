#pragma once

#include "paths/Paths.h"

#include <QString>

// Where the locker lives in the support folder S of a root, and what the file system says about
// it. Plain file-system queries, callable from any thread.
namespace LockerPlaces {

// S/Locker.sparsebundle: the image; its existence means the locker is set up.
QString bundle(const Paths::Root& root);
// S/Locker: the mount point.
QString mountPoint(const Paths::Root& root);
// S/Locker.seal: the sealed key.
QString seal(const Paths::Root& root);

bool bundleExists(const Paths::Root& root);

// Whether the path lies inside the mount point by whole path components; the mount point itself
// and "Locker.seal" beside it do not. Only the text is compared.
bool contains(const Paths::Root& root, const QString& path);

// The mount point is the mount point of a mounted volume, read from the mount table: a volume
// whose daemon died (a stale mount) still counts until it is detached.
bool isMounted(const Paths::Root& root);

// A volume is mounted there and no longer answers: the gocryptfs daemon serving it has ended.
// Asks the volume itself, so it may wait on a slow daemon.
bool isStale(const Paths::Root& root);

// A volume is mounted there, only this user can reach it (mounted without allow_other) and its
// top folder has no group or other permission bits.
bool mountIsPrivate(const Paths::Root& root);

} // namespace LockerPlaces
