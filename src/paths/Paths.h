#pragma once

#include <QString>

#include <memory>
#include <optional>

class DefaultsStore;

// Where Tavelin keeps things: the papers folder, the support folder, the settings and the name
// of the locker key's keyring item. Paths are plain absolute paths without a trailing separator.
// Every member but devRoot() is computed anew at each use; callers name the root: the application
// passes devRoot(), tests a folder of their own.
namespace Paths {

using Root = std::optional<QString>;

// $TAVELIN_ROOT exactly as written, read once per process; none when unset or empty.
const Root& devRoot();

// A root of the previews' own (the welcome tour, the render tools): an empty private folder made
// once under the temporary folder and removed when the process ends, never the user's folders.
// Previews only name paths below it; nothing is made there.
const Root& previewRoot();

// <home or root>/Tavelin, resolved. It need not exist.
QString tavelinFolder(const Root& root);

// $XDG_DATA_HOME/Tavelin, or <root>/Application Support/Tavelin, resolved. It need not exist.
QString support(const Root& root);

// Creates the support folder (and missing parents) with mode 0700 and tightens an existing one.
// Throws std::system_error when the folder cannot be made.
void makeSupport(const Root& root);

// The canonical form of a path: symbolic links of the existing part resolved, "." and ".."
// removed, the missing tail kept as written. Never fails.
QString resolved(const QString& path);

// The path for display, with the home folder shortened to "~" at a separator boundary.
QString friendly(const QString& path);

// "Tavelin Locker", or "Tavelin Locker (dev) " followed by the root as written.
QString keychainService(const Root& root);

// The settings file: the standard store of the application's identifier, or with a root the
// development suite "<identifier>.dev" under <root>/Preferences.
QString defaultsPath(const Root& root);

// A store over defaultsPath(); a new object at each use.
std::shared_ptr<DefaultsStore> defaults(const Root& root);

// Copies the older identifier's settings once: only without a root, and only when the current
// identifier has no settings yet.
void adoptOldDefaults(const Root& root);

} // namespace Paths
